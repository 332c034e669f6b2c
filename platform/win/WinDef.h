// The window system's basic types: opaque checked handles and the integer
// types of the message interface, with their classic names.
#pragma once

#include <cstdint>

#include "platform/gfx/Types.h"

namespace qx {

// Handles are opaque integers dressed as pointers to incomplete types: they
// compare with nullptr, never dereference, and every call checks them against
// the live table before use.
#define QX_DECLARE_HANDLE(name) \
  struct name##__;              \
  using name = name##__*
QX_DECLARE_HANDLE(HWND);
QX_DECLARE_HANDLE(HDC);
QX_DECLARE_HANDLE(HRGN);
QX_DECLARE_HANDLE(HBITMAP);
QX_DECLARE_HANDLE(HFONT);
QX_DECLARE_HANDLE(HPEN);
QX_DECLARE_HANDLE(HBRUSH);
QX_DECLARE_HANDLE(HCURSOR);
QX_DECLARE_HANDLE(HICON);
QX_DECLARE_HANDLE(HMONITOR);
QX_DECLARE_HANDLE(HHOOK);
QX_DECLARE_HANDLE(HDROP);
QX_DECLARE_HANDLE(HMENU);
QX_DECLARE_HANDLE(HINSTANCE);
using HGDIOBJ = void*;

using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using BOOL = int;
using LONG = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

using RECT = TRect;
using POINT = TPoint;
using SIZE = TSize;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

inline WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
inline int GET_X_LPARAM(LPARAM lp) { return int16_t(lp & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM lp) { return int16_t((lp >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(uint32_t((uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16))); }
inline WPARAM MAKEWPARAM(int lo, int hi) { return WPARAM(uint32_t((uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16))); }
inline LRESULT MAKELRESULT(int lo, int hi) { return LRESULT(MAKELPARAM(lo, hi)); }

template <class H>
inline H HandleFromId(uintptr_t id) { return reinterpret_cast<H>(id); }
template <class H>
inline uintptr_t IdFromHandle(H h) { return reinterpret_cast<uintptr_t>(h); }

}  // namespace qx
