// Panels: fill, picture, gradient, caption, border lines and the border
// panel's skin frame with its hot state.
#include "controls/base/uQxSkinPanel.h"

#include "controls/base/uQxCommParent.h"
#include "foundation/uQxGR32Lib.h"
#include "resources/uQxSkinResManager.h"

namespace qx {

namespace {

// The design-time border: a teal line at alpha 176.
constexpr TColor32 kDesignBorder = Color32(23, 180, 187, 176);

// Channel-wise linear mix: start at t = 0, end at t = n.
TColor32 Mix(TColor32 start, TColor32 end, int t, int n) {
  // n <= 0 returns start and avoids a division by zero. Each of the four bytes, alpha included,
  // moves by (e - s) * t / n with truncation: s 200, e 0, t 1, n 3 gives 200 - 66 = 134.
  if (n <= 0) return start;
  TColor32 r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int s = int((start >> shift) & 0xFF), e = int((end >> shift) & 0xFF);
    r |= TColor32(s + (e - s) * t / n) << shift;
  }
  return r;
}

TQxSkinImagePtr FetchImage(const TQxResID& id) {
  // An empty ID asks nothing of the manager; an empty ID or a missing manager gives nullptr, and
  // callers then skip the image.
  if (id.empty()) return nullptr;
  TQxSkinResManager* manager = TQxSkinResManagerObj();
  return manager ? manager->GetImageByName(id, true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// TQxSkinCustomPanel

TQxSkinCustomPanel::TQxSkinCustomPanel(TComponent* AOwner) : TQxSkinCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 185;
  FHeight = 114;  // the width x 0.618, truncated
}

void TQxSkinCustomPanel::SetBorderSides(TSides Value) { SetPanelValue(FBorderSides, Value); }
void TQxSkinCustomPanel::SetAlpha(uint8_t Value) { SetPanelValue(FAlpha, Value); }
void TQxSkinCustomPanel::SetColor(TColor Value) { SetPanelValue(FPanelColor, Value); }
void TQxSkinCustomPanel::SetBorderColor(TColor Value) { SetPanelValue(FBorderColor, Value); }
void TQxSkinCustomPanel::SetDoubleBorder(bool Value) { SetPanelValue(FDoubleBorder, Value); }
void TQxSkinCustomPanel::SetBackgroundImage(const TQxResID& Value) { SetPanelValue(FBackgroundImage, Value); }
void TQxSkinCustomPanel::SetBorderAlpha(uint8_t Value) { SetPanelValue(FBorderAlpha, Value); }
void TQxSkinCustomPanel::SetBackgroundFillType(TQxPngFillType Value) { SetPanelValue(FBackgroundFillType, Value); }
void TQxSkinCustomPanel::SetCaptionVisible(bool Value) { SetPanelValue(FCaptionVisible, Value); }
void TQxSkinCustomPanel::SetGradientSize(int32_t Value) { SetPanelValue(FGradientSize, Value); }
void TQxSkinCustomPanel::SetGradientStartColor(TColor Value) { SetPanelValue(FGradientStartColor, Value); }
void TQxSkinCustomPanel::SetGradientAlign(TGradientAlign Value) { SetPanelValue(FGradientAlign, Value); }
void TQxSkinCustomPanel::SetGradientEndColor(TColor Value) { SetPanelValue(FGradientEndColor, Value); }
void TQxSkinCustomPanel::SetGradientDirection(TGradientDirection Value) { SetPanelValue(FGradientDirection, Value); }

void TQxSkinCustomPanel::AdjustClientRect(TRect& Rect) {
  TQxSkinCustomControl::AdjustClientRect(Rect);
  // Each bordered side moves in by its line count, 2 with the double border, else 1: a 185-wide
  // panel with left and right borders and a double border gets client columns 2 to 183.
  const int inset = FDoubleBorder ? 2 : 1;
  if (FBorderSides.Contains(sdLeft)) Rect.Left += inset;
  if (FBorderSides.Contains(sdTop)) Rect.Top += inset;
  if (FBorderSides.Contains(sdRight)) Rect.Right -= inset;
  if (FBorderSides.Contains(sdBottom)) Rect.Bottom -= inset;
}

void TQxSkinCustomPanel::DrawBody(TBitmap32* b) {
  // Opaque at design time or with Alpha 255; otherwise the fill is blended
  // over the captured background and the application may draw on top.
  const bool opaque = Designing() || FAlpha == 255;
  // The gradient replaces both the colour fill and the background image; with Alpha 0 the colour
  // fill is skipped and the captured background shows through.
  if (FBackgroundFillType == ftGradient) {
    DoFillGradientColor(b);
  } else {
    if (FAlpha != 0) {
      if (opaque) b->FillRectS(0, 0, b->Width(), b->Height(), Color32(FPanelColor));
      else b->FillRectTS(0, 0, b->Width(), b->Height(), qx::SetAlpha(Color32(FPanelColor), FAlpha));
    }
    if (TQxSkinImagePtr image = FetchImage(FBackgroundImage)) {
      // ftNormal draws the image unscaled at the offsets, which are DPI-scaled; other fill types
      // go through DrawImage.
      if (FBackgroundFillType == ftNormal)
        image->DrawTo(*b, GetDPIScaledPixels(this, FBackgroundOffsetX), GetDPIScaledPixels(this, FBackgroundOffsetY));
      else
        DrawImage(*image, *b, FBackgroundFillType);
    }
  }
  DrawCaption(b);
  // The caption lies under the custom drawing and both under the border, drawn last; the event
  // runs only in the translucent case, so it is not called at Alpha 255 or at design time.
  if (!opaque && OnCustomDraw) OnCustomDraw(this, b);
  DrawBorder(b);
}

void TQxSkinCustomPanel::DrawCaption(TBitmap32* b) {
  if (!FCaptionVisible) return;
  TFont font;
  // A copy is scaled, so the control's own Font keeps its size. The text is centred: width 185 and
  // text 45 wide put it at x 70.
  font.Assign(Font());
  SetDPIScaledFont(this, &font);
  b->SetFont(font.Desc());
  const String& text = Caption();
  const TSize extent = b->TextExtent(text);
  b->Textout((Width() - extent.cx) / 2, (Height() - extent.cy) / 2, text);
}

void TQxSkinCustomPanel::DrawBorder(TBitmap32* b) {
  b->BeginUpdate();
  const int w = Width(), h = Height();
  if (Designing()) {
    // At design time each bordered side shows one fixed line, ignoring colour, alpha and the
    // double border.
    if (FBorderSides.Contains(sdLeft)) b->VertLineTS(0, 0, h, kDesignBorder);
    if (FBorderSides.Contains(sdTop)) b->HorzLineTS(0, 0, w, kDesignBorder);
    if (FBorderSides.Contains(sdRight)) b->VertLineTS(w - 1, 0, h, kDesignBorder);
    if (FBorderSides.Contains(sdBottom)) b->HorzLineTS(0, h - 1, w, kDesignBorder);
    b->EndUpdate();
    return;
  }
  const TColor32 outer = qx::SetAlpha(Color32(FBorderColor), FBorderAlpha);
  // The outer line uses BorderColor; the inner line of a double border is white, one pixel inside;
  // both take BorderAlpha.
  const TColor32 inner = qx::SetAlpha(clWhite32, FBorderAlpha);
  if (FBorderSides.Contains(sdLeft)) {
    b->VertLineTS(0, 0, h, outer);
    if (FDoubleBorder) b->VertLineTS(1, 1, h, inner);
  }
  if (FBorderSides.Contains(sdTop)) {
    b->HorzLineTS(0, 0, w, outer);
    if (FDoubleBorder) b->HorzLineTS(1, 1, w, inner);
  }
  if (FBorderSides.Contains(sdRight)) {
    // The size checks keep the right and bottom lines off the left and top ones on 1- or 2-pixel
    // panels; with w 1 the right line would fall on column 0.
    if (w > 1) b->VertLineTS(w - 1, 0, h, outer);
    if (FDoubleBorder && w > 2 && h > 1) b->VertLineTS(w - 2, 1, h - 1, inner);
  }
  if (FBorderSides.Contains(sdBottom)) {
    if (w > 1 && h > 1) b->HorzLineTS(0, h - 1, w, outer);
    if (FDoubleBorder && w > 2 && h > 2) b->HorzLineTS(1, h - 2, w - 1, inner);
  }
  b->EndUpdate();
}

void TQxSkinCustomPanel::DoFillGradientColor(TBitmap32* b) {
  // Each band runs linearly from the start colour at its start line to the
  // end colour; outside the bands nothing is drawn. Rows (vertical) or
  // columns (horizontal) are blended over the buffer one colour at a time.
  const TColor32 start = qx::SetAlpha(Color32(FGradientStartColor), FAlpha);
  const TColor32 end = qx::SetAlpha(Color32(FGradientEndColor), FAlpha);
  const bool vertical = FGradientDirection == gdVertical;
  const int w = b->Width(), h = b->Height();
  const int length = vertical ? h : w;
  // The band is GradientSize percent of the control's height (vertical) or width: 30 on a 200-high
  // panel gives 60 rows, and a band under one line draws nothing.
  const int band = int(FGradientSize / 100.0 * (vertical ? Height() : Width()));
  if (band <= 0) return;
  // Lines outside the buffer are skipped, so a band longer than the space from its start line to
  // the edge is clipped.
  auto line = [&](int i, TColor32 color) {
    if (i < 0 || i >= length) return;
    if (vertical) b->HorzLineTS(0, i, w, color);
    else b->VertLineTS(i, 0, h, color);
  };
  b->BeginUpdate();
  switch (FGradientAlign) {
    case gaCenter: {
      const int mid = (vertical ? Height() : Width()) / 2;
      for (int k = 0; k < band; ++k) {
        // From the middle outward: k 0 paints the two centre lines (mid - 1 and mid) in the start
        // colour, and each step out moves one band-th toward the end colour, which is never fully
        // reached since k stays below band.
        line(mid - 1 - k, Mix(start, end, k, band));
        line(mid + k, Mix(start, end, k, band));
      }
      break;
    }
    case gaLeft:
      for (int k = 0; k < band; ++k) line(k, Mix(start, end, k, band));
      break;
    case gaRight: {
      const int last = (vertical ? Height() : Width()) - 1;
      for (int k = 0; k < band; ++k) line(last - k, Mix(start, end, k, band));
      break;
    }
  }
  b->EndUpdate();
}

// ---------------------------------------------------------------------------
// TQxSkinBorderPanel

TQxSkinBorderPanel::TQxSkinBorderPanel(TComponent* AOwner) : TQxSkinPanel(AOwner) {
  // A border panel starts with no colour fill (Alpha 0) and borders on all four sides.
  SetAlpha(0);
  SetBorderSides(AllSides);
}

void TQxSkinBorderPanel::SetBorderEffectHot(const TQxResID& Value) { SetPanelValue(FBorderEffectHot, Value); }
void TQxSkinBorderPanel::SetBorderEffectNormal(const TQxResID& Value) { SetPanelValue(FBorderEffectNormal, Value); }
void TQxSkinBorderPanel::SetInControl(bool Value) { SetPanelValue(FInControl, Value); }
void TQxSkinBorderPanel::SetOverControl(bool Value) { SetPanelValue(FOverControl, Value); }
void TQxSkinBorderPanel::SetActiveHotFrame(bool Value) { SetPanelValue(FActiveHotFrame, Value); }

// Hot needs ActiveHotFrame plus one of mouse-over, the in-control state or focus.
bool TQxSkinBorderPanel::IsHot() { return (FInControl || FOverControl || Focused()) && FActiveHotFrame; }

void TQxSkinBorderPanel::AdjustClientRect(TRect& Rect) {
  // The panel's border insets are bypassed: the client area shrinks by FNCSize on every side
  // instead.
  TQxSkinCustomControl::AdjustClientRect(Rect);
  Rect.Left += FNCSize;
  Rect.Top += FNCSize;
  Rect.Right -= FNCSize;
  Rect.Bottom -= FNCSize;
}

void TQxSkinBorderPanel::DrawBody(TBitmap32* b) {
  if (Designing()) {
    TQxSkinCustomPanel::DrawBody(b);
    return;
  }
  const int w = Width(), h = Height();
  // When not Transparent, the parent picture is captured here anyway and Color is blended at
  // Alpha, starting 2 pixels in from each edge.
  if (!Transparent()) {
    DrawParentImage(this, b, Rect(Left(), Top(), Left() + w, Top() + h));
    b->FillRectTS(2, 2, w - 2, h - 2, qx::SetAlpha(Color32(Color()), Alpha()));
  }
  // The panel's fill, image, caption and border are drawn only when a background image is set.
  if (!BackgroundImage().empty()) TQxSkinCustomPanel::DrawBody(b);
  // Only a 2-pixel frame of the skin image reaches the buffer; the inside
  // keeps the panel's own drawing.
  TBitmap32 frame;
  // The skin image is stretched over a copy of the buffer; the loop below copies only its outer 2
  // pixels back, so on a 100x40 panel rows 0-1 and 38-39 and columns 0-1 and 98-99 come from the
  // skin.
  frame.Assign(*b);
  if (TQxSkinImagePtr image = FetchImage(IsHot() ? FBorderEffectHot : FBorderEffectNormal))
    StretchBitmap(*image, frame, false);
  DrawCaption(b);
  b->BeginUpdate();
  for (const TRect& strip : {Rect(0, 0, w, 2), Rect(0, h - 2, w, h), Rect(0, 0, 2, h), Rect(w - 2, 0, w, h)}) {
    TRect r;
    // Clipping each strip to the buffer keeps panels under 2 pixels wide or high from writing
    // outside it.
    if (!IntersectRect(r, strip, b->BoundsRect())) continue;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) b->SetPixel(x, y, frame.Pixel(x, y));
  }
  b->EndUpdate();
  b->Changed();
}

void TQxSkinBorderPanel::UpdateFrame(bool ViaMouse, bool InFocus) {
  if (Designing()) return;
  // The mouse sets FOverControl, any other source FInControl; the frame repaints either way.
  if (ViaMouse) FOverControl = InFocus;
  else FInControl = InFocus;
  Invalidate();
}

void TQxSkinBorderPanel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_MOUSEENTER:
      TQxSkinPanel::Dispatch(m);
      // Entering lights the frame when the mouse drives the hot state or the panel is not already
      // in control, and records that this entry lit it.
      if (FCMMouse || !FInControl) {
        UpdateFrame(true, true);
        FHotByEnter = true;
      }
      return;
    case CM_MOUSELEAVE:
      TQxSkinPanel::Dispatch(m);
      // Leaving undoes what entering set, also when the mouse does not drive
      // the hot state (CMMouse false): the frame never stays lit.
      if (FCMMouse || FHotByEnter) UpdateFrame(true, false);
      FHotByEnter = false;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TQxSkinPanel::Dispatch(m);
      // Focus feeds IsHot, so a focus change repaints the frame.
      Invalidate();
      return;
    default: break;
  }
  TQxSkinPanel::Dispatch(m);
}

}  // namespace qx
