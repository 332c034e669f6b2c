// The string tree (texts in cells, cut texts shown whole in a tool tip) and
// the draw tree (cells the application draws).
#include <algorithm>

#include "platform/gfx/Text.h"
#include "platform/vcl/VirtualTrees.h"
#include "platform/win/Gdi.h"

namespace qx {

namespace {

constexpr unsigned kCellTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

int MeasureText(const TFont* font, const String& text) {
  if (text.empty()) return 0;
  TRect r = Rect(0, 0, 0, 0);
  CalcTextRect(font->Desc(), text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return r.Width();
}

}  // namespace

TCustomVirtualStringTree::TCustomVirtualStringTree(TComponent* AOwner)
    : TBaseVirtualTree(AOwner, std::make_unique<TStringTreeOptions>(this)) {}

void TCustomVirtualStringTree::SetDefaultText(const String& value) {
  if (value == FDefaultText) return;
  FDefaultText = value;
  Invalidate();
}

String TCustomVirtualStringTree::Text(TVirtualNode* node, TColumnIndex column) {
  if (!IsValidNode(node)) return String();
  InitNode(node);
  String text = FDefaultText;
  if (OnGetText) {
    OnGetText(this, node, column, ttNormal, text);
    return text;
  }
  // Without a handler the main column tells the nodes apart by their index.
  if (column != Header()->EffectiveMainColumn()) return String();
  std::string index = std::to_string(node->Index);
  text += u' ';
  text.append(index.begin(), index.end());
  return text;
}

int TCustomVirtualStringTree::DoGetNodeWidth(TVirtualNode* node, TColumnIndex column, TCanvas* canvas) {
  int width = TBaseVirtualTree::DoGetNodeWidth(node, column, canvas);
  if (OnGetNodeWidth) return width;
  return MeasureText(Font(), Text(node, column));
}

void TCustomVirtualStringTree::DoPaintNode(const TVTPaintInfo& info) {
  TCanvas* canvas = info.Canvas;
  const String text = Text(info.Node, info.Column);
  canvas->Font()->Assign(Font());
  if (info.Node->Has(vsDisabled) || !Enabled()) canvas->Font()->SetColor(Colors()->DisabledColor());
  // The selection text colour goes with the focused selection colour; an
  // unfocused selection keeps the normal text on its lighter colour.
  else if (info.Selected && Focusing())
    canvas->Font()->SetColor(Colors()->SelectionTextColor());
  else if (info.Node == HotNode() && TreeOptions()->PaintOptions().Contains(toHotTrack)) {
    canvas->Font()->SetColor(Colors()->HotColor());
    canvas->Font()->SetStyle(canvas->Font()->Style() + fsUnderline);
  }
  if (OnPaintText) OnPaintText(this, canvas, info.Node, info.Column, ttNormal);
  TRect r = info.ContentRect;
  r.Left += TextMargin();
  r.Right -= TextMargin();
  if (r.Right <= r.Left || text.empty()) return;
  unsigned flags = kCellTextFlags;
  if (info.Column != NoColumn && info.Column < Header()->Columns()->Count()) {
    const TAlignment a = Header()->Columns()->Items(info.Column)->Alignment();
    if (a == taRightJustify)
      flags |= DT_RIGHT;
    else if (a == taCenter)
      flags |= DT_CENTER;
  }
  HDC dc = canvas->Handle();
  const int saved = SaveDC(dc);
  SelectObject(dc, canvas->Font()->Handle());
  SetTextColor(dc, ColorRefOf(canvas->Font()->Color()));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, &r, flags);
  RestoreDC(dc, saved);
}

String TCustomVirtualStringTree::DoGetCellHint(TVirtualNode* node, TColumnIndex column, const TRect& contentRect) {
  String text = Text(node, column);
  if (OnGetHint) {
    String hint = text;
    OnGetHint(this, node, column, hint);
    return hint;
  }
  // Only a text that does not fit its cell is worth a tool tip.
  const int room = contentRect.Width() - 2 * TextMargin();
  return MeasureText(Font(), text) > room ? text : String();
}

// --- the draw tree

TCustomVirtualDrawTree::TCustomVirtualDrawTree(TComponent* AOwner)
    : TBaseVirtualTree(AOwner, std::make_unique<TVirtualTreeOptions>(this)) {}

}  // namespace qx
