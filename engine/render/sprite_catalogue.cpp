/*
 * Loads sprite descriptions from SVG files and finds them by name. Every sprite enters through
 * Add, which keeps names unique, and a failed lookup gets the fallback the constructor made.
 * byName_, fallback_ and the pointers handed out all point into sprites_, so its elements must not
 * move as it grows.
 */
#include "engine/render/sprite_catalogue.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/svg_header.h"

namespace sv {

SpriteCatalogue::SpriteCatalogue() {
  Sprite missing;
  missing.name = kFallbackName;
  missing.pixelSize = {kPixelsPerUnit, kPixelsPerUnit};
  missing.size = {1, 1};
  missing.fallback = true;
  // Added first, so no loaded file can take its name and AddSvg can rely on fallback_.
  fallback_ = Add(std::move(missing));
}

size_t SpriteCatalogue::LoadFolder(const std::filesystem::path& folder, SpriteSpace space) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Error("sprite folder " + folder.string() + " does not exist");
    return 0;
  }
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".svg") files.push_back(it->path());
  }
  // An error ends the walk, but the files found before it are still loaded.
  if (ec) Log::Error("cannot list sprite folder " + folder.string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes the same file win a name clash on every run.
  std::sort(files.begin(), files.end());
  size_t before = Size();
  for (auto& f : files) AddSvg(f, space);
  // Duplicates are not counted, while unreadable files are, because they still get an entry.
  return Size() - before;
}

size_t SpriteCatalogue::LoadArt(const std::filesystem::path& assets) {
  return LoadFolder(assets / "sprites", SpriteSpace::World) +
         LoadFolder(assets / "ui", SpriteSpace::Ui);
}

const Sprite* SpriteCatalogue::AddSvg(const std::filesystem::path& file, SpriteSpace space) {
  Sprite s;
  s.name = file.stem().string();
  s.file = file.string();
  s.space = space;
  SvgSize svg = ReadSvgSize(file);
  if (svg.ok) {
    s.pixelSize = svg.pixels;
  } else {
    Log::Error("sprite \"" + s.name + "\": cannot read the size of " + s.file + ": " + svg.error +
               "; drawing the fallback instead");
    s.pixelSize = fallback_->pixelSize;
    // The entry keeps its own name, so later lookups succeed without logging a second error.
    s.fallback = true;
  }
  // At 100 pixels per unit, 250x100 pixels become 2.5x1 units.
  s.size = s.pixelSize / kPixelsPerUnit;
  return Add(std::move(s));
}

// On a name clash the new sprite is discarded and the caller gets the earlier one.
Sprite* SpriteCatalogue::Add(Sprite sprite) {
  if (auto it = byName_.find(sprite.name); it != byName_.end()) {
    Log::Error("sprite \"" + sprite.name + "\" from " +
               (sprite.file.empty() ? std::string("code") : sprite.file) +
               " has the name of one already loaded from " +
               (it->second->file.empty() ? std::string("code") : it->second->file) +
               "; keeping the first");
    return it->second;
  }
  sprites_.push_back(std::move(sprite));
  Sprite* s = &sprites_.back();
  byName_[s->name] = s;
  return s;
}

const Sprite* SpriteCatalogue::TryFind(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const Sprite* SpriteCatalogue::Find(std::string_view name, std::string_view context) const {
  if (const Sprite* s = TryFind(name)) return s;
  // Only a new entry logs, so the same caller asking for the same name every frame reports it
  // once.
  if (reported_.emplace(std::string(name), std::string(context)).second) {
    Log::Error("sprite \"" + std::string(name) + "\" not found (asked for by " +
               std::string(context.empty() ? "an unnamed caller" : context) +
               "); drawing the fallback instead");
  }
  return fallback_;
}

// In load order, fallback first. The sprites may be modified, but a changed name would no longer
// match its key in byName_.
std::vector<Sprite*> SpriteCatalogue::All() {
  std::vector<Sprite*> out;
  out.reserve(sprites_.size());
  for (auto& s : sprites_) out.push_back(&s);
  return out;
}

}  // namespace sv
