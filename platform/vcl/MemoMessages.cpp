// TCustomMemo: the window (styles, caret, focus), the window messages it
// answers (text, clipboard, undo, scrolling, painting into a given device
// context, the input method, the EM_* set), the built-in context menu, and
// the registration of the memo classes.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Ime.h"

namespace qx {

namespace {

// The id of the auto-scroll timer; WM_TIMER with this id goes to AutoScrollTick.
constexpr UINT_PTR kAutoScrollTimer = 1;

// Packs two values into the 16-bit halves of a result. A value below 0 or above 0xFFFF reports
// 0xFFFF; for example position 70000 becomes 0xFFFF.
LRESULT PackWords(int64_t lo, int64_t hi) {
  auto word = [](int64_t v) { return v < 0 || v > 0xFFFF ? 0xFFFF : int(v); };
  return MAKELRESULT(word(lo), word(hi));
}

}  // namespace

void TCustomMemo::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  // The caption is cleared so the window is created without text.
  p.Caption.clear();
  p.Style |= ES_MULTILINE;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) p.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) p.Style |= WS_HSCROLL;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomMemo::CreateWnd() {
  // Scroll bars and the caret need the window handle, so layout is refreshed once it exists.
  TCustomControl::CreateWnd();
  LayoutChanged();
}

void TCustomMemo::Loaded() {
  // Text set while loading is neither a user change nor undoable.
  TCustomControl::Loaded();
  FModified = false;
  ClearUndo();
  LayoutChanged();
}

TPopupMenu* TCustomMemo::DefaultPopupMenu() {
  // The menu is built once and shared through FMenu. Separators have tag 0 and no handler. Each
  // other item carries a tag that MenuCommand maps to an action.
  if (!FMenu) {
    FMenu = std::make_shared<TPopupMenu>(nullptr);
    struct TEntry {
      const char16_t* Caption;
      int Tag;
    };
    static const TEntry entries[] = {{u"&Undo", 1},   {u"-", 0},       {u"Cu&t", 2},        {u"&Copy", 3},
                                     {u"&Paste", 4},  {u"&Delete", 5}, {u"-", 0},           {u"Select &All", 6}};
    TCustomMemo* self = this;
    for (const TEntry& e : entries) {
      auto* item = new TMenuItem(FMenu.get());
      item->SetCaption(e.Caption);
      item->SetTag(e.Tag);
      const int tag = e.Tag;
      // The handler holds a raw pointer, because the shared menu can outlive the memo. It checks
      // the memo still exists before calling it.
      if (tag) item->OnClick = [self, tag](TObject*) {
        if (IsLiveObject(static_cast<TObject*>(self))) self->MenuCommand(tag);
      };
      FMenu->Items()->Add(item);
    }
  }
  const bool hasSel = SelLength() > 0;
  const bool canPaste = !FReadOnly && IsClipboardFormatAvailable(CF_UNICODETEXT);
  // One entry per menu item, in order; the slots for the separators are never applied. Select All
  // is enabled only when there is text and not all of it is selected.
  const bool enabled[] = {!FReadOnly && CanUndo(), false, !FReadOnly && hasSel, hasSel, canPaste,
                          !FReadOnly && hasSel, false, FDoc.Length() > 0 && SelLength() < FDoc.Length()};
  TMenuItem* items = FMenu->Items();
  // Enabled states are refreshed on every call, so the menu matches the current selection,
  // clipboard and read-only state.
  for (int i = 0; i < items->Count() && i < int(std::size(enabled)); ++i)
    if (!items->Items(i)->IsLine()) items->Items(i)->SetEnabled(enabled[i]);
  return FMenu.get();
}

void TCustomMemo::MenuCommand(int tag) {
  // The tags are the ones assigned in DefaultPopupMenu; unknown tags do nothing.
  switch (tag) {
    case 1: Undo(); break;
    case 2: CutToClipboard(); break;
    case 3: CopyToClipboard(); break;
    case 4: PasteFromClipboard(); break;
    case 5: ClearSelection(); break;
    case 6: SelectAll(); break;
    default: break;
  }
}

void TCustomMemo::ShowDefaultMenu(TPoint screen) {
  // The menu outlives the memo while it shows: a command may free the form.
  std::shared_ptr<TPopupMenu> keep = FMenu;
  DefaultPopupMenu();
  // `keep` is taken again after DefaultPopupMenu because on the first call FMenu was still empty.
  keep = FMenu;
  // (-1, -1) comes from a keyboard-invoked context menu, so the menu opens one line below the
  // caret.
  if (screen.X == -1 && screen.Y == -1) {
    const TPoint caret = PosFromChar(FCaret);
    screen = ClientToScreen({caret.X, caret.Y + LineHeight()});
  }
  keep->Popup(screen.X, screen.Y);
}

void TCustomMemo::ImeComposition(TMessage& m) {
  // Only a finished result string is inserted here; intermediate composition states go to
  // DefaultHandler.
  if (!(m.LParam & LPARAM(GCS_RESULTSTR))) {
    DefaultHandler(m);
    return;
  }
  HIMC context = ImmGetContext(FHandle);
  String text;
  if (context) {
    // The size comes back in bytes, so 6 bytes become 3 UTF-16 units.
    const LONG bytes = ImmGetCompositionString(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes > 0) {
      text.resize(size_t(bytes) / sizeof(char16_t));
      ImmGetCompositionString(context, GCS_RESULTSTR, text.data(), DWORD(text.size() * sizeof(char16_t)));
    }
    ImmReleaseContext(FHandle, context);
  }
  // The whole result is one edit (and one undo step); no characters follow.
  if (!text.empty()) InputText(text, false);
  // The message counts as handled even when no text came back.
  m.Result = 0;
}

void TCustomMemo::DefaultHandler(TMessage& m) {
  // A WM_CONTEXTMENU left unanswered (Result 0) gets the built-in menu, and Result = 1 marks it as
  // answered.
  if (m.Msg == WM_CONTEXTMENU && m.Result == 0) {
    ShowDefaultMenu({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
    m.Result = 1;
    return;
  }
  TCustomControl::DefaultHandler(m);
}

// Handles the EM_* messages and returns false for any other, which Dispatch then passes to the
// base class. `length` is the text length before the message acts.
bool TCustomMemo::EditMessage(TMessage& m) {
  const int length = FDoc.Length();
  switch (m.Msg) {
    case EM_GETSEL: {
      const int start = SelStart(), end = SelStart() + SelLength();
      // Either output pointer may be null; the return value packs both ends with PackWords.
      if (auto* p = reinterpret_cast<DWORD*>(m.WParam)) *p = DWORD(start);
      if (auto* p = reinterpret_cast<DWORD*>(m.LParam)) *p = DWORD(end);
      m.Result = PackWords(start, end);
      return true;
    }
    case EM_SETSEL: {
      const int start = int(m.WParam), end = int(m.LParam);
      // A start of -1 removes the selection by collapsing the anchor onto the caret. Another
      // negative value means the text's end.
      if (start == -1) {
        FAnchor = FCaret;
      } else {
        FAnchor = FDoc.Normalize(start < 0 ? length : start);
        // The caret is normalized forward when the selection extends right, so it never rests
        // inside a surrogate pair or a line break.
        FCaret = FDoc.Normalize(end < 0 ? length : end, end > start);
      }
      FGoalX = -1;
      UpdateCaret();
      Invalidate();
      return true;
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<const char16_t*>(m.LParam);
      String value = text ? String(text) : String();
      if (FMaxLength > 0) {
        // The insertion is cut to the room MaxLength leaves; for example a limit of 10, a length
        // of 8 and 3 selected characters leave 5.
        const int room = std::max(0, FMaxLength - (length - SelLength()));
        if (int(value.size()) > room) value.resize(size_t(room));
      }
      FModified = true;
      // The message's WParam is its can-undo flag, and it is passed on as such.
      ReplaceRange(SelStart(), SelStart() + SelLength(), value, m.WParam != 0, false);
      return true;
    }
    // Counts wrapped rows, not paragraphs.
    case EM_GETLINECOUNT: m.Result = RowCount(); return true;
    case EM_LINEINDEX: {
      EnsureLayout();
      // -1 asks for the caret's row; a row outside the text yields -1.
      const int row = int(m.WParam) == -1 ? FDoc.RowOf(FCaret) : int(m.WParam);
      m.Result = row >= 0 && row < FDoc.RowCount() ? FDoc.RowStart(row) : -1;
      return true;
    }
    case EM_LINELENGTH: {
      EnsureLayout();
      // WParam is a character position here, not a row. The result is the length of the row that
      // contains it, without the line break.
      const int pos = int(m.WParam) == -1 ? FCaret : int(m.WParam);
      if (pos < 0 || pos > length) {
        m.Result = 0;
        return true;
      }
      const int row = FDoc.RowOf(FDoc.Normalize(pos));
      m.Result = FDoc.RowEnd(row) - FDoc.RowStart(row);
      return true;
    }
    case EM_LINEFROMCHAR: {
      EnsureLayout();
      // -1 asks for the row of the selection's start.
      const int pos = int(m.WParam) == -1 ? SelStart() : int(m.WParam);
      m.Result = FDoc.RowOf(FDoc.Normalize(pos));
      return true;
    }
    case EM_GETLINE: {
      // The buffer's first word holds its size in characters; no NUL is added.
      EnsureLayout();
      auto* buffer = reinterpret_cast<char16_t*>(m.LParam);
      const int row = int(m.WParam);
      m.Result = 0;
      if (!buffer || row < 0 || row >= FDoc.RowCount()) return true;
      // The size word is read as 16 bits before the copied text overwrites it. The result is the
      // number of units copied.
      const size_t room = size_t(uint16_t(buffer[0]));
      const String text = FDoc.Range(FDoc.RowStart(row), FDoc.RowEnd(row));
      const size_t n = std::min(room, text.size());
      if (n) std::memcpy(buffer, text.data(), n * sizeof(char16_t));
      m.Result = LRESULT(n);
      return true;
    }
    case EM_SCROLL: {
      const int before = FTopRow;
      // A page scroll keeps one row of overlap.
      const int page = std::max(1, VisibleRows() - 1);
      switch (m.WParam) {
        case SB_LINEUP: SetTopRow(FTopRow - 1, true); break;
        case SB_LINEDOWN: SetTopRow(FTopRow + 1, true); break;
        case SB_PAGEUP: SetTopRow(FTopRow - page, true); break;
        case SB_PAGEDOWN: SetTopRow(FTopRow + page, true); break;
        default: m.Result = 0; return true;
      }
      // The low word is the number of rows actually moved, which is 0 at either end; the high word
      // is TRUE.
      m.Result = PackWords(std::abs(FTopRow - before), TRUE);
      return true;
    }
    case EM_LINESCROLL: {
      const int step = std::max(1, GetFontMetrics(FFont->Desc()).AveCharWidth);
      // WParam counts columns of one average character width and is ignored while wrapping. It is
      // signed, so negative values scroll left. The 64-bit sums cannot overflow before the setters
      // clamp them.
      if (!WrapWidth()) SetScrollX(int(std::clamp<int64_t>(FScrollX + int64_t(int(m.WParam)) * step, 0, INT_MAX)), true);
      SetTopRow(int(std::clamp<int64_t>(FTopRow + int64_t(int(m.LParam)), 0, INT_MAX)), true);
      m.Result = TRUE;
      return true;
    }
    case EM_SCROLLCARET: ScrollCaret(); m.Result = TRUE; return true;
    // The vertical thumb is in rows, so its position is the top row.
    case EM_GETFIRSTVISIBLELINE: case EM_GETTHUMB: m.Result = FTopRow; return true;
    case EM_CANUNDO: m.Result = CanUndo(); return true;
    // The result reports whether there was anything to undo before Undo ran.
    case EM_UNDO: m.Result = CanUndo(); Undo(); return true;
    case EM_CANREDO: m.Result = CanRedo(); return true;
    case EM_REDO: m.Result = CanRedo(); Redo(); return true;
    case EM_EMPTYUNDOBUFFER: ClearUndo(); return true;
    case EM_SETREADONLY: SetReadOnly(m.WParam != 0); m.Result = TRUE; return true;
    // A value too large for int is capped at INT_MAX.
    case EM_LIMITTEXT: SetMaxLength(int(std::min<WPARAM>(m.WParam, INT_MAX))); return true;
    // A MaxLength of 0 means no limit, reported as INT_MAX.
    case EM_GETLIMITTEXT: m.Result = FMaxLength > 0 ? FMaxLength : INT_MAX; return true;
    case EM_GETMODIFY: m.Result = FModified; return true;
    case EM_SETMODIFY: FModified = m.WParam != 0; return true;
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(m.LParam)) *r = FormatRect();
      return true;
    // Both variants repaint through LayoutChanged. A null rect returns to the default rect from
    // the client area and margins, and an inverted rect collapses to zero size.
    case EM_SETRECT: case EM_SETRECTNP:
      if (auto* r = reinterpret_cast<const RECT*>(m.LParam)) {
        FFormatRect = *r;
        FFormatRect.Right = std::max(FFormatRect.Left, FFormatRect.Right);
        FFormatRect.Bottom = std::max(FFormatRect.Top, FFormatRect.Bottom);
        FHasFormatRect = true;
      } else {
        FHasFormatRect = false;
      }
      LayoutChanged();
      return true;
    case EM_SETMARGINS: {
      // EC_USEFONTINFO gives a fixed 2-pixel margin; other values stay within 0..0x7FFF.
      auto margin = [](int v) { return v == EC_USEFONTINFO ? 2 : std::clamp(v, 0, 0x7FFF); };
      if (m.WParam & EC_LEFTMARGIN) FLeftMargin = margin(LOWORD(uintptr_t(m.LParam)));
      if (m.WParam & EC_RIGHTMARGIN) FRightMargin = margin(HIWORD(uintptr_t(m.LParam)));
      LayoutChanged();
      return true;
    }
    case EM_GETMARGINS: m.Result = MAKELRESULT(FLeftMargin, FRightMargin); return true;
    case EM_POSFROMCHAR: {
      const int pos = int(m.WParam);
      // A position past the text gives -1. Coordinates are packed into 16-bit words.
      if (pos < 0 || pos > length) {
        m.Result = -1;
        return true;
      }
      const TPoint p = PosFromChar(pos);
      m.Result = MAKELRESULT(p.X, p.Y);
      return true;
    }
    case EM_CHARFROMPOS: {
      const TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      const int pos = CharFromPos(p);
      // The low word is the character position and the high word its row, each 0xFFFF when it does
      // not fit.
      m.Result = PackWords(pos, FDoc.RowOf(pos));
      return true;
    }
    default: return false;
  }
}

// Messages the memo answers itself are handled first. Everything else tries EditMessage and then
// goes to the base class.
void TCustomMemo::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // Tab keys are requested only with WantTabs. All keys, and with them Return, are requested
      // only with WantReturns.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | (FWantTabs ? DLGC_WANTTAB : 0) |
                 (FWantReturns ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_SETTEXT:
      // A null text loads as empty. FTextFromWindow is set only after the load completes.
      LoadText(m.LParam ? std::u16string_view(reinterpret_cast<const char16_t*>(m.LParam)) : std::u16string_view());
      FTextFromWindow = true;
      m.Result = TRUE;
      return;
    case WM_GETTEXTLENGTH: m.Result = FDoc.Length(); return;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(m.LParam);
      const size_t size = size_t(m.WParam);
      m.Result = 0;
      if (!buffer || size == 0) return;
      const String& text = GetText();
      // WParam counts the NUL, so a buffer of 5 for "abcdefg" receives "abcd" plus NUL and returns
      // 4.
      const size_t n = std::min(size - 1, text.size());
      if (n) std::memcpy(buffer, text.data(), n * sizeof(char16_t));
      buffer[n] = 0;
      m.Result = LRESULT(n);
      return;
    }
    case WM_CUT: CutToClipboard(); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    // Read-only is checked here for WM_CLEAR and WM_UNDO. WM_UNDO still reports whether an undo
    // was possible.
    case WM_CLEAR: if (!FReadOnly) ClearSelection(); return;
    case WM_UNDO: m.Result = CanUndo(); if (!FReadOnly) Undo(); return;
    case WM_ERASEBKGND:
      // Fills the client area with the brush ControlBrush obtains. Result 1 marks the background
      // as erased even when no device context came with the message.
      if (HDC dc = HandleFromId<HDC>(uintptr_t(m.WParam))) {
        const int saved = SaveDC(dc);
        HBRUSH brush = ControlBrush(dc);
        const TRect r = ClientRect();
        FillRect(dc, &r, brush);
        RestoreDC(dc, saved);
      }
      m.Result = 1;
      return;
    case WM_PRINTCLIENT:
      // Paints into the device context the message supplies, instead of the window's own.
      if (HDC dc = HandleFromId<HDC>(uintptr_t(m.WParam))) PaintHandler(dc);
      return;
    case WM_HSCROLL: case WM_VSCROLL:
      // Only the window's own scroll bars (LParam 0) or this window are handled; scroll bar
      // controls go to the base class.
      if (m.LParam == 0 || HandleFromId<HWND>(uintptr_t(m.LParam)) == FHandle) {
        ScrollMessage(m, m.Msg == WM_VSCROLL);
        m.Result = 0;
        return;
      }
      break;
    case WM_TIMER:
      if (m.WParam == kAutoScrollTimer) {
        AutoScrollTick();
        return;
      }
      break;
    case WM_SETFOCUS: {
      TObject* self = this;
      // The base class may run focus handlers that free the memo, so its existence and window are
      // checked before the caret is made.
      TCustomControl::Dispatch(m);
      if (!IsLiveObject(self) || !HandleAllocated()) return;
      // The caret is one pixel wide and one line tall; FontChanged recreates it at the same size.
      CreateCaret(FHandle, nullptr, 1, LineHeight());
      FCaretCreated = true;
      UpdateCaret();
      ShowCaret(FHandle);
      Invalidate();
      return;
    }
    case WM_KILLFOCUS: {
      TObject* self = this;
      // The caret is destroyed before the base class runs focus handlers. The repaint updates a
      // selection hidden without focus.
      if (FCaretCreated) {
        DestroyCaret();
        FCaretCreated = false;
      }
      TCustomControl::Dispatch(m);
      if (IsLiveObject(self)) Invalidate();
      return;
    }
    case WM_IME_STARTCOMPOSITION:
      // The composition window is placed at the caret before the default processing starts
      // composing.
      UpdateCaret();
      DefaultHandler(m);
      return;
    case WM_IME_COMPOSITION: ImeComposition(m); return;
    case CN_COMMAND:
      if (HIWORD(m.WParam) == EN_CHANGE) {
        Change();
        return;
      }
      break;
    // The reflected colour message uses the font colour, or gray when disabled, on FColor. The
    // brush is cached and recreated only when FColor changes. It is returned as an id.
    case CN_CTLCOLOREDIT: case CN_CTLCOLORSTATIC: {
      HDC dc = HandleFromId<HDC>(uintptr_t(m.WParam));
      SetTextColor(dc, ColorRefOf(FEnabled ? FFont->Color() : clGrayText));
      SetBkColor(dc, ColorRefOf(FColor));
      if (!FBrush || FBrushColor != FColor) {
        if (FBrush) DeleteObject(FBrush);
        FBrush = CreateSolidBrush(ColorRefOf(FColor));
        FBrushColor = FColor;
      }
      m.Result = LRESULT(IdFromHandle(FBrush));
      return;
    }
    // Alignment depends on the BiDi mode, so the layout is refreshed after the base class handles
    // the change.
    case CM_BIDIMODECHANGED: case CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(m);
      LayoutChanged();
      return;
    default:
      if (EditMessage(m)) return;
      break;
  }
  TCustomControl::Dispatch(m);
}

// --- registration

void RegisterMemoClasses() {
  // The abstract base is registered without a factory. TMemo publishes the properties below with
  // their defaults.
  RegisterClass<TCustomMemo>(u"TCustomMemo", u"TWinControl").NoFactory();
  RegisterClass<TMemo>(u"TMemo", u"TCustomMemo")
      .Enum(u"Alignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}, &TMemo::Alignment, &TMemo::SetAlignment,
            taLeftJustify)
      .Enum(u"BiDiMode", {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly"},
            &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TMemo::BorderStyle, &TMemo::SetBorderStyle, bsSingle)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Cursor(u"Cursor", &TControl::Cursor, &TControl::SetCursor, crIBeam)
      .Bool(u"HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection, true)
      .Strings(u"Lines", &TMemo::Lines)
      .Int(u"MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, 0)
      .Bool(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false)
      .Enum(u"ScrollBars", {u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth"}, &TMemo::ScrollBars,
            &TMemo::SetScrollBars, ssNone)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Bool(u"WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true)
      .Bool(u"WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false)
      .Bool(u"WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true)
      .Event(u"OnChange", [](TMemo* e) { return e->OnChange; }, [](TMemo* e, const TNotifyEvent& v) { e->OnChange = v; });
}

}  // namespace qx
