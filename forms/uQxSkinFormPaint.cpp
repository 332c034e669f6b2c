// The skin form's painting: background caches, client area, frame and border
// lines, and the propagation of a change of look.
#include <algorithm>

#include "controls/base/uQxSkinCtrls.h"
#include "forms/uQxFormBorder.h"
#include "forms/uQxFormSkinVar.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinMainMenu.h"
#include "foundation/uBitmapHelper.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/win/Gdi.h"
#include "resources/uQxSkinResManager.h"

namespace qx {

namespace {

bool HasShift() { return gHSB.H != 0 || gHSB.S != 0 || gHSB.B != 0; }

// Whether the control lies on the form, at any depth: its background is made
// from that form's look, and only then does a change of the look concern it.
bool LiesOn(const TControl* control, const TCustomForm* form) {
  if (!form) return false;
  for (const TControl* c = control->Parent(); c; c = c->Parent())
    if (c == form) return true;
  return false;
}

// The same shift MakeHSBColor applies to one colour, applied to every pixel (alpha kept).
void ShiftPicture(TBitmap32& b) {
  TColor32* p = b.Bits();
  if (!p) return;
  const size_t n = size_t(b.Width()) * size_t(b.Height());
  for (size_t i = 0; i < n; ++i) {
    uint8_t r = uint8_t(p[i] >> 16), g = uint8_t(p[i] >> 8), bl = uint8_t(p[i]);
    HSBAdjustPixel(r, g, bl, gHSB.H, gHSB.S, gHSB.B);
    p[i] = (p[i] & 0xFF000000u) | (TColor32(r) << 16) | (TColor32(g) << 8) | bl;
  }
}

TColor32 Opaque(TColor c) { return Color32(c) | 0xFF000000u; }

// Rows of one colour each, from `top` at row 0 to `bottom` at the last row.
void VerticalGradient(TBitmap32& b, int width, int height, TColor32 top, TColor32 bottom) {
  if (height <= 0 || width <= 0) return;
  for (int y = 0; y < height && y < b.Height(); ++y) {
    const int den = std::max(1, height - 1);
    auto mix = [&](int shift) {
      const int a = int((top >> shift) & 0xFF), z = int((bottom >> shift) & 0xFF);
      return TColor32(a + (z - a) * y / den) << shift;
    };
    const TColor32 c = 0xFF000000u | mix(16) | mix(8) | mix(0);
    b.FillRect(0, y, std::min(width, b.Width()), y + 1, c);
  }
}

// Copies src onto dst at (x, y): pixels replaced, colour and alpha.
void CopyAt(const TBitmap32& src, TBitmap32& dst, int x, int y) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.Width(), x + src.Width()), y1 = std::min(dst.Height(), y + src.Height());
  for (int yy = y0; yy < y1; ++yy) {
    const TColor32* s = src.ScanLine(yy - y) + (x0 - x);
    std::copy(s, s + (x1 - x0), dst.ScanLine(yy) + x0);
  }
}

int MonitorWidth(TCustomForm* form) {
  if (form && form->HandleAllocated())
    if (TMonitor* m = Screen->MonitorFromWindow(form->Handle())) return m->Width();
  return Screen->Width();
}

// Holds a window DC and gives it back (with its state) whatever happens.
class TWindowDC {
 public:
  explicit TWindowDC(HWND h) : FWnd(h), FDC(GetWindowDC(h)) {
    if (FDC) FSaved = SaveDC(FDC);
  }
  ~TWindowDC() {
    if (!FDC) return;
    RestoreDC(FDC, FSaved);
    ReleaseDC(FWnd, FDC);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC DC() const { return FDC; }

 private:
  HWND FWnd;
  HDC FDC;
  int FSaved = 0;
};

}  // namespace

// --- background caches

void TQxSkinForm::PaintGradient(TBitmap32& target, int width, int height) {
  VerticalGradient(target, width, height, Opaque(FNCBkColor), Opaque(FClientBkColor));
}

void TQxSkinForm::ResetBkColor() {
  if (!RunTime() || !FDestForm) return;
  if (HasShift()) {
    MakeHSBColor(FTitlerColor, gHSB.H, gHSB.S, gHSB.B, FNCBkColor);
    MakeHSBColor(FColor, gHSB.H, gHSB.S, gHSB.B, FClientBkColor);
  } else {
    FNCBkColor = FTitlerColor;
    FClientBkColor = FColor;
  }
  const int W = FDestForm->Width(), H = FDestForm->Height();
  const int T = TitleHeightScaled();
  if (FActiveGradient) {
    const int g = GetDPIScaledPixels(FDestForm, FGradientHeight);
    FColorBgBitmap.SetSize(std::max(MonitorWidth(FDestForm), W) + 10, std::max(0, g));
    // One colour per row: the 1-pixel strip stretched over the width.
    if (g > 0) PaintGradient(FColorBgBitmap, FColorBgBitmap.Width(), g);
  }
  FColorBkGraphic.SetSize(W + 10, H + 10);
  FColorBkGraphic.Clear(Opaque(FClientBkColor));
  if (FActiveGradient && !FColorBgBitmap.Empty()) CopyAt(FColorBgBitmap, FColorBkGraphic, 0, -T);
}

void TQxSkinForm::LayoutPicture(TBitmap32& cache, int dx, int dy, int W, int H, bool smooth) {
  switch (FFillStyle) {
    case mfsBlur: {
      if (smooth) {
        TBitmap bmp;
        bmp.Bitmap32().Assign(FPictureBgBitmap);
        TColor average = clWhite;
        MakeBmp(bmp, average, TSides{sdRight, sdBottom});
        FPictureBgBitmap.Assign(bmp.Bitmap32());
        FPictureBgColor = Opaque(average);
      }
      cache.SetSize(W + 10, H + 10);
      cache.Clear(FPictureBgColor);
      FPictureBgBitmap.SetDrawMode(dmBlend);
      FPictureBgBitmap.DrawTo(cache, dx, dy);
      break;
    }
    case mfsTile:
      FPictureBgColor = 0xFFFFFFFFu;
      cache.SetSize(W + 10, H + 10);
      cache.Clear(FPictureBgColor);
      FPictureBgBitmap.SetDrawMode(dmBlend);
      TileBitmap(FPictureBgBitmap, cache, dx, dy);
      break;
    case mfsStretch:
      FPictureBgColor = 0xFFFFFFFFu;
      cache.SetSize(W + 10, H + 10);
      cache.Clear(FPictureBgColor);
      AutoStretchBitmap(&FPictureBgBitmap, &cache, true, 0);
      break;
    case mfs9Block:
      FPictureBgColor = 0xFFFFFFFFu;
      cache.SetSize(W, H);
      cache.Clear(FPictureBgColor);
      StretchBitmap(FPictureBgBitmap, cache, false);
      break;
  }
}

void TQxSkinForm::ResetBkGraphic() {
  if (!RunTime() || !FDestForm || FCustomPicture.empty()) return;
  TQxSkinImagePtr image;
  try {
    if (TQxSkinResManager* manager = TQxSkinResManagerObj()) image = manager->GetImageByName(FCustomPicture, true);
  } catch (const std::exception&) {
    image = nullptr;  // a damaged picture file is no picture
  }
  // Every rebuild starts from the picture as it was found, so a failed lookup
  // keeps the last picture without shifting or smoothing it a second time.
  if (image && !image->Empty()) {
    FPictureSource.Assign(*image);
    FHasPictureSource = true;
  }
  if (!FHasPictureSource) return;
  FPictureBgBitmap.Assign(FPictureSource);
  if (HasShift()) ShiftPicture(FPictureBgBitmap);
  // Under a tiled layered border the form's tiling continues the border's.
  int dx = 0, dy = 0;
  if (FImageBorder && FImageBorder->StretchKind() == skTile) {
    dx = FFramWidth - FImageBorder->Size()->Left();
    dy = TitleHeightScaled() - FImageBorder->Size()->Top();
  }
  LayoutPicture(FPictureBkGraphic, dx, dy, FDestForm->Width(), FDestForm->Height(), true);
}

TBitmap32* TQxSkinForm::GetBackgroundPicture() {
  TBitmap32& cache = FStyle == ssColor ? FColorBkGraphic : FPictureBkGraphic;
  return cache.Empty() ? nullptr : &cache;
}

// --- client area

void TQxSkinForm::DrawClient(HDC DC) {
  if (!DC || !FDestForm) return;
  const int W = FDestForm->Width(), H = FDestForm->Height();
  const int T = TitleHeightScaled(), F = FFramWidth;
  if (FStyle == ssColor) {
    if (FColorBgBitmap.Width() < MonitorWidth(FDestForm) || FColorBkGraphic.Empty()) ResetBkColor();
    if (FColorBkGraphic.Width() < W || FColorBkGraphic.Height() < H) {
      FColorBkGraphic.SetSize(W + 10, H + 10);
      FColorBkGraphic.Clear(Opaque(FClientBkColor));
      if (FActiveGradient && !FColorBgBitmap.Empty()) CopyAt(FColorBgBitmap, FColorBkGraphic, -F, -T);
    }
    DrawBitmap(DC, 0, 0, FColorBkGraphic);
    return;
  }
  if (FPictureBkGraphic.Empty() || FPictureBgBitmap.Empty()) return;
  if (FPictureBkGraphic.Width() < W || FPictureBkGraphic.Height() < H || FFillStyle == mfsStretch ||
      FFillStyle == mfs9Block)
    LayoutPicture(FPictureBkGraphic, 0, 0, W, H, false);
  DrawBitmap(DC, -F, -T, FPictureBkGraphic);
}

void TQxSkinForm::DrawERASEBKGND(HDC DC) {
  if (!FEraseBackGround || !DC) return;
  if (FStyle == ssColor) {
    if (!FColorBkGraphic.Empty()) DrawBitmap(DC, 0, 0, FColorBkGraphic);
  } else if (!FPictureBkGraphic.Empty()) {
    DrawBitmap(DC, -FFramWidth, -TitleHeightScaled(), FPictureBkGraphic);
  }
}

// --- frame

void TQxSkinForm::DrawNCBoderSide(TBitmap32* B, TNCBoderSideKind Side) {
  if (!B || FFlatFrame || IsMaximized() || FFramWidth <= 0) return;
  const TColor32 O = FKeepFrameColor ? Opaque(FFrameColor) : 0x80000000u;
  const TColor32 I = 0xB0FFFFFFu;
  const TRect c = B->ClipRect();
  const int L = c.Left, Tp = c.Top, R = c.Right - 1, Bt = c.Bottom, Bp = c.Bottom - 1;
  const int F = FFramWidth;
  switch (Side) {
    case skTitle:
      B->LineTS(L, Tp, R, Tp, O);
      B->LineTS(L, Tp, L, Bt, O);
      B->LineTS(R, Tp, R, Bt, O);
      if (FDoubleFrame) {
        B->LineTS(L + 1, Tp + 1, R - 1, Tp + 1, I);
        B->LineTS(L + 1, Tp + 1, L + 1, Bt, I);
        B->LineTS(R - 1, Tp + 1, R - 1, Bt, I);
      }
      if (FRoundWindow) {
        B->SetPixelTS(1, 1, O);
        B->SetPixelTS(R - 1, 1, O);
        if (F > 1 && FDoubleFrame) {
          B->SetPixelTS(2, 2, I);
          B->SetPixelTS(R - 2, 2, I);
        }
      }
      break;
    case skLeft:
      B->LineTS(L, Tp, L, Bp, O);
      if (FDoubleFrame) B->LineTS(L + 1, Tp, L + 1, Bp, I);
      break;
    case skRight:
      B->LineTS(R, Tp, R, Bp, O);
      if (FDoubleFrame) B->LineTS(R - 1, Tp, R - 1, Bp, I);
      break;
    case skBottom:
      B->LineTS(L, Bp, R, Tp + Bp, O);
      B->LineTS(L, Bp - 1, L, 2, O);
      B->LineTS(R, Bp - 1, R, 2, O);
      if (FDoubleFrame) B->LineTS(L + 1, Bp - 1, L + R - 1, Bp - 1, I);
      if (FRoundWindow) {
        B->SetPixelTS(1, Tp + Bp - 1, O);
        B->SetPixelTS(R - 1, Tp + Bp - 1, O);
      }
      break;
  }
}

void TQxSkinForm::DrawNCRect() {
  if (!FDestForm || !HasBorder()) return;
  HWND h = FormHandle();
  if (!h || !IsWindowVisible(h)) return;
  // The title-bar menu makes its items when the frame is first painted after a change.
  if (FMainMenu && RunTime() && !FMainMenu->Done()) FMainMenu->CreateItems();

  if (FStyle == ssPicture && !FPictureBkGraphic.Empty() && TakeSolidBorderFrame()) {
    // The client area and the region are made again for the flat frame, which
    // brings a new frame paint.
    RecalcFrame();
    return;
  }
  try {
    const int W = FDestForm->Width(), H = FDestForm->Height();
    const int T = TitleHeightScaled(), F = FFramWidth;
    TWindowDC wdc(h);
    HDC dc = wdc.DC();
    if (!dc) return;
    TBitmap32 B;
    auto paintControls = [&] {
      const std::vector<TQxSkinNCCtrlBase*> list = FNCCtrlList;
      for (TQxSkinNCCtrlBase* c : list)
        // A control that a solid layered border paints is drawn on the border's window.
        if (IsLiveObject(c) && c->Visible() && c->FForm == FDestForm) c->Paint(&B);
    };
    auto side = [&](int w, int hgt, const TBitmap32& cache, int cx, int cy, TNCBoderSideKind kind, int x, int y) {
      if (w <= 0 || hgt <= 0) return;
      B.SetSize(w, hgt);
      B.Clear(0);
      CopyAt(cache, B, cx, cy);
      B.ResetClipRect();
      DrawNCBoderSide(&B, kind);
      DrawBitmap(dc, x, y, B);
    };
    if (FStyle == ssColor) {
      if (FColorBkGraphic.Empty()) ResetBkColor();
      B.SetSize(W, std::max(0, T));
      if (FActiveGradient && T > 0) {
        // The gradient runs from the top of the title strip; past its height the client colour.
        B.Clear(Opaque(FClientBkColor));
        PaintGradient(B, W, GetDPIScaledPixels(FDestForm, FGradientHeight));
      } else {
        B.Clear(Opaque(FNCBkColor));
      }
      paintControls();
      B.ResetClipRect();
      if (!FKeepTitlerColor) DrawNCBoderSide(&B, skTitle);
      if (!B.Empty()) DrawBitmap(dc, 0, 0, B);
      side(F, H - F, FColorBkGraphic, 0, 0, skLeft, 0, T);
      side(F, H - F, FColorBkGraphic, F - FColorBkGraphic.Width(), 0, skRight, W - F, T);
      side(W, F, FColorBkGraphic, 0, T + F - H, skBottom, 0, H - F);
      return;
    }
    B.SetSize(W, std::max(0, T));
    if (FPictureBkGraphic.Empty()) {
      // No picture yet: only the title-bar controls on a clear strip.
      B.Clear(0);
      paintControls();
      if (!B.Empty()) DrawBitmap(dc, 0, 0, B);
      return;
    }
    if (FKeepTitlerColor) B.Clear(Opaque(FTitlerColor));
    else {
      B.Clear(0);
      CopyAt(FPictureBkGraphic, B, 0, 0);
    }
    paintControls();
    B.ResetClipRect();
    DrawNCBoderSide(&B, skTitle);
    if (!B.Empty()) DrawBitmap(dc, 0, 0, B);
    side(F, H - F, FPictureBkGraphic, 0, -T, skLeft, 0, T);
    side(F, H - F, FPictureBkGraphic, F - W, -T, skRight, W - F, T);
    side(W, F, FPictureBkGraphic, 0, F - H, skBottom, 0, H - F);
  } catch (const std::exception&) {
    // Painting never raises.
  }
}

// --- change propagation

void TQxSkinForm::DoChanged() {
  if (!RunTime() || FChangeCount > 0 || FDoChanging) return;
  FDoChanging = true;
  TObject* self = this;
  try {
    DrawNCRect();
    if (FDestForm && FDestForm->HandleAllocated()) FDestForm->Invalidate();
    if (Tag() != 99999) ResetGQxFormStyle();
    // Only the controls on this form: the others take their background from
    // their own forms, which tell them of their own changes.
    if (TQxWinControlHelper* controls = TQxWinControlHelperObj()) {
      const std::vector<TWinControl*> list = controls->Items();
      for (TWinControl* c : list) {
        if (!IsLiveObject(c) || !LiesOn(c, FDestForm) || controls->IndexOf(c) < 0) continue;
        if (dynamic_cast<TQxSkinCustomControl*>(c) && c->HandleAllocated())
          RedrawWindow(c->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        c->Invalidate();
      }
    }
  } catch (...) {
    if (IsLiveObject(self)) {
      FDoChanging = false;
      if (Changed) Changed(this);
    }
    throw;
  }
  if (!IsLiveObject(self)) return;
  FDoChanging = false;
  if (Changed) Changed(this);
}

}  // namespace qx
