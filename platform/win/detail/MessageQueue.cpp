// The message queue (see MessageQueue.h).
#include "platform/win/detail/MessageQueue.h"

namespace qx::detail {

TBackendEvent TMessageQueue::TakeRawInput() {
  TBackendEvent e = std::move(FRawInput.front());
  FRawInput.pop_front();
  return e;
}

}  // namespace qx::detail
