// Input-method entry points: the input context of a window (and which context
// a window is associated with: none turns the input method off for it), its
// open and conversion state, where the
// composition window and its font should be, and the result string of the
// last composition, which the window system stores when an input method
// delivers one (then it sends WM_IME_COMPOSITION with GCS_RESULTSTR).
#pragma once

#include "platform/win/GdiObjects.h"
#include "platform/win/WinDef.h"

namespace qx {

QX_DECLARE_HANDLE(HIMC);

// COMPOSITIONFORM styles.
inline constexpr DWORD CFS_DEFAULT = 0x0000;
inline constexpr DWORD CFS_RECT = 0x0001;
inline constexpr DWORD CFS_POINT = 0x0002;
inline constexpr DWORD CFS_FORCE_POSITION = 0x0020;

// ImmGetCompositionString indexes.
inline constexpr DWORD GCS_COMPSTR = 0x0008;
inline constexpr DWORD GCS_CURSORPOS = 0x0080;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;
inline constexpr LONG IMM_ERROR_NODATA = -1;
inline constexpr LONG IMM_ERROR_GENERAL = -2;

struct COMPOSITIONFORM {
  DWORD dwStyle = CFS_DEFAULT;
  POINT ptCurrentPos;  // client coordinates
  RECT rcArea;
};

// The window's input context (the same handle every time); nullptr for a stale window.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
BOOL ImmSetCompositionFont(HIMC context, const LOGFONT* font);
BOOL ImmGetCompositionFont(HIMC context, LOGFONT* font);
// GCS_RESULTSTR: the last result string; GCS_COMPSTR: the composition in
// progress (none here: input methods compose in their own window). Returns the
// bytes of UTF-16 copied, or needed when buffer is null / bufferBytes is 0;
// IMM_ERROR_GENERAL for a stale context or an unknown index.
LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
inline LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
  return ImmGetCompositionString(context, index, buffer, bufferBytes);
}
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetOpenStatus(HIMC context);

// Conversion modes (ImmSetConversionStatus).
inline constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
inline constexpr DWORD IME_CMODE_NATIVE = 0x0001;
inline constexpr DWORD IME_CMODE_CHINESE = IME_CMODE_NATIVE;
inline constexpr DWORD IME_CMODE_HANGUL = IME_CMODE_NATIVE;
inline constexpr DWORD IME_CMODE_JAPANESE = IME_CMODE_NATIVE;
inline constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
inline constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);
BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);

// Associates a context with the window (nullptr: the input method is off for
// it) and returns the one it had; nullptr for a stale window or context.
// ImmGetContext then answers the associated context.
HIMC ImmAssociateContext(HWND window, HIMC context);
// IACE_DEFAULT gives the window its own context back; flags 0 is
// ImmAssociateContext.
inline constexpr DWORD IACE_DEFAULT = 0x0010;
BOOL ImmAssociateContextEx(HWND window, HIMC context, DWORD flags);

namespace detail {

// Called by the window system when an input method delivers text to window.
void SetCompositionResult(HWND window, const String& text);
// Where the window asked for its composition window (for a back end's input
// method); false when it never said.
bool CompositionWindowOf(HWND window, COMPOSITIONFORM& form, LOGFONT* font = nullptr);

}  // namespace detail

}  // namespace qx
