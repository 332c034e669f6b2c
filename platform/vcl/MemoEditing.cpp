// TCustomMemo: properties, caret and selection, editing with multi-level
// undo, the clipboard, keys and the mouse.
#include <algorithm>
#include <climits>

#include "platform/gfx/Unicode.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace qx {

namespace {

// CR, LF and CR LF all become CR LF.
String NormalizeBreaks(std::u16string_view text) {
  // Example: "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd". A lone LF followed by CR gives two breaks,
  // because only CR then LF pairs up.
  String s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      s += u"\r\n";
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      s += c;
    }
  }
  return s;
}

// Blanks are space, tab, no-break space and ideographic space.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000; }

// Every non-ASCII character that is not blank counts as a word character, so only ASCII
// punctuation falls in class 2.
bool IsWordChar(char16_t c) {
  if (c >= 0x80) return !IsBlank(c);
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// 0 blank, 1 word, 2 punctuation: a word move skips a run of one class.
int CharClass(char16_t c) { return IsBlank(c) ? 0 : IsWordChar(c) ? 1 : 2; }

}  // namespace

// Sets the defaults: a 185x89 control with a single border, window color and an I-beam cursor.
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomControl(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  FControlStyle = {csClickEvents, csDoubleClicks, csCaptureMouse};
  FWidth = 185;
  FHeight = 89;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FCursor = crIBeam;
  FBorderStyle = bsSingle;
}

// The caret and brush are released only if they were created.
TCustomMemo::~TCustomMemo() {
  if (FCaretCreated) DestroyCaret();
  if (FBrush) DeleteObject(FBrush);
}

// --- properties

void TCustomMemo::SetLines(TStrings* value) { FLines->Assign(value); }

void TCustomMemo::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  // Wrapped rows fit the width, so turning wrap on drops any horizontal scroll.
  if (FWordWrap) FScrollX = 0;
  LayoutChanged();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (value == FScrollBars) return;
  FScrollBars = value;
  if (HandleAllocated()) {
    // Bars the style no longer asks for go; the rest follow the text.
    if (value == ssNone || value == ssHorizontal) ShowScrollBar(FHandle, SB_VERT, FALSE);
    if (value == ssNone || value == ssVertical) ShowScrollBar(FHandle, SB_HORZ, FALSE);
  }
  LayoutChanged();
}

// A negative length clamps to 0, which InputText treats as no limit.
void TCustomMemo::SetMaxLength(int value) { FMaxLength = std::max(value, 0); }

void TCustomMemo::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  Invalidate();
}

void TCustomMemo::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  LayoutChanged();
}

void TCustomMemo::SetBorderStyle(TBorderStyle value) {
  // Any value other than bsNone becomes bsSingle.
  value = value == bsNone ? bsNone : bsSingle;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (HandleAllocated()) {
    LONG ex = GetWindowLong(FHandle, GWL_EXSTYLE);
    ex = value == bsSingle ? (ex | LONG(WS_EX_CLIENTEDGE)) : (ex & ~LONG(WS_EX_CLIENTEDGE));
    SetWindowLong(FHandle, GWL_EXSTYLE, ex);
    // SWP_FRAMECHANGED makes the window recompute its frame so the edge change shows.
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  LayoutChanged();
}

void TCustomMemo::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  Invalidate();
}

// --- text

const String& TCustomMemo::GetText() const {
  // The joined text is cached in FJoined until NotifyChange clears FJoinedValid.
  if (!FJoinedValid) {
    FJoined = FDoc.Text();
    FJoinedValid = true;
  }
  return FJoined;
}

void TCustomMemo::TextChanged() {
  // With a window, TControl::SetText went through WM_SETTEXT, which loaded it.
  if (!(FTextFromWindow && HandleAllocated())) LoadText(TControl::FText);
  FTextFromWindow = false;
  // Once loaded, the text lives only in FDoc, so the TControl copy is emptied and its memory
  // released.
  TControl::FText.clear();
  TControl::FText.shrink_to_fit();
}

// Loading resets the caret, scroll and modified flag and empties both undo stacks, so loaded text
// cannot be undone.
void TCustomMemo::LoadText(std::u16string_view value) {
  FDoc.SetText(value);
  FCaret = FAnchor = 0;
  FGoalX = -1;
  FTopRow = 0;
  FScrollX = 0;
  FModified = false;
  FUndo.clear();
  FRedo.clear();
  LayoutChanged();
  NotifyChange();
}

void TCustomMemo::Change() {
  if (OnChange) OnChange(this);
}

// Inside an update bracket the change is only recorded. With a window and a parent window it goes
// out as EN_CHANGE; otherwise Change is called directly.
void TCustomMemo::NotifyChange() {
  FJoinedValid = false;
  if (FUpdating > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (HandleAllocated() && FParent && FParent->HandleAllocated()) {
    // As the classic control: the parent hears EN_CHANGE and reflects it back.
    SendMessage(FParent->Handle(), WM_COMMAND, MAKEWPARAM(int(GetWindowLongPtr(FHandle, GWLP_ID)), int(EN_CHANGE)),
                LPARAM(IdFromHandle(FHandle)));
    return;
  }
  Change();
}

void TCustomMemo::NotifyScroll(UINT code) {
  if (FUpdating > 0 || !HandleAllocated() || !FParent || !FParent->HandleAllocated()) return;
  SendMessage(FParent->Handle(), WM_COMMAND, MAKEWPARAM(int(GetWindowLongPtr(FHandle, GWLP_ID)), int(code)),
              LPARAM(IdFromHandle(FHandle)));
}

void TCustomMemo::ReplaceRange(int from, int to, std::u16string_view value, bool undoable, bool typing) {
  from = FDoc.Normalize(from);
  // to never falls below from, so a reversed range becomes a plain insertion at from.
  to = std::max(from, FDoc.Normalize(to, true));
  const String inserted = NormalizeBreaks(value);
  TUndoStep step;
  step.Pos = from;
  step.Inserted = inserted;
  step.CaretBefore = FCaret;
  step.AnchorBefore = FAnchor;
  step.Typing = typing;
  // Removed text is kept only for undoable edits, since only they push a step.
  if (undoable) step.Removed = FDoc.Range(from, to);
  // An edit inside one paragraph that keeps the row count repaints that paragraph only.
  const int para = FDoc.ParagraphOf(from);
  // A local edit stays in one paragraph, inserts no line break, and has the selection in that same
  // paragraph, so repainting that paragraph covers every pixel that changed.
  const bool local = FUpdating == 0 && HandleAllocated() && para == FDoc.ParagraphOf(to) &&
                     inserted.find(u'\r') == String::npos && FDoc.ParagraphOf(SelStart()) == para &&
                     FDoc.ParagraphOf(SelStart() + SelLength()) == para;
  // The row count is taken before the replace so it can be compared afterwards.
  const int rowsBefore = local ? RowCount() : -1;
  const int end = FDoc.Replace(from, to, inserted);
  if (undoable) {
    FRedo.clear();
    TUndoStep* last = FUndo.empty() ? nullptr : &FUndo.back();
    // Typed characters join one step until a line ends or something else happens.
    const bool join = typing && last && last->Typing && step.Removed.empty() &&
                      last->Pos + int(last->Inserted.size()) == from &&
                      !(last->Inserted.size() >= 2 && last->Inserted.compare(last->Inserted.size() - 2, 2, u"\r\n") == 0);
    if (join) last->Inserted += inserted;
    else FUndo.push_back(std::move(step));
    FModified = true;
  } else {
    // The recorded steps no longer match the text.
    FUndo.clear();
    FRedo.clear();
  }
  // The caret collapses to the end of the inserted text.
  FCaret = FAnchor = end;
  FGoalX = -1;
  // When the row count changed, the edit is not partial and the whole layout is redone.
  const bool partial = local && RowCount() == rowsBefore;
  LayoutChanged(!partial);
  if (partial) InvalidateParagraph(para);
  TObject* self = this;
  // Only undoable edits scroll the caret into view.
  if (undoable) ScrollCaret();
  // A scroll notice may have freed the memo.
  if (IsLiveObject(self)) NotifyChange();
}

// Returns false when read-only or when there is neither text nor a selection to replace.
bool TCustomMemo::InputText(std::u16string_view value, bool typing) {
  if (FReadOnly) return false;
  String text = NormalizeBreaks(value);
  const int start = SelStart(), end = SelStart() + SelLength();
  if (FMaxLength > 0) {
    // Example: MaxLength 10, length 8 and a 2-character selection give kept 6 and room 4, so
    // "abcde" becomes "abcd".
    const int kept = FDoc.Length() - (end - start);
    size_t room = size_t(std::max(0, FMaxLength - kept));
    if (text.size() > room) {
      // Never half a surrogate pair or half a line break.
      if (room > 0 && room < text.size() && ((IsLowSurrogate(text[room]) && IsHighSurrogate(text[room - 1])) ||
                                             (text[room] == u'\n' && text[room - 1] == u'\r')))
        --room;
      text.resize(room);
    }
  }
  // Empty text over a selection still deletes the selection.
  if (text.empty() && start == end) return false;
  ReplaceRange(start, end, text, true, typing);
  return true;
}

String TCustomMemo::SelText() const { return FDoc.Range(SelStart(), SelStart() + SelLength()); }

void TCustomMemo::SetSelText(const String& value) {
  ReplaceRange(SelStart(), SelStart() + SelLength(), value, true, false);
}

// Collapses the selection at the normalized position, without scrolling.
void TCustomMemo::SetSelStart(int value) {
  FCaret = FAnchor = FDoc.Normalize(value);
  FGoalX = -1;
  UpdateCaret();
  Invalidate();
}

void TCustomMemo::SetSelLength(int value) {
  const int start = SelStart();
  FAnchor = start;
  // The anchor stays at the selection start and the caret goes after it; a negative length counts
  // as 0.
  FCaret = FDoc.Normalize(start + std::max(value, 0), true);
  UpdateCaret();
  Invalidate();
}

TPoint TCustomMemo::CaretPoint() const {
  const int para = FDoc.ParagraphOf(FCaret);
  // X is the column within the paragraph and Y is the paragraph index.
  return {FCaret - FDoc.ParagraphStart(para), para};
}

void TCustomMemo::SetCaretPoint(TPoint value) {
  // Out-of-range values clamp to the last paragraph and to its length.
  const int para = std::clamp(value.Y, 0, FDoc.ParagraphCount() - 1);
  const int col = std::clamp(value.X, 0, int(FDoc.Paragraph(para).size()));
  MoveCaret(FDoc.ParagraphStart(para) + col, false);
}

void TCustomMemo::SelectAll() {
  FAnchor = 0;
  FCaret = FDoc.Length();
  UpdateCaret();
  Invalidate();
}

void TCustomMemo::ClearSelection() {
  // Deleting goes through InputText, so it is undoable and respects ReadOnly.
  if (SelLength() > 0) InputText(u"", false);
}

void TCustomMemo::Clear() { LoadText(u""); }

// Moves the caret; without extend the selection collapses onto it.
void TCustomMemo::MoveCaret(int pos, bool extend) {
  FCaret = FDoc.Normalize(pos);
  if (!extend) FAnchor = FCaret;
  // A move ends the typing step.
  if (!FUndo.empty()) FUndo.back().Typing = false;
  UpdateCaret();
  Invalidate();
  ScrollCaret();
}

int TCustomMemo::PrevCharPos(int pos) const {
  if (pos <= 0) return 0;
  const int para = FDoc.ParagraphOf(pos);
  const int start = FDoc.ParagraphStart(para);
  // At a paragraph start the step lands on the previous paragraph's end, so a line break is
  // crossed in one step.
  if (pos == start) return FDoc.ParagraphEnd(para - 1);
  return FDoc.Normalize(pos - 1);
}

int TCustomMemo::NextCharPos(int pos) const {
  const int para = FDoc.ParagraphOf(pos);
  // At a paragraph end the step lands on the next paragraph's start; at the end of the last
  // paragraph it stays put.
  if (pos >= FDoc.ParagraphEnd(para)) return para + 1 < FDoc.ParagraphCount() ? FDoc.ParagraphStart(para + 1) : pos;
  return FDoc.Normalize(pos + 1, true);
}

// Example in "foo, bar": from 0 it stops at 3, because "," is not blank. From 3 it skips "," and
// the space to 5. From the space at 4 it only skips blanks, also to 5.
int TCustomMemo::WordRight(int pos) const {
  const int para = FDoc.ParagraphOf(pos);
  const String& t = FDoc.Paragraph(para);
  const int start = FDoc.ParagraphStart(para);
  size_t i = size_t(pos - start);
  if (i >= t.size()) return NextCharPos(pos);
  const int cls = CharClass(t[i]);
  if (cls != 0)
    while (i < t.size() && CharClass(t[i]) == cls) ++i;
  while (i < t.size() && IsBlank(t[i])) ++i;
  return FDoc.Normalize(start + int(i), true);
}

// Skips blanks back, then one run of a single class. Example: in "foo bar", from 7 it goes to 4
// and from 4 to 0. At a paragraph start it goes to the previous paragraph's end.
int TCustomMemo::WordLeft(int pos) const {
  const int para = FDoc.ParagraphOf(pos);
  const String& t = FDoc.Paragraph(para);
  const int start = FDoc.ParagraphStart(para);
  size_t i = size_t(std::min<int>(pos - start, int(t.size())));
  if (i == 0) return PrevCharPos(pos);
  while (i > 0 && IsBlank(t[i - 1])) --i;
  if (i > 0) {
    const int cls = CharClass(t[i - 1]);
    while (i > 0 && CharClass(t[i - 1]) == cls) --i;
  }
  return start + int(i);
}

void TCustomMemo::SelectWordAt(int pos) {
  const int para = FDoc.ParagraphOf(pos);
  const String& t = FDoc.Paragraph(para);
  const int start = FDoc.ParagraphStart(para);
  size_t a = size_t(std::min<int>(pos - start, int(t.size())));
  size_t b = a;
  // At a paragraph end the last character decides the class.
  if (a == t.size() && a > 0) --a, --b;
  // The run of the clicked class is selected, so a double click on spaces selects the run of
  // blanks.
  if (a < t.size()) {
    const int cls = CharClass(t[a]);
    while (a > 0 && CharClass(t[a - 1]) == cls) --a;
    while (b < t.size() && CharClass(t[b]) == cls) ++b;
  }
  // The word bounds are kept so a drag in MouseMove can extend by whole words.
  FWordAnchorStart = start + int(a);
  FWordAnchorEnd = FDoc.Normalize(start + int(b), true);
  FAnchor = FWordAnchorStart;
  MoveCaret(FWordAnchorEnd, true);
}

// --- undo

void TCustomMemo::ApplyStep(const TUndoStep& step, bool undo) {
  // Undo swaps Inserted back for Removed and restores the old caret and anchor. Redo reapplies the
  // step and puts the caret at its end.
  const String& out = undo ? step.Inserted : step.Removed;
  const String& in = undo ? step.Removed : step.Inserted;
  const int end = FDoc.Replace(step.Pos, step.Pos + int(out.size()), in);
  if (undo) {
    FCaret = FDoc.Normalize(step.CaretBefore);
    FAnchor = FDoc.Normalize(step.AnchorBefore);
  } else {
    FCaret = FAnchor = end;
  }
  FGoalX = -1;
  // Both undo and redo leave the memo marked modified.
  FModified = true;
  LayoutChanged();
  TObject* self = this;
  ScrollCaret();
  if (IsLiveObject(self)) NotifyChange();
}

void TCustomMemo::Undo() {
  if (FUndo.empty()) return;
  TUndoStep step = std::move(FUndo.back());
  FUndo.pop_back();
  // The step is no longer a typing step, so after a redo new typing does not join onto it.
  step.Typing = false;
  FRedo.push_back(step);
  ApplyStep(step, true);
}

void TCustomMemo::Redo() {
  if (FRedo.empty()) return;
  TUndoStep step = std::move(FRedo.back());
  FRedo.pop_back();
  FUndo.push_back(step);
  ApplyStep(step, false);
}

void TCustomMemo::ClearUndo() {
  FUndo.clear();
  FRedo.clear();
}

// --- clipboard

void TCustomMemo::CopyToClipboard() {
  // With no selection the clipboard is left as it was.
  if (SelLength() == 0) return;
  Clipboard()->SetAsText(SelText());
}

void TCustomMemo::CutToClipboard() {
  if (FReadOnly || SelLength() == 0) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomMemo::PasteFromClipboard() {
  if (FReadOnly) return;
  const String text = Clipboard()->AsText();
  // Pasted text is not typing, so it forms its own undo step, and InputText normalizes and
  // truncates it.
  if (!text.empty()) InputText(text, false);
}

// --- keys

bool TCustomMemo::WantsKey(WORD key) const {
  // Arrows are always claimed; Return and Tab only when the memo is set to want them.
  switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return true;
    case VK_RETURN: return FWantReturns;
    case VK_TAB: return FWantTabs;
    default: return TCustomControl::WantsKey(key);
  }
}

void TCustomMemo::KeyDown(WORD& key, TShiftState shift) {
  TObject* self = this;
  // The base handler runs first, so it can consume the key by zeroing it, or free the control.
  TCustomControl::KeyDown(key, shift);
  if (key == 0 || !IsLiveObject(self)) return;
  const bool ext = shift.Contains(ssShift);
  const bool ctrl = shift.Contains(ssCtrl);
  const int selStart = SelStart(), selEnd = SelStart() + SelLength();
  auto vertical = [&](int rows) {
    const int goal = FGoalX;
    const int to = VerticalMove(rows);
    // FGoalX is put back after VerticalMove so the goal survives a run of vertical moves.
    FGoalX = goal;
    MoveCaret(to, ext);
  };
  // Up and down keep the x the caret had before the first of them.
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) FGoalX = -1;
  else if (FGoalX < 0) FGoalX = PosFromChar(FCaret).X + FScrollX;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its start instead of moving.
      if (ctrl) MoveCaret(WordLeft(FCaret), ext);
      else if (!ext && selStart != selEnd) MoveCaret(selStart, false);
      else MoveCaret(PrevCharPos(FCaret), ext);
      break;
    case VK_RIGHT:
      if (ctrl) MoveCaret(WordRight(FCaret), ext);
      else if (!ext && selStart != selEnd) MoveCaret(selEnd, false);
      else MoveCaret(NextCharPos(FCaret), ext);
      break;
    case VK_UP: vertical(-1); break;
    case VK_DOWN: vertical(1); break;
    case VK_PRIOR:
    case VK_NEXT: {
      // Example: 20 visible rows page by 19; a single visible row still pages by 1.
      const int page = std::max(1, VisibleRows() - 1) * (key == VK_PRIOR ? -1 : 1);
      // The caret moves by a page first (from where the view was), then the view follows.
      const int top = FTopRow;
      vertical(page);
      if (!IsLiveObject(self)) return;
      SetTopRow(top + page, true);
      if (!IsLiveObject(self)) return;
      break;
    }
    case VK_HOME:
      // Row bounds depend on the current layout, so it is brought up to date first.
      EnsureLayout();
      MoveCaret(ctrl ? 0 : FDoc.RowStart(FDoc.RowOf(FCaret)), ext);
      break;
    case VK_END:
      EnsureLayout();
      if (ctrl) {
        MoveCaret(FDoc.Length(), ext);
      } else {
        const int row = FDoc.RowOf(FCaret);
        int end = FDoc.RowEnd(row);
        // A wrapped row ends before its break point, so the caret stays on it.
        int para = 0, start = 0, stop = 0;
        FDoc.RowSpan(row, para, start, stop);
        if (stop < int(FDoc.Paragraph(para).size()) && end > FDoc.RowStart(row)) end = FDoc.Normalize(end - 1);
        MoveCaret(end, ext);
      }
      break;
    case VK_DELETE:
      if (!FReadOnly) {
        if (ext) {
          // Shift+Delete cuts.
          CutToClipboard();
        } else {
          // With no selection, the anchor goes to the next character or word end, so
          // ClearSelection deletes forward.
          if (selStart == selEnd) FAnchor = ctrl ? WordRight(FCaret) : NextCharPos(FCaret);
          ClearSelection();
        }
      }
      break;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (ctrl) CopyToClipboard();
      else if (ext) PasteFromClipboard();
      break;
    // Keys not handled here are left unchanged for further handling.
    default: return;
  }
  key = 0;
}

void TCustomMemo::KeyPress(char16_t& key) {
  TObject* self = this;
  TCustomControl::KeyPress(key);
  if (!IsLiveObject(self)) return;
  switch (key) {
    case 0: return;
    // Control characters from Ctrl combinations become commands, and the rest are typed.
    case 1: SelectAll(); break;             // Ctrl+A
    case 3: CopyToClipboard(); break;       // Ctrl+C
    case 22: PasteFromClipboard(); break;   // Ctrl+V
    case 24: CutToClipboard(); break;       // Ctrl+X
    case 26: if (!FReadOnly) Undo(); break; // Ctrl+Z
    case 25: if (!FReadOnly) Redo(); break; // Ctrl+Y
    case 8:                                 // Backspace
      if (!FReadOnly) {
        // With no selection, Backspace selects back to the previous character position and deletes
        // it.
        if (SelLength() == 0) FAnchor = PrevCharPos(FCaret);
        ClearSelection();
      }
      break;
    case 13:
      if (FWantReturns) InputText(u"\r\n", true);
      break;
    case 9:
      if (FWantTabs) InputText(u"\t", true);
      break;
    case 127: break;                        // Ctrl+Backspace types nothing
    default:
      if (IsHighSurrogate(key)) {
        // The pair goes in whole when its second half comes.
        FHighSurrogate = key;
        key = 0;
        return;
      }
      if (IsLowSurrogate(key)) {
        // A low surrogate with no pending high half is dropped.
        if (FHighSurrogate) {
          const char16_t pair[2] = {FHighSurrogate, key};
          InputText(std::u16string_view(pair, 2), true);
        }
      } else if (key >= 32) {
        InputText(std::u16string_view(&key, 1), true);
      }
      break;
  }
  key = 0;
  // Any key other than a high surrogate clears the pending half, so a pair joins only across
  // consecutive keys.
  if (IsLiveObject(self)) FHighSurrogate = 0;
}

// --- mouse

void TCustomMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TObject* self = this;
  // A left click focuses the memo, which may free it. A double click starts word selection, and
  // Shift extends from the anchor.
  if (button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    if (!IsLiveObject(self)) return;
    FLastMouse = {x, y};
    FGoalX = -1;
    FSelecting = true;
    FWordSelecting = shift.Contains(ssDouble);
    if (FWordSelecting) SelectWordAt(CharFromPos({x, y}));
    else MoveCaret(CharFromPos({x, y}), shift.Contains(ssShift));
    if (!IsLiveObject(self)) return;
  }
  // The base handler runs for every button, after the caret work.
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomMemo::MouseMove(TShiftState shift, int x, int y) {
  if (FSelecting && shift.Contains(ssLeft)) {
    FLastMouse = {x, y};
    int pos = CharFromPos({x, y});
    if (FWordSelecting) {
      // A drag after a double click selects whole words.
      if (pos < FWordAnchorStart) {
        FAnchor = FWordAnchorEnd;
        pos = WordLeft(NextCharPos(pos));
      } else {
        FAnchor = FWordAnchorStart;
        pos = std::max(pos, FWordAnchorEnd);
      }
    }
    TObject* self = this;
    MoveCaret(pos, true);
    if (!IsLiveObject(self)) return;
    // Outside the text area the view keeps scrolling while the button is held.
    const TRect fr = FormatRect();
    // Horizontal overshoot counts only without wrapping, since wrapped text does not scroll
    // sideways.
    const bool outside = y < fr.Top || y >= fr.Bottom || (!WrapWidth() && (x < fr.Left || x >= fr.Right));
    // Timer 1 fires every 50 ms and drives AutoScrollTick.
    if (outside && !FAutoScrollTimer && HandleAllocated()) FAutoScrollTimer = SetTimer(FHandle, 1, 50, nullptr);
    if (!outside && FAutoScrollTimer) {
      KillTimer(FHandle, 1);
      FAutoScrollTimer = 0;
    }
  } else if (FSelecting) {
    FSelecting = false;
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomMemo::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FSelecting = false;
    FWordSelecting = false;
    if (FAutoScrollTimer && HandleAllocated()) KillTimer(FHandle, 1);
    FAutoScrollTimer = 0;
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomMemo::AutoScrollTick() {
  // Once the drag has ended, the timer stops.
  if (!FSelecting) {
    if (FAutoScrollTimer && HandleAllocated()) KillTimer(FHandle, 1);
    FAutoScrollTimer = 0;
    return;
  }
  const TRect fr = FormatRect();
  TObject* self = this;
  if (FLastMouse.Y < fr.Top) SetTopRow(FTopRow - 1, true);
  else if (FLastMouse.Y >= fr.Bottom) SetTopRow(FTopRow + 1, true);
  if (!IsLiveObject(self)) return;
  if (!WrapWidth()) {
    // Each tick scrolls one row vertically, or one average character width sideways, toward the
    // last mouse position.
    const int step = std::max(1, GetFontMetrics(FFont->Desc()).AveCharWidth);
    if (FLastMouse.X < fr.Left) SetScrollX(FScrollX - step, true);
    else if (FLastMouse.X >= fr.Right) SetScrollX(FScrollX + step, true);
    if (!IsLiveObject(self)) return;
  }
  // Only the caret follows the mouse and the anchor stays, so the selection grows.
  FCaret = FDoc.Normalize(CharFromPos(FLastMouse));
  UpdateCaret();
  Invalidate();
}

bool TCustomMemo::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
  if (TCustomControl::DoMouseWheel(shift, delta, pos)) return true;
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int64_t rows;
  // UINT(-1) is the system's page-scroll setting, so a notch scrolls a page. Example: 3 lines and
  // delta 120 give -3 rows, scrolling up.
  if (lines == UINT(-1)) rows = int64_t(VisibleRows()) * -delta / WHEEL_DELTA;
  else rows = int64_t(std::min(lines, 1000u)) * -delta / WHEEL_DELTA;
  // Example: 3 lines and delta 30 give 3*-30/120 = 0 rows, raised to -1 so a small turn still
  // scrolls.
  if (rows == 0) rows = delta > 0 ? -1 : 1;
  // The new top row is clamped to 0 and INT_MAX before narrowing to int.
  SetTopRow(int(std::clamp<int64_t>(FTopRow + rows, 0, INT_MAX)), true);
  return true;
}

void TCustomMemo::DoEnter() {
  // Repaints on entry so a selection hidden while unfocused shows again.
  Invalidate();
  TCustomControl::DoEnter();
}

}  // namespace qx
