#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace pelko::ct2 {

// Storage the products stream through, aligned to 64 bytes so that no vector load straddles two
// cache lines.
template <typename T>
struct AlignedAllocator {
  using value_type = T;
  static constexpr size_t kLine = 64;

  AlignedAllocator() = default;
  template <typename U>
  AlignedAllocator(const AlignedAllocator<U>&) {}

  T* allocate(size_t count) {
    const size_t size = (count * sizeof(T) + kLine - 1) / kLine * kLine;
    void* memory = std::aligned_alloc(kLine, size == 0 ? kLine : size);
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t) { std::free(memory); }

  friend bool operator==(const AlignedAllocator&, const AlignedAllocator&) { return true; }
};

template <typename T>
using AlignedVector = std::vector<T, AlignedAllocator<T>>;

}  // namespace pelko::ct2
