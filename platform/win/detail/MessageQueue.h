// The thread's message queue: posted messages, the quit request, the raw input
// a back end delivered, the input messages made from it, and the last message
// retrieved.
#pragma once

#include <deque>

#include "platform/win/Backend.h"
#include "platform/win/WinUser.h"

namespace qx::detail {

// Invariants:
// - Posted and input messages leave in the order they came; only PostFirst (the
//   character TranslateMessage makes from a key) jumps ahead of posted messages.
// - Raw events stay raw until retrieval reaches them and are turned into input
//   messages one at a time, so routing sees the capture and focus of that moment.
// - A quit request is a flag and a code, not a message: a second request replaces
//   the first, and retrieval answers it after the posted messages.
// - A message whose window has gone is dropped when a search reaches it.
class TMessageQueue {
 public:
  void Post(const MSG& msg) { FPosted.push_back(msg); }
  void PostFirst(const MSG& msg) { FPosted.push_front(msg); }
  void PostInput(const MSG& msg) { FInput.push_back(msg); }

  // Finds the first message that wanted(msg) accepts, dropping every message on the
  // way for which gone(msg) is true. With remove the message leaves the queue.
  template <class TGone, class TWanted>
  bool TakePosted(MSG* out, bool remove, TGone gone, TWanted wanted) {
    return Take(FPosted, out, remove, gone, wanted);
  }
  template <class TGone, class TWanted>
  bool TakeInput(MSG* out, bool remove, TGone gone, TWanted wanted) {
    return Take(FInput, out, remove, gone, wanted);
  }

  void AddRawInput(TBackendEvent event) { FRawInput.push_back(std::move(event)); }
  void AddRawInputFirst(TBackendEvent event) { FRawInput.push_front(std::move(event)); }
  bool HasRawInput() const { return !FRawInput.empty(); }
  // The oldest raw event; only when HasRawInput().
  TBackendEvent TakeRawInput();

  void PostQuit(int code) {
    FQuitPosted = true;
    FQuitCode = code;
  }
  bool QuitPending() const { return FQuitPosted; }
  int QuitCode() const { return FQuitCode; }
  void ClearQuit() { FQuitPosted = false; }

  const MSG& Last() const { return FLast; }
  void SetLast(const MSG& msg) { FLast = msg; }

 private:
  template <class TGone, class TWanted>
  static bool Take(std::deque<MSG>& queue, MSG* out, bool remove, TGone& gone, TWanted& wanted) {
    for (auto it = queue.begin(); it != queue.end();) {
      if (gone(*it)) {
        it = queue.erase(it);
        continue;
      }
      if (wanted(*it)) {
        *out = *it;
        if (remove) queue.erase(it);
        return true;
      }
      ++it;
    }
    return false;
  }

  std::deque<MSG> FPosted;
  std::deque<TBackendEvent> FRawInput;
  std::deque<MSG> FInput;
  bool FQuitPosted = false;
  int FQuitCode = 0;
  MSG FLast;
};

}  // namespace qx::detail
