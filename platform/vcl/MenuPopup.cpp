// Menu levels: measuring items and levels, placing a level on the screen, the
// "#32768" window of an open level and the plain look of an item.
#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "platform/vcl/MenuEngine.h"
#include "platform/win/PopupMenuWindow.h"

namespace qx {

namespace {

// A canvas on a DC for the length of one measurement or paint.
class TDCCanvas {
 public:
  // Attaches the caller's DC and detaches it again on destruction; the caller gets and releases
  // the DC itself.
  explicit TDCCanvas(HDC dc) { FCanvas.SetHandle(dc); }
  ~TDCCanvas() { FCanvas.SetHandle(nullptr); }
  TCanvas* operator->() { return &FCanvas; }
  TCanvas* Get() { return &FCanvas; }

 private:
  TCanvas FCanvas;
};

TSize ImageSize(const TMenuItem* item) {
  // A valid image list entry wins over the item's bitmap. An item with neither has size zero.
  if (TCustomImageList* images = item->GetImageList(); images && item->ImageIndex() >= 0 &&
                                                       item->ImageIndex() < images->Count())
    return {images->Width(), images->Height()};
  if (item->HasBitmap()) {
    // The cast is needed because Bitmap() is not const.
    auto* self = const_cast<TMenuItem*>(item);
    return {self->Bitmap()->Width(), self->Bitmap()->Height()};
  }
  return {0, 0};
}

// A check mark of two strokes in a box of side s at (x, y).
void DrawCheckMark(TCanvas* c, int x, int y, int s, TColor color) {
  c->Pen()->SetColor(color);
  for (int t = 0; t < 2; ++t) {
    // Two passes one pixel apart give 2-pixel strokes. With s = 10 at (0, 0), the path is (2,5) to
    // (4,7) to (8,3), then the same path one row lower.
    c->MoveTo(x + s / 5, y + s / 2 + t);
    c->LineTo(x + s * 2 / 5, y + s * 7 / 10 + t);
    c->LineTo(x + s * 4 / 5, y + s * 3 / 10 + t);
  }
}

void DrawRadioMark(TCanvas* c, int x, int y, int s, TColor color) {
  c->Pen()->SetColor(color);
  c->Brush()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  // A filled circle over the middle 40% of the box. The +1 is there because GDI's Ellipse leaves
  // out the right and bottom edges. With s = 10, the circle spans (3,3) to (8,8).
  c->Ellipse(x + s * 3 / 10, y + s * 3 / 10, x + s * 7 / 10 + 1, y + s * 7 / 10 + 1);
}

// A small triangle pointing right (or left).
void DrawSubmenuArrow(TCanvas* c, const TRect& column, bool left, TColor color) {
  // Centred in the arrow column: 4 pixels wide and 8 high.
  const int cx = (column.Left + column.Right) / 2, cy = (column.Top + column.Bottom) / 2;
  c->Pen()->SetColor(color);
  c->Brush()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  if (left) c->Polygon({{cx + 2, cy - 4}, {cx + 2, cy + 4}, {cx - 2, cy}});
  else c->Polygon({{cx - 2, cy - 4}, {cx - 2, cy + 4}, {cx + 2, cy}});
}

}  // namespace

// --- the plain look of one item

void TMenuItem::DrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
  TCanvas* c = ACanvas;
  // Hot-light is drawn the same as selected.
  const bool selected = State.Contains(odSelected) || State.Contains(odHotLight);
  const bool disabled = State.Contains(odDisabled) || State.Contains(odGrayed);
  const bool rtl = IsRightToLeft();
  const TColor text = selected ? clHighlightText : disabled ? clGrayText : clMenuText;
  c->Brush()->SetStyle(bsSolid);
  // Top-level items use the bar colour, popup items the menu colour.
  c->Brush()->SetColor(selected ? clHighlight : TopLevel ? clMenuBar : clMenu);
  c->FillRect(ARect);
  if (IsLine()) {
    // A separator is a shadow line with a highlight line under it, just above the middle.
    const int y = (ARect.Top + ARect.Bottom) / 2 - 1;
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(ARect.Left + 1, y);
    c->LineTo(ARect.Right - 1, y);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(ARect.Left + 1, y + 1);
    c->LineTo(ARect.Right - 1, y + 1);
    return;
  }
  detail::PrepareMenuFont(c->Font(), FDefault);
  c->Font()->SetColor(text);
  c->Brush()->SetStyle(bsClear);
  TTextFormat format{tfSingleLine, tfVerticalCenter};
  // odNoAccel, set by StateOf for levels not opened by keyboard, hides the mnemonic underlines.
  if (State.Contains(odNoAccel)) format += tfHidePrefix;
  // Bar items get their caption centred and nothing else: no glyph, shortcut or arrow.
  if (TopLevel) {
    c->TextRect(ARect, FCaption, format + tfCenter);
    c->Brush()->SetStyle(bsSolid);
    return;
  }
  // The glyph column on the reading side, the arrow column on the other.
  const TSize image = ImageSize(this);
  // The same column formula is used in MeasureMenuItem, so the drawn layout matches the measured
  // width.
  const int glyph = std::max(detail::kMenuGlyphColumn, image.cx + 6);
  TRect glyphRect = rtl ? Rect(ARect.Right - glyph, ARect.Top, ARect.Right, ARect.Bottom)
                        : Rect(ARect.Left, ARect.Top, ARect.Left + glyph, ARect.Bottom);
  TRect arrowRect = rtl ? Rect(ARect.Left, ARect.Top, ARect.Left + detail::kMenuArrowColumn, ARect.Bottom)
                        : Rect(ARect.Right - detail::kMenuArrowColumn, ARect.Top, ARect.Right, ARect.Bottom);
  TRect textRect = rtl ? Rect(arrowRect.Right, ARect.Top, glyphRect.Left, ARect.Bottom)
                       : Rect(glyphRect.Right, ARect.Top, arrowRect.Left, ARect.Bottom);
  if (image.cx > 0) {
    const int x = glyphRect.Left + (glyphRect.Width() - image.cx) / 2;
    const int y = glyphRect.Top + (glyphRect.Height() - image.cy) / 2;
    // When the image list entry is not valid, ImageSize found the size on the bitmap, so the
    // bitmap is drawn instead. The last argument of images->Draw is false for disabled items.
    if (TCustomImageList* images = GetImageList(); images && FImageIndex >= 0 && FImageIndex < images->Count())
      images->Draw(c, x, y, FImageIndex, !disabled);
    else
      c->Draw(x, y, Bitmap());
    // A checked item with an image gets a frame around the image instead of a check mark.
    if (FChecked) {
      c->Brush()->SetStyle(bsClear);
      c->Pen()->SetColor(clBtnShadow);
      c->Rectangle(x - 2, y - 2, x + image.cx + 2, y + image.cy + 2);
    }
  } else if (FChecked) {
    // The mark fills the column less 4 pixels. A 20 by 18 column gives s = 14.
    const int s = std::min(glyphRect.Width(), glyphRect.Height()) - 4;
    const int x = glyphRect.Left + (glyphRect.Width() - s) / 2, y = glyphRect.Top + (glyphRect.Height() - s) / 2;
    if (FRadioItem) DrawRadioMark(c, x, y, s, text);
    else DrawCheckMark(c, x, y, s, text);
  }
  c->Brush()->SetStyle(bsClear);
  c->TextRect(textRect, FCaption, format + (rtl ? tfRight : tfLeft));
  if (FShortCut) {
    String keys = ShortCutToText(FShortCut);
    // Caption and shortcut share one text rectangle: the caption sits on the reading side and the
    // shortcut on the other. tfNoPrefix keeps any & in the key text from becoming an underline.
    c->TextRect(textRect, keys, TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix} + (rtl ? tfLeft : tfRight));
  }
  if (Count() > 0) DrawSubmenuArrow(c, arrowRect, rtl, text);
  c->Brush()->SetStyle(bsSolid);
}

namespace detail {

// --- measuring

void PrepareMenuFont(TFont* font, bool defaultItem) {
  // Uses the system menu font. Tahoma is used when the face name is empty, the height is set only
  // when it is non-zero, and default items are bold.
  NONCLIENTMETRICS metrics;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  font->SetName(metrics.lfMenuFont.lfFaceName[0] ? String(metrics.lfMenuFont.lfFaceName) : String(u"Tahoma"));
  if (metrics.lfMenuFont.lfHeight != 0) font->SetHeight(metrics.lfMenuFont.lfHeight);
  font->SetStyle(defaultItem ? TFontStyles(fsBold) : TFontStyles(0));
}

TSize MeasureMenuItem(TMenuItem* item, TCanvas* canvas) {
  int width = 0, height = 0;
  if (item->IsLine()) {
    // A separator has a fixed height and zero width. The column width decides how wide it is
    // drawn.
    height = kMenuLineHeight;
  } else {
    PrepareMenuFont(canvas->Font(), item->Default());
    const String caption = StripHotkey(item->Caption());
    // An empty caption is measured as a space so that its height still counts. The width adds only
    // the real caption.
    const TSize text = canvas->TextExtent(caption.empty() ? String(u" ") : caption);
    const TSize image = ImageSize(item);
    // An item is at least as tall as the system menu height.
    height = std::max({GetSystemMetrics(SM_CYMENU), text.cy + kMenuTextMargin, image.cy + 4});
    width = std::max(kMenuGlyphColumn, image.cx + 6) + canvas->TextWidth(caption) + kMenuArrowColumn;
    if (item->ShortCut()) {
      // The shortcut is measured in the regular weight, after a gap from the caption.
      PrepareMenuFont(canvas->Font(), false);
      width += kMenuShortCutGap + canvas->TextWidth(ShortCutToText(item->ShortCut()));
    }
  }
  if (item->IsOwnerDraw()) {
    PrepareMenuFont(canvas->Font(), item->Default());
    item->MeasureItem(canvas, width, height);
    // As the classic menu manager does, an owner-drawn popup item gets the
    // width of a check mark (less one) on top of what its owner measured.
    width = std::max(0, width) + GetSystemMetrics(SM_CXMENUCHECK) - 1;
    // Negative heights from the owner's handler are clamped to zero.
    height = std::max(0, height);
  }
  return {width, height};
}

TMenuLayout MeasureMenuLevel(TMenuItem* parent, TCanvas* canvas) {
  // Lays out the visible items top to bottom in columns. A break item starts a new column.
  // Rectangles are in client coordinates.
  TMenuLayout layout;
  struct TColumn {
    int Left = 0, Width = 0, Height = 0;
    size_t First = 0;
  };
  std::vector<TColumn> columns(1);
  int x = 0, y = kMenuPadding;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    TSize size = MeasureMenuItem(item, canvas);
    // A break on the first visible item does not start an empty column.
    if (item->Break() != mbNone && !layout.Entries.empty()) {
      // A bar break adds a gap before the new column.
      x += columns.back().Width + (item->Break() == mbBarBreak ? kMenuBarBreakGap : 0);
      columns.push_back({x, 0, 0, layout.Entries.size()});
      y = kMenuPadding;
    }
    layout.Entries.push_back({item, Rect(x, y, x + size.cx, y + size.cy)});
    columns.back().Width = std::max(columns.back().Width, size.cx);
    y += size.cy;
    // The column height leaves out the top padding.
    columns.back().Height = y - kMenuPadding;
  }
  int height = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    size_t end = c + 1 < columns.size() ? columns[c + 1].First : layout.Entries.size();
    // Every entry is stretched to the full width of its column, so highlights line up.
    for (size_t e = columns[c].First; e < end; ++e) layout.Entries[e].Rect.Right = columns[c].Left + columns[c].Width;
    height = std::max(height, columns[c].Height);
  }
  // Client width is the right edge of the last column; height is the tallest column plus padding
  // above and below. Columns 100 and 80 wide with a plain break give a second Left of 100 and a
  // width of 180.
  layout.Client = {columns.back().Left + columns.back().Width, height + 2 * kMenuPadding};
  if (parent->IsRightToLeft()) {
    for (TMenuEntry& e : layout.Entries)
      e.Rect = Rect(layout.Client.cx - e.Rect.Right, e.Rect.Top, layout.Client.cx - e.Rect.Left, e.Rect.Bottom);
  }
  return layout;
}

// --- placing

TRect MenuWorkArea(TPoint at) {
  MONITORINFO info;
  // Prefers the work area of the nearest monitor. If that cannot be read, the whole primary screen
  // is used.
  if (GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

namespace {
// Keeps [pos, pos + size) inside [low, high) where it can.
int Clamp(int pos, int size, int low, int high) { return std::max(low, std::min(pos, high - size)); }
}  // namespace

TRect PlacePopup(TPoint at, TSize size, TPopupAlignment alignment, bool rightToLeft, const TRect& work) {
  int x = at.X;
  // The alignment chooses which edge of the popup lies on the point; right-to-left menus align to
  // the right unless the popup is centred.
  if (alignment == paCenter) x -= size.cx / 2;
  else if (alignment == paRight || rightToLeft) x -= size.cx;
  // At X 1900, width 200 and a work right of 1920, the popup flips to 1700.
  if (x + size.cx > work.Right) x = at.X - size.cx;   // flip leftward
  // If it still starts left of the work area, a left-aligned popup in a left-to-right menu snaps
  // to the left edge; any other popup starts at the point.
  if (x < work.Left) x = alignment == paLeft && !rightToLeft ? work.Left : at.X;  // flip rightward
  x = Clamp(x, size.cx, work.Left, work.Right);
  int y = at.Y;
  if (y + size.cy > work.Bottom) y = at.Y - size.cy;  // flip upward
  y = Clamp(y, size.cy, work.Top, work.Bottom);
  return Bounds(x, y, size.cx, size.cy);
}

TRect PlaceSubmenu(const TRect& parentWindow, const TRect& itemScreen, TSize size, bool rightToLeft,
                   const TRect& work) {
  // Both candidate positions overlap the parent window by kSubmenuOverlap.
  const int right = parentWindow.Right - kSubmenuOverlap;
  const int left = parentWindow.Left + kSubmenuOverlap - size.cx;
  int x;
  // Left-to-right menus prefer the right side and use the left side only when the right does not
  // fit and the left does. Right-to-left menus prefer the left side the same way.
  if (!rightToLeft) x = right + size.cx <= work.Right || left < work.Left ? right : left;
  else x = left >= work.Left || right + size.cx > work.Right ? left : right;
  x = Clamp(x, size.cx, work.Left, work.Right);
  // The first item lines up with the parent item (frame and padding above it).
  int y = itemScreen.Top - kMenuPadding - 1;
  y = Clamp(y, size.cy, work.Top, work.Bottom);
  return Bounds(x, y, size.cx, size.cy);
}

TRect PlaceBarPopup(const TRect& barItemScreen, TSize size, bool rightToLeft, const TRect& work) {
  int x = rightToLeft ? barItemScreen.Right - size.cx : barItemScreen.Left;
  x = Clamp(x, size.cx, work.Left, work.Right);
  int y = barItemScreen.Bottom;
  // The popup goes above the bar entry only when it fits there entirely; otherwise it stays below
  // and is clamped.
  if (y + size.cy > work.Bottom && barItemScreen.Top - size.cy >= work.Top) y = barItemScreen.Top - size.cy;
  y = Clamp(y, size.cy, work.Top, work.Bottom);
  return Bounds(x, y, size.cx, size.cy);
}

// --- one open level

TMenuLevel::TMenuLevel(TMenuTracker& tracker, TMenuItem* parent, bool byKeyboard)
    : FTracker(tracker), FParent(parent), FByKeyboard(byKeyboard), FSelf(std::make_shared<TMenuLevel*>(this)) {
  // Measured with a screen DC before any window exists, so WindowSize can be used to place the
  // level before Open.
  HDC screen = GetDC(nullptr);
  {
    TDCCanvas canvas(screen);
    FLayout = MeasureMenuLevel(parent, canvas.Get());
  }
  ReleaseDC(nullptr, screen);
}

TMenuLevel::~TMenuLevel() {
  *FSelf = nullptr;
  if (IsWindow(FWindow)) DestroyWindow(FWindow);
}

TSize TMenuLevel::WindowSize() const {
  RECT r = Rect(0, 0, FLayout.Client.cx, FLayout.Client.cy);
  // Adds the frame of the same styles Open uses, turning the client size into the window size.
  AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

bool TMenuLevel::Open(const TRect& bounds) {
  std::shared_ptr<TMenuLevel*> self = FSelf;
  // The procedure is handed over just before CreateWindowEx and cleared right after it. It holds
  // FSelf, not the level, so messages that arrive after the level is destroyed go to
  // DefWindowProc.
  SetNextPopupMenuProcedure([self](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (*self) return (*self)->Proc(h, m, w, l);
    return DefWindowProc(h, m, w, l);
  });
  // Through CreateWindowEx, so the hooks see WM_CREATE of the class and a skin may subclass the window.
  HWND window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupMenuClassName, u"",
                               WS_POPUP | WS_BORDER, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                               nullptr, nullptr, nullptr, nullptr);
  SetNextPopupMenuProcedure({});
  // Handlers run during creation may have destroyed the level.
  if (!*self || !window) return false;
  FWindow = window;
  // Shows the window topmost without activating it, so the owner keeps its activation.
  SetWindowPos(window, HWND_TOPMOST, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!*self || !IsWindow(window)) return false;
  UpdateWindow(window);
  if (!*self || !IsWindow(window)) return false;
  // A window that did not paint (one made layered takes no WM_PAINT) still draws its items once.
  if (!FPainted) {
    if (HDC dc = GetDC(window)) {
      DrawEntries(dc, -1);
      ReleaseDC(window, dc);
    }
    FPainted = true;
  }
  return *self != nullptr && IsWindow(window);
}

TMenuItem* TMenuLevel::SelectedItem() const {
  // nullptr when nothing is selected or the index is out of range.
  return FSelected >= 0 && FSelected < int(FLayout.Entries.size()) ? FLayout.Entries[size_t(FSelected)].Item : nullptr;
}

TOwnerDrawState TMenuLevel::StateOf(int index) const {
  TMenuItem* item = FLayout.Entries[size_t(index)].Item;
  TOwnerDrawState state;
  // odHotLight is never set here.
  if (index == FSelected) state += odSelected;
  if (!item->Enabled()) state += TOwnerDrawState{odDisabled, odGrayed};
  if (item->Checked()) state += odChecked;
  if (item->Default()) state += odDefault;
  if (!FByKeyboard) state += odNoAccel;
  return state;
}

// only = -1 draws every entry; any other value draws just that index.
void TMenuLevel::DrawEntries(HDC dc, int only) {
  std::shared_ptr<TMenuLevel*> self = FSelf;
  TDCCanvas canvas(dc);
  const std::vector<TMenuEntry> entries = FLayout.Entries;  // a handler may change the menu
  for (size_t i = 0; i < entries.size(); ++i) {
    if (only >= 0 && int(i) != only) continue;
    TMenuItem* item = entries[i].Item;
    // Items a handler freed during the loop are skipped.
    if (!IsLiveObject(item)) continue;
    const TOwnerDrawState state = StateOf(int(i));
    const bool selected = state.Contains(odSelected) && !item->IsLine();
    // The canvas starts in the look of the state, as owner-draw handlers expect.
    PrepareMenuFont(canvas->Font(), item->Default());
    canvas->Font()->SetColor(selected ? clHighlightText : item->Enabled() ? clMenuText : clGrayText);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
    canvas->Pen()->SetColor(clMenuText);
    // Each entry is clipped to its rectangle, so a handler cannot paint over its neighbours;
    // RestoreDC undoes the clip.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, entries[i].Rect.Left, entries[i].Rect.Top, entries[i].Rect.Right, entries[i].Rect.Bottom);
    try {
      if (item->IsOwnerDraw()) item->AdvancedDrawItem(canvas.Get(), entries[i].Rect, state, false);
      else item->DrawItem(canvas.Get(), entries[i].Rect, state, false);
    } catch (...) {
      // Painting never raises into the menu loop.
    }
    RestoreDC(dc, saved);
    // A handler destroyed the level, so the remaining entries are not drawn.
    if (!*self) return;
  }
}

void TMenuLevel::Select(int index) {
  // Out-of-range values count as -1. Selecting the current index again is a no-op, so no repeated
  // WM_MENUSELECT is sent.
  if (index < -1 || index >= int(FLayout.Entries.size())) index = -1;
  if (index == FSelected) return;
  const int old = FSelected;
  FSelected = index;
  if (IsWindow(FWindow)) {
    if (HDC dc = GetDC(FWindow)) {
      std::shared_ptr<TMenuLevel*> self = FSelf;
      // Only the old and the new entries are redrawn.
      if (old >= 0) DrawEntries(dc, old);
      if (*self && index >= 0) DrawEntries(dc, index);
      ReleaseDC(FWindow, dc);
      if (!*self) return;
    }
  }
  // The tracker is told last; it may close this level.
  FTracker.OnLevelSelected(this, index);
}

TRect TMenuLevel::ScreenBounds() const {
  RECT r{};
  GetWindowRect(FWindow, &r);
  return r;
}

bool TMenuLevel::Contains(TPoint screen) const { return IsWindow(FWindow) && ScreenBounds().Contains(screen); }

int TMenuLevel::EntryAt(TPoint screen) const {
  if (!IsWindow(FWindow)) return -1;
  POINT p = screen;
  ScreenToClient(FWindow, &p);
  for (size_t i = 0; i < FLayout.Entries.size(); ++i)
    if (FLayout.Entries[i].Rect.Contains(p)) return FLayout.Entries[i].Item->IsLine() ? -1 : int(i);
  return -1;
}

TRect TMenuLevel::EntryScreenRect(int index) const {
  if (index < 0 || index >= int(FLayout.Entries.size())) return TRect();
  TRect r = FLayout.Entries[size_t(index)].Rect;
  POINT o{0, 0};
  // The client origin in screen coordinates, added to the client-relative entry rectangle.
  ClientToScreen(FWindow, &o);
  return Rect(r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y);
}

LRESULT TMenuLevel::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = HandleFromId<HDC>(wParam);
      RECT r;
      GetClientRect(window, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
      // Returning 1 marks the background as erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      std::shared_ptr<TMenuLevel*> self = FSelf;
      if (dc) DrawEntries(dc, -1);
      EndPaint(window, &ps);
      // Set only while the level exists, so Open skips its fallback paint.
      if (*self) FPainted = true;
      return 0;
    }
    case WM_PRINTCLIENT: DrawEntries(HandleFromId<HDC>(wParam), -1); return 0;
    // Clicks do not activate the menu window, so the bar's form stays active (Loop cancels when it
    // is not).
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER:
      if (wParam == kSubmenuTimer) {
        // Killed first, so the timer fires only once.
        KillTimer(window, kSubmenuTimer);
        FTracker.OnHoverTimer(this);
        return 0;
      }
      break;
    // After Cancel, the message still goes on to DefWindowProc.
    case WM_CANCELMODE: FTracker.Cancel(); break;
    case WM_ACTIVATEAPP:
      if (!wParam) FTracker.Cancel();
      break;
    case WM_CAPTURECHANGED:
      // Someone else took the pointer: the menu cannot go on.
      if (FTracker.Running() && GetCapture() != window) FTracker.Cancel();
      break;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace detail

}  // namespace qx
