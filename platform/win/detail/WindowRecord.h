// The record of one window and of one window class, as the window table keeps
// them. Only the window system's own sources include this header.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Backend.h"
#include "platform/win/Region.h"
#include "platform/win/WinUser.h"

namespace qx::detail {

struct TWndClassRec {
  String Name;
  ATOM Atom = 0;
  WNDCLASS Info;
};

// One link of a procedure chain. A removed link keeps its Next, so a call that
// runs through it while it is spliced out still reaches the rest of the chain.
struct TProcLink {
  UINT_PTR Id = 0;
  WNDPROC Proc;
  std::shared_ptr<TProcLink> Next;
  bool Removed = false;
};

struct TWnd {
  HWND Handle = nullptr;
  std::shared_ptr<TWndClassRec> Class;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  TWnd* Parent = nullptr;            // child windows: their parent; top-level windows: nullptr
  HWND Owner = nullptr;              // top-level windows: their owner
  std::vector<TWnd*> Children;       // z-order, topmost first
  TRect Rect;                        // window rectangle, parent client coordinates (screen for top-level)
  TRect Client;                      // client rectangle, window coordinates (relative to Rect's top-left)
  String Text;
  intptr_t UserData = 0;
  intptr_t Id = 0;
  std::shared_ptr<TProcLink> Chain;  // top link; nullptr: the class procedure alone
  std::map<String, uintptr_t> Props;
  bool Created = false;              // WM_NCCREATE accepted
  bool Destroying = false;           // inside DestroyWindow
  bool Dead = false;                 // removed from the table
  bool Redraw = true;                // WM_SETREDRAW
  bool SizeMoveSent = false;

  // painting, in window coordinates
  TRegion Update;
  bool EraseNeeded = false;
  bool FrameNeeded = false;
  bool InternalPaint = false;
  bool InPaint = false;
  bool BeganPaint = false;           // BeginPaint ran during the current WM_PAINT
  std::unique_ptr<TBitmap32> KeyedSurface;  // LWA_COLORKEY: the surface with the key made transparent

  // window region (window coordinates) and the handle it came from
  std::unique_ptr<TRegion> Shape;
  HRGN ShapeHandle = nullptr;

  // top-level windows: backing surface and what to present
  std::unique_ptr<TBitmap32> Surface;
  TRegion Dirty;                     // window coordinates
  bool NativeCreated = false;
  TNativeShowState NativeState = TNativeShowState::Hidden;

  // layered windows
  bool LayeredByUpdate = false;      // UpdateLayeredWindow owns the surface
  bool LayeredPerPixel = false;
  BYTE LayeredAlpha = 255;
  COLORREF LayeredKey = 0;
  DWORD LayeredFlags = 0;            // LWA_*

  // placement
  TRect NormalRect;                  // restored rectangle of a minimised or maximised window
  bool RestoreToMaximized = false;   // minimised from the maximised state
  bool ForceSizeMessage = false;     // the show state changed: WM_SIZE goes out even at the same size
  TRect MaximizedRect;               // the maximised rectangle of a window minimised from it
  bool HasTrackSizes = false;        // WM_GETMINMAXINFO was answered: the track sizes below hold
  TPoint MinTrackSize;               // the window manager's size hints
  TPoint MaxTrackSize;

  // mouse tracking
  DWORD TrackFlags = 0;              // TME_LEAVE | TME_NONCLIENT | TME_HOVER
  UINT HoverTime = 400;
};

using TWndPtr = std::shared_ptr<TWnd>;

}  // namespace qx::detail
