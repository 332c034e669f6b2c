/*
 * Keeps one input context per window, made on first use and keyed by the window's id, plus a map
 * of windows that use another context or none at all. Context handles are ids from their own
 * counter. Find scans the contexts for the id and treats a context whose window is gone as stale.
 * Contexts of destroyed windows are pruned only when a new context is added. The Imm* calls store
 * and read a context's composition form, font, open state and conversion state. The detail
 * functions serve the window system: it stores the result string when an input method delivers
 * text, and back ends read where a window wants its composition window.
 */
#include "platform/win/Ime.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win/WindowSystem.h"

namespace qx {

namespace {

struct TImeContext {
  HWND Window = nullptr;
  uintptr_t Id = 0;
  COMPOSITIONFORM Form;
  bool HasForm = false;
  LOGFONT Font;
  bool HasFont = false;
  String Result;
  bool HasResult = false;
  // A new context starts open, with conversion and sentence modes 0.
  bool Open = true;
  DWORD Conversion = 0;
  DWORD Sentence = 0;
};

struct TImeTable {
  std::map<uintptr_t, TImeContext> ByWindow;  // window id -> context
  // Windows associated with another context than their own (0: none, the
  // input method is off for them), by window id.
  std::map<uintptr_t, uintptr_t> Associated;
  // Context ids come from this counter, apart from window ids. It only grows, so the id of a
  // pruned context is never handed out again.
  uintptr_t Next = 0x1A0000;
};

TImeTable& Table() {
  static TImeTable table;
  return table;
}

// Contexts of windows that are gone are dropped, so their handles become stale.
void Prune() {
  auto& m = Table().ByWindow;
  for (auto it = m.begin(); it != m.end();) it = IsWindow(it->second.Window) ? std::next(it) : m.erase(it);
  auto& a = Table().Associated;
  for (auto it = a.begin(); it != a.end();) it = IsWindow(HandleFromId<HWND>(it->first)) ? std::next(it) : a.erase(it);
}

// With create false, a window without a context gets null. Pruning runs only when a context is
// about to be added.
TImeContext* ForWindow(HWND window, bool create) {
  if (!IsWindow(window)) return nullptr;
  TImeTable& t = Table();
  auto it = t.ByWindow.find(IdFromHandle(window));
  if (it != t.ByWindow.end()) return &it->second;
  if (!create) return nullptr;
  Prune();
  TImeContext c;
  c.Window = window;
  c.Id = t.Next++;
  return &t.ByWindow.emplace(IdFromHandle(window), c).first->second;
}

// A linear scan over all contexts. A context that is found but whose window is gone counts as
// absent.
TImeContext* Find(HIMC context) {
  const uintptr_t id = IdFromHandle(context);
  for (auto& [window, c] : Table().ByWindow)
    if (c.Id == id) return IsWindow(c.Window) ? &c : nullptr;
  return nullptr;
}

}  // namespace

HIMC ImmGetContext(HWND window) {
  if (!IsWindow(window)) return nullptr;
  auto& a = Table().Associated;
  // An association, including one to 0, comes before the window's own context, so no own context
  // is created for it.
  if (auto it = a.find(IdFromHandle(window)); it != a.end()) return HandleFromId<HIMC>(it->second);
  TImeContext* c = ForWindow(window, true);
  return c ? HandleFromId<HIMC>(c->Id) : nullptr;
}

HIMC ImmAssociateContext(HWND window, HIMC context) {
  if (!IsWindow(window) || (context && !Find(context))) return nullptr;
  // The previous answer is read before anything changes; this call may create the window's own
  // context.
  HIMC previous = ImmGetContext(window);
  TImeContext* own = ForWindow(window, true);
  // Associating the window's own context removes the entry instead of storing it, so ImmGetContext
  // falls back to the own one.
  if (own && IdFromHandle(context) == own->Id) Table().Associated.erase(IdFromHandle(window));
  else Table().Associated[IdFromHandle(window)] = IdFromHandle(context);
  return previous;
}

BOOL ImmAssociateContextEx(HWND window, HIMC context, DWORD flags) {
  if (!IsWindow(window)) return FALSE;
  if (flags == IACE_DEFAULT) {
    Table().Associated.erase(IdFromHandle(window));
    return TRUE;
  }
  // Any flags other than IACE_DEFAULT and 0 fail.
  if (flags != 0 || (context && !Find(context))) return FALSE;
  ImmAssociateContext(window, context);
  return TRUE;
}

BOOL ImmReleaseContext(HWND window, HIMC context) {
  TImeContext* c = Find(context);
  // TRUE only when the context is the window's own. Releasing a context of another window, even an
  // associated one, returns FALSE.
  return c && c->Window == window ? TRUE : FALSE;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
  TImeContext* c = Find(context);
  if (!c || !form) return FALSE;
  c->Form = *form;
  c->HasForm = true;
  return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form) {
  TImeContext* c = Find(context);
  if (!c || !form || !c->HasForm) return FALSE;
  *form = c->Form;
  return TRUE;
}

BOOL ImmSetCompositionFont(HIMC context, const LOGFONT* font) {
  TImeContext* c = Find(context);
  if (!c || !font) return FALSE;
  c->Font = *font;
  // Forces a terminator, so the stored face name is always bounded.
  c->Font.lfFaceName[LF_FACESIZE - 1] = u'\0';
  c->HasFont = true;
  return TRUE;
}

BOOL ImmGetCompositionFont(HIMC context, LOGFONT* font) {
  TImeContext* c = Find(context);
  if (!c || !font || !c->HasFont) return FALSE;
  *font = c->Font;
  return TRUE;
}

LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
  TImeContext* c = Find(context);
  if (!c) return IMM_ERROR_GENERAL;
  String text;
  switch (index) {
    case GCS_RESULTSTR:
      if (c->HasResult)
        text = c->Result;
      else if (detail::SysExists())
        text = detail::KeyboardState().LastComposition();  // delivered before this window kept its own
      break;
    // The composition in progress is always empty here, so this index reports 0 bytes.
    case GCS_COMPSTR: break;
    case GCS_CURSORPOS: return 0;
    default: return IMM_ERROR_GENERAL;
  }
  const DWORD needed = DWORD(text.size() * 2);
  if (!buffer || bufferBytes == 0) return LONG(needed);
  // Rounded down to whole UTF-16 units. Example: "abc" needs 6 bytes; with bufferBytes 5 it copies
  // 4 and returns 4.
  const DWORD copied = std::min(needed, bufferBytes & ~DWORD(1));
  std::memcpy(buffer, text.data(), copied);
  return LONG(copied);
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  TImeContext* c = Find(context);
  if (!c) return FALSE;
  c->Open = open != FALSE;
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC context) {
  TImeContext* c = Find(context);
  return c && c->Open ? TRUE : FALSE;
}

BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence) {
  TImeContext* c = Find(context);
  if (!c) return FALSE;
  c->Conversion = conversion;
  c->Sentence = sentence;
  return TRUE;
}

BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence) {
  TImeContext* c = Find(context);
  if (!c) return FALSE;
  if (conversion) *conversion = c->Conversion;
  if (sentence) *sentence = c->Sentence;
  return TRUE;
}

void detail::SetCompositionResult(HWND window, const String& text) {
  // Creates the window's context if needed, so the result is kept even before the window has asked
  // for a context.
  if (TImeContext* c = ForWindow(window, true)) {
    c->Result = text;
    c->HasResult = true;
  }
}

bool detail::CompositionWindowOf(HWND window, COMPOSITIONFORM& form, LOGFONT* font) {
  // Never creates a context: a window that never set a form answers false.
  TImeContext* c = ForWindow(window, false);
  if (!c || !c->HasForm) return false;
  form = c->Form;
  if (font && c->HasFont) *font = c->Font;
  return true;
}

}  // namespace qx
