#pragma once
#include <string>

#include "engine/data/json_reader.h"

namespace sv {

class SpriteCatalogue;

// A sprite's name from a data file. Given the catalogue, a name it does not hold is a
// ContentError at load time, rather than a fallback picture and a log line at draw time.
// Without one (a loader run on its own) only the name's form is checked.
std::string ReadSpriteName(const JsonReader& field, const SpriteCatalogue* sprites);

}  // namespace sv
