/*
 * Answers every locale query from a process-wide value fixed by SetDefaultLocale, or from LC_ALL
 * and then LANG when that value is 0. The environment is read again on each call.
 */
#include "platform/win/Locale.h"

#include <cstdlib>

namespace qx {

namespace {

LCID& Fixed() {
  static LCID locale = 0;
  return locale;
}

LCID Current() {
  if (Fixed()) return Fixed();
  // LC_ALL overrides LANG, as for every other program.
  const char* all = std::getenv("LC_ALL");
  if (all && *all) return detail::LocaleFromName(all);
  return detail::LocaleFromName(std::getenv("LANG"));
}

}  // namespace

LCID detail::LocaleFromName(const char* name) {
  // The second character is read only after the first matches, so "z" alone stops at its
  // terminator. "zh_CN.UTF-8" gives 2052, while "", "en" and an unset variable give 1033.
  if (name && (name[0] == 'z' || name[0] == 'Z') && (name[1] == 'h' || name[1] == 'H')) return LOCALE_ZH_CN;
  return LOCALE_EN_US;
}

void detail::SetDefaultLocale(LCID locale) { Fixed() = locale; }

LCID GetUserDefaultLCID() { return Current(); }
LCID GetSystemDefaultLCID() { return Current(); }
LANGID GetUserDefaultLangID() { return LANGID(Current()); }
LANGID GetSystemDefaultLangID() { return LANGID(Current()); }
LANGID GetUserDefaultUILanguage() { return LANGID(Current()); }

}  // namespace qx
