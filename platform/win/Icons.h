// Icons of the window system: HICON handles over 32-bit images with alpha,
// made from an image, from a bitmap with a mask colour, or from colour and
// mask bitmaps (CreateIconIndirect); drawn with DrawIconEx, taken apart with
// GetIconInfo, copied and destroyed. The system icons (IDI_*) are drawn by the
// library itself at any size.
#pragma once

#include "platform/gfx/Types.h"
#include "platform/win/WinDef.h"

namespace qx {

class TBitmap32;

// --- the system icons (LoadIcon with no instance)
inline constexpr int IDI_APPLICATION = 32512;
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_ASTERISK = 32516;
inline constexpr int IDI_WINLOGO = 32517;
inline constexpr int IDI_SHIELD = 32518;
inline constexpr int IDI_WARNING = IDI_EXCLAMATION;
inline constexpr int IDI_ERROR = IDI_HAND;
inline constexpr int IDI_INFORMATION = IDI_ASTERISK;

// --- DrawIconEx flags
inline constexpr UINT DI_MASK = 0x0001;         // the mask alone, combined with AND
inline constexpr UINT DI_IMAGE = 0x0002;        // the colours alone, copied
inline constexpr UINT DI_NORMAL = 0x0003;       // the icon blended by its alpha
inline constexpr UINT DI_COMPAT = 0x0004;       // accepted, no effect
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;  // a zero width or height means SM_CXICON / SM_CYICON
inline constexpr UINT DI_NOMIRROR = 0x0010;     // accepted, no effect

// What an icon is made of. The bitmaps are 32-bit: a mask pixel whose colour
// is not black marks a transparent pixel (white in the classic monochrome mask).
struct ICONINFO {
  BOOL fIcon = TRUE;       // FALSE: a cursor with a hot spot
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
};

// Makes an icon from copies of the bitmaps (the caller keeps them). A pixel
// marked in the mask is transparent; the others take the colour bitmap's alpha
// when it has any non-zero alpha, else they are opaque. Without a mask the
// colour bitmap's alpha alone decides. nullptr without a live colour bitmap,
// or when the mask is stale or of another size.
HICON CreateIconIndirect(const ICONINFO* info);
// An icon from a 32-bit image with alpha (a copy). nullptr for an empty image.
HICON CreateIconFromBitmap32(const TBitmap32& image, bool icon = true, TPoint hotSpot = {});
// An icon from a bitmap whose pixels of the colour maskColor (RGB compared,
// alpha ignored) are transparent; the others keep their alpha.
HICON CreateMaskedIcon(const TBitmap32& image, COLORREF maskColor);
HICON CopyIcon(HICON icon);
// Frees an icon. The shared system icons stay (TRUE). FALSE for a stale handle.
BOOL DestroyIcon(HICON icon);
// New bitmaps of the icon (the caller deletes them): hbmColor with the
// pixels and their alpha, hbmMask white where the icon is transparent and black elsewhere.
BOOL GetIconInfo(HICON icon, ICONINFO* info);

// Draws the icon at (x, y) stretched to width x height (0: the icon's own
// size, or SM_CXICON / SM_CYICON with DI_DEFAULTSIZE). A flicker-free brush
// fills the rectangle first. Stretching resamples smoothly; a system icon is
// drawn afresh at the size asked.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);
// DrawIconEx at the default icon size.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// The system icon `id` (IDI_*) at SM_CXICON x SM_CYICON: one shared handle per
// id. instance must be nullptr (there are no resource modules); nullptr for unknown ids.
HICON LoadIcon(HINSTANCE instance, int id);

// The image of an icon (nullptr for a stale handle); valid until the icon is destroyed.
const TBitmap32* IconImageOf(HICON icon);
// Whether the handle names a live icon.
BOOL IsIcon(HICON icon);
// Draws the artwork of system icon `id` into target, resized to size x size
// (transparent where the icon is not); false for an unknown id or size < 1.
bool RenderSystemIcon(int id, int size, TBitmap32& target);

}  // namespace qx
