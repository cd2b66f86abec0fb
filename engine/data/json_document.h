#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.h"

namespace sv {

// A parsed data file. `file` is the name used in messages. Every way a text or a file can be
// bad ends in a ContentError naming the file, the JSON pointer and what was expected; no
// exception of the JSON library leaves here.
class JsonDocument {
 public:
  // Malformed JSON is reported with its line, column and byte; numbers beyond a double, nesting
  // deeper than kMaxJsonDepth and keys given twice are refused too.
  static JsonDocument Parse(std::string file, std::string_view text);
  // Reads (see ReadDataFile) and parses `path`; messages name it `displayName`.
  static JsonDocument ReadFile(const std::filesystem::path& path, std::string displayName);

  JsonReader Root() const { return JsonReader(data_->file, "", &data_->json); }
  const std::string& File() const { return data_->file; }

 private:
  struct Data {
    std::string file;
    nlohmann::json json;
  };
  explicit JsonDocument(std::unique_ptr<Data> data) : data_(std::move(data)) {}

  // Held on the heap so readers stay valid when the document is moved.
  std::unique_ptr<Data> data_;
};

}  // namespace sv
