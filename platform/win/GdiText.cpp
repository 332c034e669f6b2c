// Text on device contexts: every call lays out and draws through the graphics
// layer's one DrawText machinery (LayoutText / PaintTextLayout), with the DC's
// font, text colour, background mode and clip.
#include "platform/gfx/Text.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiPaint.h"

namespace qx {

using detail::TCanvasTarget;
using detail::TRegion;

namespace {

TFontDesc SelectedFont(const detail::TGdiDC& dc) {
  if (auto* f = detail::FindGdiObjectAs<detail::TGdiFont>(dc.State.Font, detail::TGdiKind::Font)) return f->Desc;
  return TFontDesc();
}

String TextOf(const char16_t* text, int count) {
  if (!text) return String();
  return count < 0 ? String(text) : String(text, size_t(count));
}

// Runs paint once per rectangle of the clip (within `limit`, surface
// coordinates) with the surface's own clip rectangle set to it.
template <class Paint>
void ForEachClipRect(TCanvasTarget& t, const TRect& limit, Paint paint) {
  TRegion area(t.Clip);
  area.Intersect(limit);
  if (area.IsEmpty()) return;
  const TRect saved = t.Surface->ClipRect();
  for (const TRect& r : area.Rects()) {
    t.Surface->SetClipRect(r);
    paint();
  }
  t.Surface->SetClipRect(saved);
}

TRect Unbounded() { return {-(1 << 28), -(1 << 28), 1 << 28, 1 << 28}; }

}  // namespace

int DrawText(HDC dc, const char16_t* text, int count, RECT* rect, UINT format) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d || !rect) return 0;
  const String s = TextOf(text, count);
  const TFontDesc font = SelectedFont(*d);
  // With DT_TABSTOP some bits carry the tab size: act on the effective flags.
  const unsigned flags = EffectiveTextFlags(format);
  if (flags & DT_CALCRECT) return CalcTextRect(font, s, *rect, format);

  TCanvasTarget t;
  if (!t.Open(dc)) return LayoutVisibleText(font, s, *rect, format, TRect{}).Result;  // nothing to draw on
  // Clamped corner by corner (not reordered: an inverted rectangle shows nothing).
  const TRect surfaceRect{detail::ClampCoord(rect->Left) + t.Offset.X, detail::ClampCoord(rect->Top) + t.Offset.Y,
                          detail::ClampCoord(rect->Right) + t.Offset.X, detail::ClampCoord(rect->Bottom) + t.Offset.Y};
  // Only what the clip lets through is laid out.
  const TDrawTextLayout layout = LayoutVisibleText(font, s, surfaceRect, format, t.Clip.Bounds());
  const TRect limit = (flags & DT_NOCLIP) ? Unbounded() : layout.ClipRect;
  if (d->State.BkMode == OPAQUE) {
    TRegion boxes;
    for (const TTextLine& line : layout.Lines)
      boxes.Union(TRect{line.X, line.Y, line.X + line.Width, line.Y + layout.LineHeight});
    boxes.Intersect(limit);
    detail::PaintRegion(t, std::move(boxes), detail::ColorRefToColor32(d->State.BkColor), R2_COPYPEN);
  }
  const TColor32 color = detail::ColorRefToColor32(d->State.TextColor);
  ForEachClipRect(t, limit, [&] { PaintTextLayout(*t.Surface, font, layout, color); });
  return layout.Result;
}

int DrawText(HDC dc, const String& text, RECT* rect, UINT format) {
  return DrawText(dc, text.c_str(), int(text.size()), rect, format);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                const int* dx) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d) return FALSE;
  TCanvasTarget t;
  if (!t.Open(dc)) return TRUE;
  const String s = TextOf(text, text ? int(count) : 0);
  const TFontDesc font = SelectedFont(*d);
  const TPoint p = t.ToSurface(x, y);
  TRect limit = Unbounded();
  if (rect) {
    const TRect r = t.ToSurface(*rect);
    if (options & ETO_OPAQUE)
      detail::PaintRegion(t, TRegion(r), detail::ColorRefToColor32(d->State.BkColor), R2_COPYPEN);
    if (options & ETO_CLIPPED) limit = r;
  }
  if (d->State.BkMode == OPAQUE && !(rect && (options & ETO_OPAQUE))) {
    const TSize extent = TextExtent(font, s);  // measured only when the box is filled
    TRegion back(TRect{p.X, p.Y, p.X + extent.cx, p.Y + extent.cy});
    back.Intersect(limit);
    detail::PaintRegion(t, std::move(back), detail::ColorRefToColor32(d->State.BkColor), R2_COPYPEN);
  }
  if (s.empty()) return TRUE;
  const TColor32 color = detail::ColorRefToColor32(d->State.TextColor);
  ForEachClipRect(t, limit, [&] { TextOut(*t.Surface, font, p.X, p.Y, s, color); });
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char16_t* text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOut(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC dc, const char16_t* text, int count, SIZE* size) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d || !size || count < 0 || (!text && count > 0)) return FALSE;
  *size = TextExtent(SelectedFont(*d), TextOf(text, count));
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d || !metrics) return FALSE;
  const TFontDesc font = SelectedFont(*d);
  const TTextMetrics m = GetFontMetrics(font);
  TEXTMETRIC tm;
  tm.tmHeight = m.Height;
  tm.tmAscent = m.Ascent;
  tm.tmDescent = m.Descent;
  tm.tmInternalLeading = m.InternalLeading;
  tm.tmExternalLeading = m.ExternalLeading;
  tm.tmAveCharWidth = m.AveCharWidth;
  tm.tmMaxCharWidth = m.MaxCharWidth;
  tm.tmWeight = font.Bold() ? FW_BOLD : FW_NORMAL;
  tm.tmItalic = font.Italic();
  tm.tmUnderlined = font.Underline();
  tm.tmStruckOut = font.StrikeOut();
  tm.tmCharSet = BYTE(font.Charset);
  *metrics = tm;
  return TRUE;
}

}  // namespace qx
