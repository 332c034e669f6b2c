// The skinned label: sizing to the text, alignment, wrap, ellipsis, glow and
// the rounded background.
#include "controls/decoration/uQxSkinLabel.h"

#include <algorithm>

#include "foundation/uQxComm.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Vector.h"
#include "platform/win/Gdi.h"

namespace qx {

// The table is indexed by TEllipsisPosition, and entry 0 adds no flag. PaintText sends
// out-of-range values to epNone.
const uint32_t QxEllipsis[4] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};

namespace {
// At design time a text whose colour equals the background shows on this grey.
constexpr TColor kDesignReadableBack = 13223619;
}  // namespace

TQxSkinCustomLabel::TQxSkinCustomLabel(TComponent* AOwner)
    : TQxSkinCustomPanel(AOwner), FLight(std::make_unique<TQxLightClass>()) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
  FLight->SetOnChanged([this](TObject*) { Invalidate(); });
  FAutoSize = true;
  SetAutoInvalidate(true);
  SetBorderSides(TSides());
  SetAlpha(0);
  FWidth = 60;
  FHeight = 17;
}

// The light's handler is detached before the label goes, so a later change notice cannot reach it.
TQxSkinCustomLabel::~TQxSkinCustomLabel() { FLight->SetOnChanged(nullptr); }

void TQxSkinCustomLabel::SetLight(TQxLightClass* Value) {
  if (Value) FLight->Assign(Value);
}

// There is no equality check; turning auto-size on resizes to the text at once.
void TQxSkinCustomLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (Value) AdjustBounds();
}

void TQxSkinCustomLabel::SetAlignmentVertical(TVerticalAlignment Value) {
  if (Value == FAlignmentVertical) return;
  FAlignmentVertical = Value;
  RecreateWnd();
  Invalidate();
}

void TQxSkinCustomLabel::SetAlignmentHorizontal(TAlignment Value) {
  if (Value == FAlignmentHorizontal) return;
  FAlignmentHorizontal = Value;
  RecreateWnd();
  Invalidate();
}

void TQxSkinCustomLabel::SetEllipsisPosition(TEllipsisPosition Value) {
  if (Value == FEllipsisPosition) return;
  FEllipsisPosition = Value;
  // Setting an ellipsis switches auto-size off, so the label keeps its size and the text can be
  // cut.
  FAutoSize = false;
  Invalidate();
}

void TQxSkinCustomLabel::SetRoundBackground(bool Value) {
  if (Value == FRoundBackground) return;
  FRoundBackground = Value;
  // Turning the rounded background off resizes to the text. Turning it on with alpha 0 raises
  // alpha to 255, so the fill can be seen.
  if (!Value) {
    AdjustBounds();
  } else if (Alpha() == 0) {
    SetAlpha(255);
  }
  Invalidate();
}

// Text is measured with a DPI-scaled copy of Font. An empty caption gives 0 x 0, which
// AdjustBounds applies as the new size.
TSize TQxSkinCustomLabel::MeasureCaption() {
  const String& text = Caption();
  if (text.empty()) return {0, 0};
  TFont font;
  font.Assign(Font());
  SetDPIScaledFont(this, &font);
  TRect r;
  CalcTextRect(font.Desc(), text, r, DT_CALCRECT);
  return {r.Width(), r.Height()};
}

void TQxSkinCustomLabel::AdjustBounds() {
  // Nothing happens while loading or reading (Loaded calls it afterwards), with auto-size off, or
  // with a rounded background.
  if (Loading() || ComponentState().Contains(csReading) || !FAutoSize || FRoundBackground) return;
  const TSize size = MeasureCaption();
  SetBounds(Left(), Top(), size.cx, size.cy);
}

void TQxSkinCustomLabel::Loaded() {
  TQxSkinCustomPanel::Loaded();
  AdjustBounds();
}

void TQxSkinCustomLabel::CreateParams(TCreateParams& Params) {
  TQxSkinCustomPanel::CreateParams(Params);
  // Without CS_VREDRAW, a change of height alone does not force a full window redraw.
  Params.WindowClassStyle &= ~CS_VREDRAW;
}

void TQxSkinCustomLabel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
      AdjustBounds();
      Invalidate();
      return;
    case CM_FONTCHANGED:
      // A font change resizes and repaints only at design time or in high-DPI mode; otherwise
      // nothing is done.
      if (Designing() || AppInHighDPIMode()) {
        AdjustBounds();
        Invalidate();
      }
      return;
    default: break;
  }
  TQxSkinCustomPanel::Dispatch(m);
}

void TQxSkinCustomLabel::DrawBody(TBitmap32* b) {
  // The rounded fill is used only with a radius above zero; otherwise the panel body is drawn.
  if (FRoundBackground && FRoundSize > 0) {
    const TFloatRect r{0, 0, double(b->Width()), double(b->Height())};
    PolygonFS(*b, BuildRoundRect(r, FRoundSize), qx::SetAlpha(Color32(Color()), Alpha()));
  } else {
    TQxSkinCustomPanel::DrawBody(b);
  }
  PaintText(b);
}

void TQxSkinCustomLabel::PaintText(TBitmap32* b) {
  TRect r = Rect(0, 0, Width(), Height());
  uint32_t flags = 0;
  switch (FAlignmentHorizontal) {
    case taLeftJustify: break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
  }
  switch (FAlignmentVertical) {
    case taAlignTop: break;
    case taAlignBottom: flags |= DT_BOTTOM | DT_SINGLELINE; break;
    case taVerticalCenter: flags |= DT_VCENTER | DT_SINGLELINE; break;
  }
  TFont font;
  font.Assign(Font());
  SetDPIScaledFont(this, &font);
  b->SetFont(font.Desc());
  // At design time, text the same colour as the background gets a grey backdrop.
  if (Designing() && ColorToRGB(font.Color()) == ColorToRGB(Color())) b->Clear(Color32(kDesignReadableBack));
  const String& text = Caption();
  if (FWordWap) {
    // The wrapped block starts where the unwrapped text would be placed. A
    // centred block runs on to the bottom of the label: a rectangle only as
    // high as the unwrapped text would cut the block after its first line.
    const int h = MeasureCaption().cy;
    if (FAlignmentVertical == taVerticalCenter) {
      flags &= ~DT_SINGLELINE;
      // For example, height 50 and one line of 16 give a top of 17 and a bottom of max(33, 50) =
      // 50.
      r = Rect(0, (Height() - h) / 2, Width(), std::max((Height() - h) / 2 + h, Height()));
    } else if (FAlignmentVertical == taAlignBottom) {
      flags &= ~DT_SINGLELINE;
      // At the bottom, the block starts one unwrapped line-height above the lower edge.
      r.Top = r.Bottom - h;
    }
    flags |= DT_WORDBREAK;
  }
  flags |= QxEllipsis[FEllipsisPosition <= epWordEllipsis ? FEllipsisPosition : epNone];
  // The glow is drawn through a canvas on the bitmap's device context before the plain text; the
  // handle is released afterwards.
  if (FLight->Active()) {
    TCanvas canvas;
    canvas.SetHandle(BitmapDC(*b));
    canvas.Font()->Assign(&font);
    DrawEffectText(&canvas, r, text, flags, 0, FLight->Color(), FLight->BlurRadius());
    canvas.SetHandle(nullptr);
  }
  b->Textout(r, flags, text);
}

}  // namespace qx
