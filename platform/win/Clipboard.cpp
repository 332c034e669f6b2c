/*
 * Emulates global memory as a table of zeroed byte vectors keyed by handle id, and the text
 * clipboard on top of the back end's clipboard string. SetClipboardData decodes a block into a
 * String, passes it to the back end and frees the block. GetClipboardData encodes the back end's
 * text into a new block and records it in Handed; CloseClipboard and EmptyClipboard free those
 * blocks. Empty, Set and Get need OpenClipboard first; the direct string helpers skip it but
 * refuse while the clipboard is open.
 */
#include "platform/win/Clipboard.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace qx {

namespace {

struct TBlock {
  std::vector<std::byte> Bytes;
  int Locks = 0;
};

struct TGlobalTable {
  std::unordered_map<uintptr_t, TBlock> Blocks;
  // Next only grows, so a freed handle's id is never handed out again.
  uintptr_t Next = 0x6A0000;
};

TGlobalTable& Globals() {
  static TGlobalTable table;
  return table;
}

// Unknown or freed handles give nullptr, which every global-memory call turns into a failure
// result.
TBlock* FindBlock(HGLOBAL memory) {
  auto& blocks = Globals().Blocks;
  auto it = blocks.find(IdFromHandle(memory));
  return it == blocks.end() ? nullptr : &it->second;
}

// Bytes above which an allocation is refused instead of exhausting memory.
constexpr size_t kMaxBlock = size_t(1) << 30;

struct TClipboardState {
  bool Open = false;
  HWND Opener = nullptr;
  HWND Owner = nullptr;
  std::vector<HGLOBAL> Handed;  // blocks given out by GetClipboardData
};

TClipboardState& State() {
  static TClipboardState state;
  return state;
}

void FreeHanded() {
  for (HGLOBAL h : State().Handed) GlobalFree(h);
  State().Handed.clear();
}

// The back end's clipboard (the window system starts on first use).
bool BackendGet(String& text) {
  return detail::Backend().GetClipboardText(text);
}

void BackendSet(const String& text) { detail::Backend().SetClipboardText(text); }

// Copies the bytes into a new block; returns nullptr when GlobalAlloc refuses the size.
HGLOBAL BlockOf(const void* data, size_t bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (h && bytes) std::memcpy(GlobalLock(h), data, bytes);
  if (h) GlobalUnlock(h);
  return h;
}

}  // namespace

// The flags are not read, so every block is movable and zeroed.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  if (bytes > kMaxBlock) return nullptr;
  TGlobalTable& t = Globals();
  const uintptr_t id = t.Next;
  t.Next += 4;
  TBlock block;
  block.Bytes.assign(bytes, std::byte{0});  // always zeroed: no stale heap bytes reach a reader
  t.Blocks.emplace(id, std::move(block));
  return HandleFromId<HGLOBAL>(id);
}

void* GlobalLock(HGLOBAL memory) {
  TBlock* b = FindBlock(memory);
  if (!b) return nullptr;
  ++b->Locks;
  // A zero-sized block still has an address.
  if (b->Bytes.empty()) b->Bytes.reserve(1);
  return b->Bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  TBlock* b = FindBlock(memory);
  if (!b || b->Locks == 0) return FALSE;
  // TRUE while other locks remain, FALSE when the count reaches zero or the block was not locked.
  return --b->Locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL memory) {
  TBlock* b = FindBlock(memory);
  return b ? b->Bytes.size() : 0;
}

// Frees whatever the lock count; nullptr when the handle was found, the handle itself when not.
HGLOBAL GlobalFree(HGLOBAL memory) { return Globals().Blocks.erase(IdFromHandle(memory)) ? nullptr : memory; }

BOOL OpenClipboard(HWND owner) {
  TClipboardState& s = State();
  // Opening again by the same opener succeeds; any other window fails until CloseClipboard.
  if (s.Open) return s.Opener == owner ? TRUE : FALSE;
  if (owner && !IsWindow(owner)) return FALSE;
  s.Open = true;
  s.Opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  TClipboardState& s = State();
  if (!s.Open) return FALSE;
  s.Open = false;
  s.Opener = nullptr;
  FreeHanded();
  return TRUE;
}

BOOL EmptyClipboard() {
  TClipboardState& s = State();
  if (!s.Open) return FALSE;
  FreeHanded();
  // The back end gets an empty string, which every reader here treats as no text.
  BackendSet(String());
  s.Owner = s.Opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  TClipboardState& s = State();
  HGLOBAL block = static_cast<HGLOBAL>(data);
  TBlock* b = FindBlock(block);
  // On failure the block is not freed, so it stays the caller's.
  if (!s.Open || !b || (format != CF_UNICODETEXT && format != CF_TEXT)) return nullptr;
  String text;
  if (format == CF_UNICODETEXT) {
    // The block is read as UTF-16 units and an odd last byte is dropped: 7 bytes give 3 units,
    // then the text is cut at its first NUL.
    const size_t units = b->Bytes.size() / 2;
    text.resize(units);
    if (units) std::memcpy(text.data(), b->Bytes.data(), units * 2);
    if (size_t nul = text.find(u'\0'); nul != String::npos) text.resize(nul);
  } else {
    std::string narrow(reinterpret_cast<const char*>(b->Bytes.data()), b->Bytes.size());
    if (size_t nul = narrow.find('\0'); nul != std::string::npos) narrow.resize(nul);
    text = FromUtf8(narrow);
  }
  BackendSet(text);
  GlobalFree(block);  // the clipboard owns the data now
  return data;
}

HANDLE GetClipboardData(UINT format) {
  TClipboardState& s = State();
  String text;
  // Empty back-end text counts as no data.
  if (!s.Open || (format != CF_UNICODETEXT && format != CF_TEXT) || !BackendGet(text) || text.empty())
    return nullptr;
  HGLOBAL h = nullptr;
  if (format == CF_UNICODETEXT) {
    // The size counts the terminator: "ab" gives 3 units, 6 bytes.
    h = BlockOf(text.c_str(), (text.size() + 1) * 2);
  } else {
    const std::string narrow = ToUtf8(text);
    h = BlockOf(narrow.c_str(), narrow.size() + 1);
  }
  if (h) s.Handed.push_back(h);
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_UNICODETEXT && format != CF_TEXT) return FALSE;
  String text;
  return BackendGet(text) && !text.empty() ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  HWND owner = State().Owner;
  return owner && IsWindow(owner) ? owner : nullptr;
}

HWND GetOpenClipboardWindow() { return State().Open ? State().Opener : nullptr; }

// Owner goes to nullptr because no window set this text.
bool SetClipboardString(const String& text) {
  if (State().Open) return false;  // someone is in the middle of an update
  BackendSet(text);
  State().Owner = nullptr;
  return true;
}

// The string is cleared first, so a failed read leaves it empty.
bool GetClipboardString(String& text) {
  text.clear();
  return BackendGet(text) && !text.empty();
}

}  // namespace qx
