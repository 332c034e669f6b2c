// The clipboard (text): the classic open / empty / set / get calls over the
// back end's clipboard, with the small global-memory calls that carry the
// data, and two direct helpers for code that only wants a string.
#pragma once

#include <cstddef>

#include "platform/win/WinDef.h"

namespace qx {

QX_DECLARE_HANDLE(HGLOBAL);
using HANDLE = void*;

// Clipboard formats. CF_TEXT is carried as UTF-8 (the system's narrow encoding).
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// GlobalAlloc flags (the memory is always movable and may be zeroed).
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of memory behind a checked handle; GlobalLock gives its address.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
size_t GlobalSize(HGLOBAL memory);
// nullptr on success, the handle itself on failure (stale handle).
HGLOBAL GlobalFree(HGLOBAL memory);

// One window (or the task, window nullptr) has the clipboard open at a time.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Clears the clipboard; the opener becomes its owner. Needs it open.
BOOL EmptyClipboard();
// Takes ownership of the block (text up to its first NUL); needs the clipboard
// open. Returns data on success, nullptr on failure.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block owned by the clipboard (valid until the clipboard is closed or
// emptied), or nullptr when no text is there. Needs the clipboard open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// Direct forms: set or read the clipboard text without opening it.
bool SetClipboardString(const String& text);
bool GetClipboardString(String& text);

}  // namespace qx
