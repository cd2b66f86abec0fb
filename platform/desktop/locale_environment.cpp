/*
 * Picks a locale name from environment variables: LocaleFromEnvironment reads them from the
 * process, and ChooseLocale ranks whatever values it is given.
 */
#include "platform/desktop/locale_environment.h"

#include <cstdlib>

namespace sv {

std::string ChooseLocale(const char* lcAll, const char* category, const char* lang) {
  for (const char* value : {lcAll, category, lang}) {
    if (value && *value) return value;
  }
  return {};
}

std::string LocaleFromEnvironment(const char* categoryVariable) {
  return ChooseLocale(std::getenv("LC_ALL"), std::getenv(categoryVariable), std::getenv("LANG"));
}

}  // namespace sv
