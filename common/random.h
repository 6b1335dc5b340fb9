// The run's one pseudo-random generator: Below(n) gives a whole number 0..n-1, evenly spread.
#pragma once

#include <array>
#include <cstdint>

namespace mirelund {

class Random {
 public:
  explicit Random(std::uint64_t seed);
  virtual ~Random() = default;

  // 0..n-1, each with the same chance; n must be at least 1. Inline and without a virtual
  // call: the fish of a lake take some 3,500 draws a day, and a run has up to 20 lakes.
  unsigned Below(unsigned n) { return chosen_ ? Chosen(n) : Uniform(n); }

  // A seed from the time of day, as the game has always seeded its runs.
  static std::uint64_t SeedFromClock();

 protected:
  // A generator whose draws a subclass chooses (tests): every Below goes to Chosen.
  struct ChosenDraws {};
  Random(std::uint64_t seed, ChosenDraws) : Random(seed) { chosen_ = true; }
  virtual unsigned Chosen(unsigned n) { return Uniform(n); }

  // The generator's own draw.
  unsigned Uniform(unsigned n) {
    if (n <= 1) return 0;
    // A 32-bit draw times n: the high half is the value. Draws whose low half falls below
    // 2^32 mod n are thrown back, so that no value is favoured (Lemire's method).
    std::uint64_t product = (Next() >> 32) * n;
    if (static_cast<std::uint32_t>(product) < n) [[unlikely]] {
      const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
      while (static_cast<std::uint32_t>(product) < threshold) product = (Next() >> 32) * n;
    }
    return static_cast<unsigned>(product >> 32);
  }

 private:
  static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  // xoshiro256**: small, fast and of good quality; nothing outside the run depends on its
  // sequence.
  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  std::array<std::uint64_t, 4> state_{};
  bool chosen_ = false;
};

}  // namespace mirelund
