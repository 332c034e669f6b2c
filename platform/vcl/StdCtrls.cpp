// TCustomLabel, TCustomEdit and TButton.
#include "platform/vcl/StdCtrls.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/gfx/Unicode.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

// --- TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Opaque by default, so Paint must fill the whole client area unless Transparent clears this
  // flag.
  FControlStyle += {csOpaque, csReplicatable};
  FWidth = 65;
  FHeight = 17;
  FAutoSize = true;
}

// The table is indexed by FAlignment in the order left, right, center. DT_VCENTER and DT_BOTTOM
// only act with DT_SINGLELINE, so they are added only without word wrap. Example: tlCenter, no
// wrap, accelerators shown gives DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER; tlTop
// without wrap keeps line breaks honoured.
unsigned TCustomLabel::TextFlags() const {
  static const unsigned align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  unsigned f = align[FAlignment] | DT_EXPANDTABS;
  if (FWordWrap) f |= DT_WORDBREAK;
  else if (FLayout != tlTop) f |= DT_SINGLELINE;
  if (FLayout == tlCenter && !FWordWrap) f |= DT_VCENTER;
  if (FLayout == tlBottom && !FWordWrap) f |= DT_BOTTOM;
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return f;
}

// With word wrap the current width is kept and only the height is measured; without it DT_CALCRECT
// widens the zero-width rect to the text. An empty caption is measured as one space so the label
// keeps a line's height, and the vertical placement flags are removed because they move text but
// do not size it.
bool TCustomLabel::CanAutoSize(int& w, int& h) {
  TRect r = Rect(0, 0, FWordWrap ? FWidth : 0, 0);
  String text = Caption().empty() ? String(u" ") : Caption();
  CalcTextRect(FFont->Desc(), text, r, DT_CALCRECT | (TextFlags() & ~(DT_VCENTER | DT_BOTTOM)));
  if (!FWordWrap) w = r.Width();
  h = r.Height();
  return true;
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (!FTransparent) {
    // Solid again: the last paint left the brush clear, and the background
    // must be filled or the caption is drawn over its old pixels.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->FillRect(r);
  }
  c->Brush()->SetStyle(bsClear);
  // Only the part of the caption whose lines can show in the clip is drawn:
  // a long caption costs what the label shows.
  TRect clip;
  GetClipBox(c->Handle(), &clip);
  // No overlap between clip and client leaves an empty clip, so little or nothing is measured.
  if (!IntersectRect(clip, clip, r)) clip = TRect{};
  TRect shadow = r;
  shadow.Offset(1, 1);
  size_t shown = VisibleTextLength(FFont->Desc(), Caption(), r, TextFlags(), clip);
  // The embossed copy sits one pixel lower and to the right, so it may reach further into the
  // clip; the larger count is used for both copies.
  if (!FEnabled)
    shown = std::max(shown, VisibleTextLength(FFont->Desc(), Caption(), shadow, TextFormatFlags({}), clip));
  String text = Caption().substr(0, shown);
  // A disabled caption is drawn twice: a highlight copy offset by one pixel, then the caption
  // itself in the shadow colour.
  if (!FEnabled) {
    c->Font()->SetColor(clBtnHighlight);
    c->TextRect(shadow, text, TTextFormat());
    c->Font()->SetColor(clBtnShadow);
  }
  HDC dc = c->Handle();
  // SaveDC/RestoreDC keep the font, text colour and background mode from leaking into the canvas's
  // later drawing.
  int saved = SaveDC(dc);
  SelectObject(dc, c->Font()->Handle());
  SetTextColor(dc, ColorRefOf(c->Font()->Color()));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, &r, TextFlags());
  RestoreDC(dc, saved);
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomLabel::SetLayout(TLabelLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  // Wrapping changes the measured size, so the auto size is recomputed before repainting.
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // Dropping csOpaque lets the parent show behind a transparent label.
  if (value) FControlStyle -= csOpaque;
  else FControlStyle += csOpaque;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  // Showing or hiding the accelerator prefix changes the measured text, hence AdjustSize.
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* value) {
  if (value == FFocusControl) return;
  // The free notification lets Notification clear FFocusControl when that control is destroyed.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = value;
  if (value) value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Dispatch(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR) {
    // Focuses FFocusControl when the character matches the caption's accelerator; the message is
    // never passed on, and Result stays unchanged when nothing matched.
    if (FShowAccelChar && FEnabled && FFocusControl && IsAccel(WORD(m.WParam), Caption()) &&
        FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      m.Result = 1;
    }
    return;
  }
  TGraphicControl::Dispatch(m);
}

// --- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  // Replaces the inherited style set instead of adding to it, so the edit is not csOpaque;
  // background erasing is suppressed in Dispatch instead.
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csCaptureMouse};
  FWidth = 121;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FCursor = crIBeam;
  FBorderStyle = bsSingle;
  FAutoSize = true;
}

namespace {

// The text area starts this far inside the control and ends as far before its
// right edge: the frame's two pixels and a margin of two, or the margin alone
// without a frame.
constexpr int kTextMargin = 2;
constexpr int kFrameWidth = 2;
// At most this many units are measured for what shows (a flood of characters
// without width still costs a bounded amount).
constexpr size_t kShownUnitsLimit = 1 << 16;

}  // namespace

// Example: text starts 4 pixels in with a frame (2 + 2) and 2 pixels in without one, with the same
// gap before the right edge.
int TCustomEdit::TextInset() const { return FBorderStyle == bsNone ? kTextMargin : kTextMargin + kFrameWidth; }

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  // Every style other than bsNone is treated as bsSingle.
  if (value != bsNone) value = bsSingle;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The inset changed, so the room for text changed and the caret may need scrolling back into
  // view.
  ScrollToCaret();
  Invalidate();
}

String TCustomEdit::DisplayText() const {
  // The mask has one character per UTF-16 unit, so a surrogate pair shows as two mask characters.
  if (FPasswordChar) return String(FText.size(), FPasswordChar);
  return FText;
}

String TCustomEdit::DisplaySpan(size_t from, size_t to) const {
  // The end is clamped to the text, and an empty or reversed span yields an empty string.
  to = std::min(to, FText.size());
  if (from >= to) return String();
  if (FPasswordChar) return String(to - from, FPasswordChar);
  return FText.substr(from, to - from);
}

// Steps back over a whole surrogate pair. Example: "a" followed by a pair is three units; index 3
// gives 1, not 2.
int TCustomEdit::PrevCharPos(int index) const {
  if (index <= 0) return 0;
  const size_t i = std::min(size_t(index), FText.size());
  if (i >= 2 && IsLowSurrogate(FText[i - 1]) && IsHighSurrogate(FText[i - 2])) return int(i - 2);
  return int(i - 1);
}

// Steps forward over a whole surrogate pair; indexes at or past the end return the length, and
// negative ones start from 0.
int TCustomEdit::NextCharPos(int index) const {
  const size_t i = size_t(std::max(index, 0));
  if (i >= FText.size()) return int(FText.size());
  if (i + 1 < FText.size() && IsHighSurrogate(FText[i]) && IsLowSurrogate(FText[i + 1])) return int(i + 2);
  return int(i + 1);
}

// Returns the cached visible text, rebuilt only when the text version, first visible index,
// text-area width, password character or font changed since the last build.
const TCustomEdit::TShownText& TCustomEdit::Shown() const {
  const int width = std::max(0, ClientWidth() - 2 * TextInset());
  const TFontDesc& font = FFont->Desc();
  if (FShown.Valid && FShown.TextVersion == FTextVersion && FShown.First == FFirstVisible && FShown.Width == width &&
      FShown.PasswordChar == FPasswordChar && FShown.Font == font)
    return FShown;
  FShown.Valid = true;
  FShown.TextVersion = FTextVersion;
  FShown.First = FFirstVisible;
  FShown.Width = width;
  FShown.PasswordChar = FPasswordChar;
  FShown.Font = font;
  const size_t first = size_t(std::clamp(FFirstVisible, 0, int(FText.size())));
  // At most kShownUnitsLimit units are taken, bounding the cost of very long text.
  const String candidate = DisplaySpan(first, first + kShownUnitsLimit);
  // Measured until past the right edge: everything that shows, and one more.
  FShown.Ruler = TTextRuler(font, candidate, width + 1);
  FShown.Text = candidate.substr(0, FShown.Ruler.Length());
  return FShown;
}

int TCustomEdit::TextX(int index) const {
  const TShownText& shown = Shown();
  // -1 and ClientWidth() + 1 both lie outside the client, marking indexes scrolled off to the left
  // or right.
  if (index < shown.First) return -1;
  const size_t offset = size_t(index - shown.First);
  if (offset > shown.Ruler.Length()) return ClientWidth() + 1;
  // The offset is capped at INT_MAX / 2 so adding the inset cannot overflow int.
  return TextInset() + int(std::min<int64_t>(shown.Ruler.OffsetOf(offset), INT_MAX / 2));
}

int TCustomEdit::CharAt(int x) const {
  const TShownText& shown = Shown();
  // 64-bit arithmetic keeps x minus the inset from overflowing before the ruler maps it to an
  // index.
  return shown.First + int(shown.Ruler.IndexAt(int64_t(x) - TextInset()));
}

// Returns the first index from which the text up to the caret fits the text area.
int TCustomEdit::FirstToShow(int caret) const {
  const int64_t room = std::max(0, ClientWidth() - 2 * TextInset());
  const TFontDesc& font = FFont->Desc();
  // Measure back from the caret, a growing stretch at a time, until the
  // stretch fills the text area or reaches the start.
  for (size_t back = 64;; back *= 4) {
    // The stretch grows 64, 256, 1024 units and so on; example: caret 1000 measures from 936, then
    // from 744, until the stretch is at least as wide as the room, starts at index 0, or reaches
    // kShownUnitsLimit.
    size_t from = size_t(caret) > back ? size_t(caret) - back : 0;
    // A stretch never starts on the second half of a surrogate pair.
    if (from > 0 && IsLowSurrogate(FText[from]) && IsHighSurrogate(FText[from - 1])) --from;
    const TTextRuler ruler(font, DisplaySpan(from, size_t(caret)));
    // FirstAtOrAfter(width - room) skips the overflow: a stretch 150 pixels wide for a room of 100
    // starts where the ruler puts 50 pixels.
    if (ruler.Width() >= room || from == 0 || back >= kShownUnitsLimit)
      return int(from + std::min(ruler.FirstAtOrAfter(ruler.Width() - room), ruler.Length()));
  }
}

void TCustomEdit::ScrollToCaret() {
  // A caret left of the view becomes the first visible index; a caret past the right edge is
  // brought in by FirstToShow.
  if (FCaret < FFirstVisible) {
    FFirstVisible = FCaret;
    return;
  }
  const int right = ClientWidth() - TextInset();
  if (TextX(FCaret) <= right) return;
  FFirstVisible = FirstToShow(FCaret);
  // Shaped from its new start the text may come out a pixel wider.
  for (int tries = 0; tries < 8 && FFirstVisible < FCaret && TextX(FCaret) > right; ++tries)
    FFirstVisible = NextCharPos(FFirstVisible);
}

void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  TRect r = ClientRect();
  // Disabled edits fill with the button face colour.
  FillColor(dc, r, FEnabled ? FColor : clBtnFace);
  TRect frame = FBorderStyle == bsNone
                    ? r
                    : WidgetPainter().DrawPart(dc, TWidgetPart::EditFrame, r, FEnabled ? wstNormal : wstDisabled);
  int saved = SaveDC(dc);
  // Text, selection and caret are clipped to the rectangle DrawPart returns, or the whole client
  // without a frame.
  IntersectClipRect(dc, frame.Left, frame.Top, frame.Right, frame.Bottom);
  SelectObject(dc, FFont->Handle());
  SetBkMode(dc, TRANSPARENT);
  // Only the part that shows is drawn.
  const TShownText& shown = Shown();
  const String text = shown.Text;
  const int first = shown.First;
  int lineH = GetFontMetrics(FFont->Desc()).Height;
  // The line is centred vertically in the client.
  int y = (r.Height() - lineH) / 2;
  // csPaintCopy suppresses the caret and selection when the control is painted as a copy.
  bool focused = Focused() && !FControlState.Contains(csPaintCopy);
  SetTextColor(dc, ColorRefOf(FEnabled ? FFont->Color() : clGrayText));
  // The whole visible text is drawn first; the selection is painted over it afterwards.
  TextOut(dc, TextInset(), y, text.c_str(), int(text.size()));
  if (focused && SelLength() > 0) {
    const int selEnd = SelStart() + SelLength();
    TRect sel = Rect(TextX(SelStart()), y, TextX(selEnd), y + lineH);
    FillColor(dc, sel, clHighlight);
    SetTextColor(dc, ColorRefOf(clHighlightText));
    // The selection is cut to the visible text so only its shown part is redrawn in the highlight
    // colour.
    const int from = std::max(SelStart(), first);
    const int to = std::min(selEnd, first + int(text.size()));
    if (from < to) TextOut(dc, TextX(from), y, text.c_str() + (from - first), to - from);
  }
  if (focused) {
    // The caret is a one-pixel bar at the caret's x.
    TRect caret = Rect(TextX(FCaret), y, TextX(FCaret) + 1, y + lineH);
    FillColor(dc, caret, clWindowText);
  }
  RestoreDC(dc, saved);
}

void TCustomEdit::SetMaxLength(int value) {
  // Negative becomes 0, which ReplacedText treats as no limit; text already longer is not
  // shortened here.
  FMaxLength = std::max(value, 0);
}

void TCustomEdit::SetPasswordChar(char16_t value) {
  if (value == FPasswordChar) return;
  FPasswordChar = value;
  Invalidate();
}

void TCustomEdit::Change() {
  FModified = true;
  if (OnChange) OnChange(this);
}

void TCustomEdit::TextChanged() {
  // Bumping the version invalidates the Shown cache.
  ++FTextVersion;
  int len = int(FText.size());
  FCaret = std::min(FCaret, len);
  FAnchor = std::min(FAnchor, len);
  FFirstVisible = std::min(FFirstVisible, len);
  // A start index on the second half of a surrogate pair moves back to the pair's start.
  if (FFirstVisible > 0 && IsLowSurrogate(FText[size_t(FFirstVisible)]) &&
      IsHighSurrogate(FText[size_t(FFirstVisible) - 1]))
    --FFirstVisible;
  // Outside SetTextInternal a text change puts caret and anchor at the end and fires OnChange.
  if (!FInternalChange) {
    FCaret = FAnchor = len;
    Change();
  }
}

// Sets the text while TextChanged leaves the caret alone and fires no OnChange; the flag is reset
// even when SetText throws.
void TCustomEdit::SetTextInternal(const String& value) {
  FInternalChange = true;
  try {
    SetText(value);
  } catch (...) {
    FInternalChange = false;
    throw;
  }
  FInternalChange = false;
}

void TCustomEdit::MoveCaret(int pos, bool extend) {
  FCaret = std::clamp(pos, 0, int(FText.size()));
  // Extending keeps the anchor, so the selection runs from the anchor to the new caret.
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::SetSelStart(int value) { MoveCaret(value, false); }

// Anchors at the selection start and puts the caret value units further, clamped to the text; no
// scrolling follows.
void TCustomEdit::SetSelLength(int value) {
  int start = SelStart();
  FAnchor = start;
  FCaret = std::clamp(start + value, 0, int(FText.size()));
  Invalidate();
}

String TCustomEdit::SelText() const { return FText.substr(size_t(SelStart()), size_t(SelLength())); }

bool TCustomEdit::ReplacedText(std::u16string_view value, String& text, int& caret) const {
  // One pass builds the new text: what stays, the value without line breaks
  // (as much as MaxLength allows, never half a surrogate pair), the rest.
  const size_t start = size_t(SelStart());
  const size_t selEnd = start + size_t(SelLength());
  const size_t kept = FText.size() - (selEnd - start);
  size_t room = SIZE_MAX;
  // Example: MaxLength 10, text of 8 units with 2 selected gives kept 6 and room 4, so at most 4
  // units of the value go in.
  if (FMaxLength > 0) room = size_t(FMaxLength) > kept ? size_t(FMaxLength) - kept : 0;
  text.clear();
  text.reserve(kept + std::min(value.size(), room));
  text.append(FText, 0, start);
  size_t inserted = 0;
  for (size_t i = 0; i < value.size() && inserted < room; ++i) {
    const char16_t ch = value[i];
    // Line breaks are dropped and do not count against the room.
    if (ch == u'\r' || ch == u'\n') continue;
    // A pair that would only half fit ends the insertion instead of being split.
    if (IsHighSurrogate(ch) && inserted + 1 == room && i + 1 < value.size() && IsLowSurrogate(value[i + 1])) break;
    text += ch;
    ++inserted;
  }
  // Returns false when nothing would change, e.g. pasting only line breaks with no selection.
  if (inserted == 0 && selEnd == start) return false;
  text.append(FText, selEnd);
  // The caret lands right after the inserted units.
  caret = int(start + inserted);
  return true;
}

void TCustomEdit::ApplyText(const String& text, int caret) {
  // Caret and anchor are set first so the internal text change keeps them, then MoveCaret scrolls
  // and repaints, and OnChange fires once at the end.
  FCaret = FAnchor = caret;
  SetTextInternal(text);
  MoveCaret(caret, false);
  Change();
}

void TCustomEdit::ReplaceSelection(const String& value) {
  if (FReadOnly) return;
  String text;
  int caret = 0;
  if (ReplacedText(value, text, caret)) ApplyText(text, caret);
}

void TCustomEdit::SetSelText(const String& value) { ReplaceSelection(value); }

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  FCaret = int(FText.size());
  Invalidate();
}

void TCustomEdit::ClearSelection() {
  // An empty selection leaves the text untouched.
  if (SelLength() > 0) ReplaceSelection(String());
}

void TCustomEdit::Clear() { SetText(String()); }

void TCustomEdit::CopyToClipboard() {
  // Nothing is copied from a password edit or from an empty selection.
  if (SelLength() == 0 || FPasswordChar) return;
  String text = SelText();
  if (!OpenClipboard(HandleAllocated() ? FHandle : nullptr)) return;
  EmptyClipboard();
  // GHND gives movable zero-filled memory; the copy includes the terminating null.
  HGLOBAL mem = GlobalAlloc(GHND, (text.size() + 1) * sizeof(char16_t));
  if (void* p = GlobalLock(mem)) {
    std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(mem);
    // After a successful SetClipboardData the system owns the block; only on failure is it freed
    // here.
    if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
  }
  CloseClipboard();
}

void TCustomEdit::CutToClipboard() {
  // Cutting is refused for read-only and password edits; copying first puts the removed text on
  // the clipboard.
  if (FReadOnly || FPasswordChar) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  if (!OpenClipboard(HandleAllocated() ? FHandle : nullptr)) return;
  // The new text is built straight from the clipboard's block and applied
  // once the clipboard is closed again (OnChange may want it).
  std::u16string_view value;
  HGLOBAL mem = nullptr;
  bool locked = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    mem = HGLOBAL(data);
    if (auto* p = static_cast<const char16_t*>(GlobalLock(mem))) {
      locked = true;
      // The length comes from scanning for a null within the block's size, since the block may
      // lack a terminator.
      size_t max = GlobalSize(mem) / sizeof(char16_t);
      size_t n = 0;
      while (n < max && p[n]) ++n;
      value = std::u16string_view(p, n);
    }
  }
  String text;
  int caret = 0;
  // The view points into the locked block, so the new text is built before the unlock, and applied
  // only after the clipboard is closed.
  const bool changed = ReplacedText(value, text, caret);
  if (locked) GlobalUnlock(mem);
  CloseClipboard();
  if (changed) ApplyText(text, caret);
}

bool TCustomEdit::WantsKey(WORD key) const {
  // Arrow keys stay with the edit instead of moving focus.
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return true;
  return TCustomControl::WantsKey(key);
}

void TCustomEdit::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // A key zeroed by the base handler is already handled.
  if (key == 0) return;
  bool ext = shift.Contains(ssShift);
  switch (key) {
    case VK_LEFT: MoveCaret(PrevCharPos(FCaret), ext); key = 0; break;
    case VK_RIGHT: MoveCaret(NextCharPos(FCaret), ext); key = 0; break;
    case VK_HOME: MoveCaret(0, ext); key = 0; break;
    case VK_END: MoveCaret(int(FText.size()), ext); key = 0; break;
    case VK_DELETE:
      if (!FReadOnly) {
        // With no selection the caret steps forward one character, so the anchor-caret span covers
        // the character after the caret; Shift+Delete cuts it, plain Delete removes it.
        if (SelLength() == 0 && FCaret < int(FText.size())) FCaret = NextCharPos(FCaret);
        if (shift.Contains(ssShift)) CutToClipboard();
        else ClearSelection();
      }
      key = 0;
      break;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (shift.Contains(ssCtrl)) CopyToClipboard();
      else if (shift.Contains(ssShift)) PasteFromClipboard();
      key = 0;
      break;
    default: break;
  }
}

void TCustomEdit::KeyPress(char16_t& key) {
  TCustomControl::KeyPress(key);
  switch (key) {
    case 0: return;
    // Control characters from Ctrl combinations map to select-all and clipboard commands.
    case 1: SelectAll(); break;               // Ctrl+A
    case 3: CopyToClipboard(); break;         // Ctrl+C
    case 22: PasteFromClipboard(); break;     // Ctrl+V
    case 24: CutToClipboard(); break;         // Ctrl+X
    case 8:                                   // Backspace
      if (!FReadOnly) {
        // With no selection the anchor moves back one character, so clearing removes the character
        // before the caret.
        if (SelLength() == 0 && FCaret > 0) FAnchor = PrevCharPos(FCaret);
        ClearSelection();
      }
      break;
    default:
      // Other characters below 32 are ignored; every key is consumed afterwards.
      if (key >= 32) ReplaceSelection(String(1, key));
      break;
  }
  key = 0;
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // A double click selects everything; Shift extends from the anchor.
    if (shift.Contains(ssDouble)) SelectAll();
    else MoveCaret(CharAt(x), shift.Contains(ssShift));
    FSelecting = true;
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y) {
  // FSelecting ends at the first move without the left button held.
  if (FSelecting && shift.Contains(ssLeft)) {
    // Dragged past the left edge: the selection grows a character to the left.
    if (x < TextInset() && FFirstVisible > 0) MoveCaret(PrevCharPos(FFirstVisible), true);
    else MoveCaret(CharAt(x), true);
  } else {
    FSelecting = false;
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomEdit::DoEnter() {
  // AutoSelect applies only when focus did not come with the left button down (GetKeyState is
  // negative while it is held), so a click can place the caret.
  if (FAutoSelect && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
  Invalidate();
  TCustomControl::DoEnter();
}

void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_COPY: CopyToClipboard(); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_CLEAR: ClearSelection(); return;
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(m);
      // Repaints so the caret and selection highlight disappear.
      Invalidate();
      return;
    case WM_ERASEBKGND: m.Result = 1; return;
    // Asks the dialog manager to pass arrows and characters to the edit.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; return;
    default: break;
  }
  TCustomControl::Dispatch(m);
}

// --- TButton

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // Replaces the inherited style set, so the button is not csOpaque; erasing is suppressed in
  // Dispatch.
  FControlStyle = {csSetCaption, csDoubleClicks, csClickEvents, csCaptureMouse};
  FWidth = 75;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = clBtnFace;
}

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  Invalidate();
}

// A default button counts as active unless a button is the form's active control, so a focused
// button takes Enter from it; without a form it counts as active.
bool TButton::IsActive() const {
  if (Focused()) return true;
  if (!FDefault) return false;
  TCustomForm* form = GetParentForm(const_cast<TButton*>(this));
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  return !dynamic_cast<TButton*>(active);
}

void TButton::Click() {
  TObject* self = this;
  // Setting the modal result may destroy the button, so the inherited Click runs only if this
  // object is still alive.
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  if (IsLiveObject(self)) TCustomControl::Click();
}

void TButton::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  TRect r = ClientRect();
  FillColor(dc, r, FColor);
  bool focused = Focused() && !FControlState.Contains(csPaintCopy);
  // The face state combines pressed, default, disabled and focused flags for the painter.
  unsigned state = FPressed ? wstPressed : wstNormal;
  if (IsActive() && !FControlState.Contains(csPaintCopy)) state |= wstDefault;
  if (!FEnabled) state |= wstDisabled;
  if (focused) state |= wstFocused;
  TRect face = WidgetPainter().DrawPart(dc, TWidgetPart::PushButton, r, state);
  TRect text = face;
  // The caption shifts one pixel while pressed.
  if (FPressed) text.Offset(1, 1);
  int saved = SaveDC(dc);
  SelectObject(dc, FFont->Handle());
  SetBkMode(dc, TRANSPARENT);
  String caption = Caption();
  if (!FEnabled) {
    TRect shadow = text;
    shadow.Offset(1, 1);
    SetTextColor(dc, ColorRefOf(clBtnHighlight));
    DrawText(dc, caption, &shadow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, ColorRefOf(clBtnShadow));
  } else {
    SetTextColor(dc, ColorRefOf(FFont->Color()));
  }
  DrawText(dc, caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RestoreDC(dc, saved);
  if (focused) {
    TRect fr = face;
    // The focus rectangle sits two pixels inside the face.
    fr.Inflate(-2, -2);
    WidgetPainter().DrawPart(dc, TWidgetPart::FocusRect, fr, state);
  }
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FMouseDown = true;
    FPressed = true;
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  if (FMouseDown) {
    // While the left button is held, the pressed look follows whether the pointer is inside the
    // client.
    bool inside = ClientRect().Contains({x, y});
    if (inside != FPressed) {
      FPressed = inside;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // Releasing ends the press and drops the pressed look.
    FMouseDown = false;
    if (FPressed) {
      FPressed = false;
      Invalidate();
    }
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // Space shows the pressed look until it is released.
  if (key == VK_SPACE) {
    FPressed = true;
    Invalidate();
  }
}

void TButton::KeyUp(WORD& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  // Only a space whose press left the button pressed clicks, on its release.
  if (key == VK_SPACE && FPressed) {
    FPressed = false;
    Invalidate();
    Click();
  }
}

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_BUTTON | (FDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON); return;
    case CM_DIALOGKEY: {
      WORD key = WORD(m.WParam);
      // Enter triggers the active button and Escape a Cancel button, only with no modifier keys
      // and only when the button can take focus.
      bool hit = (key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && FCancel);
      if (hit && KeyDataToShiftState(m.LParam).Empty() && CanFocus()) {
        Click();
        m.Result = 1;
      }
      return;
    }
    case CM_DIALOGCHAR:
      // The caption's accelerator character clicks the button.
      if (IsAccel(WORD(m.WParam), Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
      }
      return;
    case WM_SETFOCUS: case WM_KILLFOCUS:
      TCustomControl::Dispatch(m);
      // The form is repainted because which button shows as default depends on the focused
      // control.
      if (TCustomForm* form = GetParentForm(this)) form->Invalidate();
      Invalidate();
      return;
    // Erasing is skipped; Paint fills the whole client.
    case WM_ERASEBKGND: m.Result = 1; return;
    default: break;
  }
  TCustomControl::Dispatch(m);
}

}  // namespace qx
