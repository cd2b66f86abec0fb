#pragma once
#include <string_view>

namespace sv {

// One accepted spelling of an enumeration value in a data file.
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

}  // namespace sv
