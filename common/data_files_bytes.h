// A byte buffer for whole large data files: its new bytes are left unset, so a read that fills
// the buffer does not clear it first. (A player file of 100,000 players is 7.8 MB.)
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace mirelund {

template <typename T>
struct UnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <typename U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}

  // A new element without a value: left as the memory holds it.
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

using LargeFileBytes = std::vector<std::uint8_t, UnclearedAllocator<std::uint8_t>>;

}  // namespace mirelund
