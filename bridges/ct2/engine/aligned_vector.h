#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace pelko::ct2 {

// Storage the products stream through, aligned to 64 bytes so that no vector load straddles two
// cache lines. Weights of a few megabytes and more lie in whole 2 MiB pages where the system
// gives them: a product streams through all of its weight, and with small pages nearly every
// page it reads would miss the address cache.
template <typename T>
struct AlignedAllocator {
  using value_type = T;
  static constexpr size_t kLine = 64;
  static constexpr size_t kHugePage = size_t{2} << 20;

  AlignedAllocator() = default;
  template <typename U>
  AlignedAllocator(const AlignedAllocator<U>&) {}

  T* allocate(size_t count) {
    const size_t bytes = count * sizeof(T);
    const size_t align = bytes >= kHugePage ? kHugePage : kLine;
    const size_t size = (bytes + align - 1) / align * align;
    void* memory = std::aligned_alloc(align, size == 0 ? kLine : size);
    if (memory == nullptr) throw std::bad_alloc();
    // Only advice: without it the memory stays in small pages.
    if (align == kHugePage) madvise(memory, size, MADV_HUGEPAGE);
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t) { std::free(memory); }

  friend bool operator==(const AlignedAllocator&, const AlignedAllocator&) { return true; }
};

template <typename T>
using AlignedVector = std::vector<T, AlignedAllocator<T>>;

}  // namespace pelko::ct2
