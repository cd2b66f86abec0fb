#pragma once
#include <string>

namespace sv {

// The locale the player's environment names for one category, as POSIX ranks the variables:
// LC_ALL, then the category's own (LC_TIME, LC_MONETARY, ...), then LANG; the first one set and
// not empty wins, as written ("de_DE.UTF-8"); "" when none is.
std::string ChooseLocale(const char* lcAll, const char* category, const char* lang);
std::string LocaleFromEnvironment(const char* categoryVariable);

}  // namespace sv
