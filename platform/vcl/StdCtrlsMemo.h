// TCustomMemo/TMemo: the multi-line edit control (Lines bound to the text,
// word wrap, scroll bars counted in lines, multi-level undo, the clipboard,
// the EM_* messages and EN_* notifications), and TMemoStrings, the Lines list.
// Include StdCtrls.h.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/vcl/StdCtrls.h"

namespace qx {

class TPopupMenu;
class TCustomMemo;

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

namespace detail {

// The text of a memo as paragraphs (the lines between hard breaks) and, for
// each, where its rows start once wrapped. A position is a UTF-16 index into
// the whole text as Text() gives it, every break counting as CR LF (two
// units). Positions of paragraphs and rows are prefix sums kept valid from the
// first paragraph that changed on, so a lookup is a binary search.
class TMemoText {
 public:
  TMemoText();

  int ParagraphCount() const { return int(FParas.size()); }
  const String& Paragraph(int index) const { return FParas[size_t(index)].Text; }
  // The whole text, breaks as CR LF.
  String Text() const;
  int Length() const;
  void SetText(std::u16string_view text);

  // The paragraph holding a position, and the position where a paragraph starts.
  int ParagraphOf(int pos) const;
  int ParagraphStart(int index) const;
  int ParagraphEnd(int index) const { return ParagraphStart(index) + int(Paragraph(index).size()); }
  // A position moved out of a break and out of a surrogate pair (towards the
  // start, or the end with `forward`), clamped to the text.
  int Normalize(int pos, bool forward = false) const;
  // The units between two positions, breaks as CR LF.
  String Range(int from, int to) const;
  // Replaces [from, to) with `text` (CR, LF and CR LF all end a paragraph).
  // Returns the position after the inserted text.
  int Replace(int from, int to, std::u16string_view text);

  // --- rows: wrapped lines (one per paragraph without wrapping)
  // Drops every paragraph's rows (the width or the font changed).
  void InvalidateRows();
  // Wraps the paragraphs that need it; `wrapWidth` 0 means no wrapping.
  void EnsureRows(const TFontDesc& font, int wrapWidth, int tabWidth) const;
  int RowCount() const;
  int RowOfParagraph(int para) const;
  // The paragraph and the [start, end) offsets of a row within it.
  void RowSpan(int row, int& para, int& start, int& end) const;
  // The row holding a position (a position at a wrap point starts the next row).
  int RowOf(int pos) const;
  int RowStart(int row) const;
  int RowEnd(int row) const;
  // The widest paragraph as one row (measuring only those that changed).
  int MaxWidth(const TFontDesc& font, int tabWidth) const;
  // The rows the text was wrapped to (for tests and benchmarks).
  int WrapCount() const { return FWrapCount; }

 private:
  struct TParagraph {
    String Text;
    std::vector<int> RowStarts;  // empty until wrapped
    int Width = -1;              // as one row; -1 until measured
  };
  // Paragraph `para` changed; `added` paragraphs came (or went, negative) after it.
  void Touch(int para, int count, int added);
  void UpdateStarts() const;
  void UpdateRows() const;

  std::vector<TParagraph> FParas;
  // Prefix sums: FStarts[i] the position of paragraph i, FRowFirst[i] its first row.
  mutable std::vector<int> FStarts;
  mutable std::vector<int> FRowFirst;
  mutable size_t FStartsValid = 0;  // entries valid below this paragraph
  mutable size_t FRowsValid = 0;
  // Paragraphs in [FDirtyFrom, FDirtyTo) may lack their rows.
  mutable int FDirtyFrom = 0;
  mutable int FDirtyTo = 1;
  mutable int FWrapCount = 0;
  mutable int FWrapWidth = -1;
  mutable int FTabWidth = 0;
  mutable TFontDesc FWrapFont;
};

// Caret offsets along one row as painted: the row is drawn in pieces between
// tabs, each at its tab stop, and the offsets are those of the pieces.
struct TMemoRowLayout {
  String Text;
  std::vector<int> Offsets;  // Text.size() + 1 entries, never decreasing
  int Width() const { return Offsets.empty() ? 0 : Offsets.back(); }
  // The index nearest to x.
  int IndexAt(int x) const;
};
TMemoRowLayout LayoutMemoRow(const TFontDesc& font, std::u16string_view text, int tabWidth);

}  // namespace detail

// Lines of a memo: each item is a paragraph of its text. Changing the list
// changes the memo (and empties its undo buffer).
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
  int Count() const override;
  void Insert(int index, const String& s) override;
  void Delete(int index) override;
  void Clear() override;
  void SetText(const String& value) override;

 protected:
  String Get(int index) const override;
  void Put(int index, const String& s) override;
  void SetUpdateState(bool updating) override;

 private:
  TCustomMemo* FMemo;
};

class TCustomMemo : public TCustomControl {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // --- properties
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }
  // 0: no limit. A smaller limit does not cut the text that is there.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // --- caret and selection (positions count a line break as two units)
  int SelStart() const { return std::min(FCaret, FAnchor); }
  void SetSelStart(int value);
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  void SetSelLength(int value);
  String SelText() const;
  void SetSelText(const String& value);
  int CaretPos() const { return FCaret; }
  // The caret as (column, line) of Lines.
  TPoint CaretPoint() const;
  void SetCaretPoint(TPoint value);
  void SelectAll();
  void ClearSelection();
  void Clear();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();
  void ClearUndo();

  // --- view: rows are the wrapped lines on screen
  int RowCount() const;
  int TopRow() const { return FTopRow; }
  int ScrollX() const { return FScrollX; }
  // The text area in client coordinates (EM_GETRECT).
  TRect FormatRect() const;
  // The client point of a position's caret (top-left), and the position at a client point.
  TPoint PosFromChar(int pos) const;
  int CharFromPos(TPoint p) const;
  // Scrolls so that the caret shows.
  void ScrollCaret();
  // The built-in context menu (shown when no PopupMenu is set), its items
  // enabled for the memo's state.
  TPopupMenu* DefaultPopupMenu();

  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void Loaded() override;
  TNotifyEvent OnChange;

  // The rows wrapped since the memo was made (re-wrapping only what changed).
  int WrapCount() const { return FDoc.WrapCount(); }

 protected:
  friend class TMemoStrings;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void PaintWindow(HDC dc) override;
  const String& GetText() const override;
  void TextChanged() override;
  void FontChanged(TObject* sender) override;
  void Resize() override;
  virtual void Change();
  bool WantsKey(WORD key) const override;
  bool WantsChars() const override { return true; }
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int delta, TPoint pos) override;
  void DoEnter() override;

  // --- model (MemoText.cpp, MemoEditing.cpp)
  struct TUndoStep {
    int Pos = 0;           // where the change starts
    String Removed;        // what was there
    String Inserted;       // what came in its place
    int CaretBefore = 0;
    int AnchorBefore = 0;
    bool Typing = false;   // typed characters may join the step
  };
  // Replaces the selection by user input (ReadOnly and MaxLength apply);
  // false when nothing changed.
  bool InputText(std::u16string_view value, bool typing);
  // Replaces [from, to) and records the step for undo when `undoable`.
  void ReplaceRange(int from, int to, std::u16string_view value, bool undoable, bool typing);
  void LoadText(std::u16string_view value);
  void MoveCaret(int pos, bool extend);
  void NotifyChange();
  void NotifyScroll(UINT code);
  void ApplyStep(const TUndoStep& step, bool undo);
  int PrevCharPos(int pos) const;
  int NextCharPos(int pos) const;
  int WordLeft(int pos) const;
  int WordRight(int pos) const;
  void SelectWordAt(int pos);

  // --- layout (MemoLayout.cpp)
  int LineHeight() const;
  int TabWidth() const;
  int WrapWidth() const;
  void EnsureLayout() const;
  const detail::TMemoRowLayout& RowLayout(int row) const;
  int RowX(int row, const detail::TMemoRowLayout& layout) const;
  int VisibleRows() const;
  int MaxTopRow() const;
  int ContentWidth() const;
  void SetTopRow(int row, bool notify);
  void SetScrollX(int x, bool notify);
  void UpdateScrollBars();
  void UpdateCaret();
  void ScrollMessage(TMessage& m, bool vertical);
  // Clamps the view to the text, updates the bars and the caret, and repaints
  // (all of it, or with `invalidate` false nothing: the caller says what).
  void LayoutChanged(bool invalidate = true);
  // Repaints the rows of a paragraph.
  void InvalidateParagraph(int para);
  // The position one row up or down from the caret, keeping its x.
  int VerticalMove(int rows) const;

  // --- painting (MemoPaint.cpp)
  HBRUSH ControlBrush(HDC dc);
  void PaintRows(HDC dc, const TRect& clip);

  // --- messages (MemoMessages.cpp)
  bool EditMessage(TMessage& m);
  void ShowDefaultMenu(TPoint screen);
  void MenuCommand(int tag);
  void ImeComposition(TMessage& m);
  void AutoScrollTick();

  detail::TMemoText FDoc;
  std::unique_ptr<TMemoStrings> FLines;
  mutable String FJoined;
  mutable bool FJoinedValid = true;
  bool FTextFromWindow = false;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  int FMaxLength = 0;
  bool FReadOnly = false;
  TAlignment FAlignment = taLeftJustify;
  TBorderStyle FBorderStyle = bsSingle;
  bool FHideSelection = true;
  bool FModified = false;
  int FCaret = 0;
  int FAnchor = 0;
  // The x the caret keeps while it moves up and down (-1: its own).
  int FGoalX = -1;
  int FTopRow = 0;
  int FScrollX = 0;
  int FLeftMargin = 2;
  int FRightMargin = 2;
  bool FHasFormatRect = false;
  TRect FFormatRect;
  std::vector<TUndoStep> FUndo;
  std::vector<TUndoStep> FRedo;
  int FUpdating = 0;
  bool FChangedInUpdate = false;
  bool FSelecting = false;
  bool FWordSelecting = false;
  int FWordAnchorStart = 0;
  int FWordAnchorEnd = 0;
  UINT_PTR FAutoScrollTimer = 0;
  TPoint FLastMouse;
  bool FCaretCreated = false;
  char16_t FHighSurrogate = 0;
  HBRUSH FBrush = nullptr;
  TColor FBrushColor = clNone;
  // Row layouts by the row's text (rows that did not change keep theirs
  // across edits); emptied when the font changes.
  mutable std::unordered_map<String, detail::TMemoRowLayout> FRowCache;
  mutable TFontDesc FRowCacheFont;
  std::shared_ptr<TPopupMenu> FMenu;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// Registers TCustomMemo and TMemo with their published properties.
void RegisterMemoClasses();

}  // namespace qx
