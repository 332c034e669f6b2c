/*
 * Wraps the window system's clipboard in a counted open: Open calls OpenClipboard only when the
 * count is zero, and Close calls CloseClipboard only when the count drops back to zero. Each
 * operation opens through a scope object, so it nests inside a caller's own Open/Close and still
 * closes when it throws. Text moves as CF_UNICODETEXT in a global memory block. Clipboard() hands
 * out one lazily made instance, which SetClipboard can swap.
 */
#include "platform/vcl/Clipbrd.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qx {

namespace {

std::unique_ptr<TClipboard>& Instance() {
  static std::unique_ptr<TClipboard> instance;
  return instance;
}

// Opens the clipboard for the length of a scope.
class TOpenScope {
 public:
  // If Open throws, the scope object was never built, so its destructor does not run and the count
  // is left unchanged.
  explicit TOpenScope(TClipboard& clipboard) : FClipboard(clipboard) { FClipboard.Open(); }
  ~TOpenScope() { FClipboard.Close(); }
  TOpenScope(const TOpenScope&) = delete;
  TOpenScope& operator=(const TOpenScope&) = delete;

 private:
  TClipboard& FClipboard;
};

}  // namespace

TClipboard::~TClipboard() {
  // Releases a clipboard still held by unbalanced Open calls.
  if (FOpenCount > 0) CloseClipboard();
}

void TClipboard::Open() {
  if (FOpenCount == 0 && !OpenClipboard(nullptr)) throw EClipboardException("Cannot open clipboard");
  ++FOpenCount;
}

void TClipboard::Close() {
  if (FOpenCount == 0) return;
  if (--FOpenCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
  TOpenScope scope(*this);
  EmptyClipboard();
}

bool TClipboard::HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != FALSE; }

String TClipboard::AsText() {
  TOpenScope scope(*this);
  HGLOBAL data = HGLOBAL(GetClipboardData(CF_UNICODETEXT));
  if (!data) return String();
  const auto* text = static_cast<const char16_t*>(GlobalLock(data));
  if (!text) return String();
  // Up to the first NUL, never past the block.
  const size_t units = GlobalSize(data) / sizeof(char16_t);
  String result(text, std::find(text, text + units, u'\0'));
  GlobalUnlock(data);
  return result;
}

void TClipboard::SetAsText(const String& value) {
  TOpenScope scope(*this);
  // GHND zero-fills the block, so the unit after the copied text is already the terminating NUL.
  HGLOBAL block = GlobalAlloc(GHND, (value.size() + 1) * sizeof(char16_t));
  if (!block) throw EClipboardException("Text too large for the clipboard");
  if (auto* p = static_cast<char16_t*>(GlobalLock(block))) {
    std::memcpy(p, value.data(), value.size() * sizeof(char16_t));
    GlobalUnlock(block);
  }
  // The clipboard is emptied only after the block exists, so a failed allocation leaves the old
  // contents in place.
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, block)) {
    GlobalFree(block);
    throw EClipboardException("Cannot set clipboard data");
  }
}

void TClipboard::SetTextBuf(const char16_t* buffer) {
  SetAsText(buffer ? String(buffer) : String());
}

int TClipboard::GetTextBuf(char16_t* buffer, int bufSize) {
  if (!buffer || bufSize <= 0) return 0;
  const String text = AsText();
  // With bufSize 4 and the text "hello", three units are copied and the NUL lands at index 3.
  const size_t n = std::min(text.size(), size_t(bufSize - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = u'\0';
  return int(n);
}

TClipboard* Clipboard() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TClipboard>();
  return instance.get();
}

TClipboard* SetClipboard(TClipboard* value) {
  // The instance is released before reset, so the previous object is handed back rather than
  // deleted.
  TClipboard* previous = Instance().release();
  Instance().reset(value);
  return previous;
}

}  // namespace qx
