// Memory watch for the image fuzz targets: while a decode runs, the bytes it
// holds must stay within what the image limits allow (the largest image's
// pixels, the decoder's working memory and a little more). A reader that
// allocates what a hostile file merely claims aborts with the stack of that
// allocation, however little of the memory it then touches.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/gfx/CodecCommon.h"

namespace qx::fuzz {

inline bool gWatching = false;
inline size_t gLiveBytes = 0;
inline size_t gBudgetBytes = 0;

inline void OnMalloc(const volatile void*, size_t size) {
  if (!gWatching) return;
  gLiveBytes += size;
  if (gLiveBytes > gBudgetBytes) {
    gWatching = false;
    std::fprintf(stderr, "==image fuzz== a decode holds %zu bytes, more than its budget of %zu\n", gLiveBytes,
                 gBudgetBytes);
    __sanitizer_print_stack_trace();
    std::abort();
  }
}

inline void OnFree(const volatile void* p) {
  if (!gWatching || !p) return;
  const size_t size = __sanitizer_get_allocated_size(p);
  gLiveBytes -= size < gLiveBytes ? size : gLiveBytes;
}

// Call once from LLVMFuzzerInitialize, after the image limits are set.
inline void InstallMemoryBudget() {
  const TImageSizeLimits limits = ImageSizeLimits();
  gBudgetBytes = size_t(limits.MaxPixels) * 4 + size_t(detail::MaxDecoderWorkingMemory()) + (size_t(16) << 20);
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}

// Watches the allocations of one decode while it lives.
class MemoryWatch {
 public:
  MemoryWatch() {
    gLiveBytes = 0;
    gWatching = true;
  }
  ~MemoryWatch() { gWatching = false; }
  MemoryWatch(const MemoryWatch&) = delete;
  MemoryWatch& operator=(const MemoryWatch&) = delete;
};

}  // namespace qx::fuzz
