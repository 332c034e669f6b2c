// The user's and the system's default locale as classic locale and language
// identifiers. Only two are told apart: Chinese (2052, zh-CN) and English
// (1033, en-US), from LC_ALL or LANG; tests may fix the answer.
#pragma once

#include "platform/win/WinDef.h"

namespace qx {

using LCID = DWORD;
using LANGID = WORD;

inline constexpr LCID LOCALE_ZH_CN = 2052;
inline constexpr LCID LOCALE_EN_US = 1033;
inline constexpr LANGID LANG_CHINESE = 0x04;
inline constexpr LANGID LANG_ENGLISH = 0x09;

inline constexpr LANGID PRIMARYLANGID(LANGID lang) { return LANGID(lang & 0x3FF); }

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultUILanguage();

namespace detail {

// The identifier for a POSIX locale name: "zh..." gives 2052, anything else 1033.
LCID LocaleFromName(const char* name);
// Fixes the answer of the calls above (0: read the environment again).
void SetDefaultLocale(LCID locale);

}  // namespace detail

}  // namespace qx
