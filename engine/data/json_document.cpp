#include "engine/data/json_document.h"

#include "engine/data/data_file.h"
#include "engine/data/json_syntax_check.h"

namespace sv {

JsonDocument JsonDocument::Parse(std::string file, std::string_view text) {
  CheckJsonSyntax(file, text);
  auto data = std::make_unique<Data>();
  data->file = std::move(file);
  try {
    data->json = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // The syntax check has passed the same text; this is a last guard, not a path data takes.
    throw ContentError(data->file, "", std::string("cannot be parsed: ") + e.what());
  }
  return JsonDocument(std::move(data));
}

JsonDocument JsonDocument::ReadFile(const std::filesystem::path& path, std::string displayName) {
  std::string text = ReadDataFile(path, displayName);
  return Parse(std::move(displayName), text);
}

}  // namespace sv
