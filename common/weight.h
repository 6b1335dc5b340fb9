// The weight word: a weight in ounces, 16 to the pound; pounds in bits 4-15, ounces in bits 0-3.
#pragma once

#include <cstdint>

namespace mirelund {

constexpr unsigned WeightPounds(std::uint16_t weight) { return weight >> 4; }
constexpr unsigned WeightOunces(std::uint16_t weight) { return weight & 15u; }
constexpr std::uint16_t MakeWeight(unsigned pounds, unsigned ounces) {
  return static_cast<std::uint16_t>(pounds * 16 + ounces);
}

}  // namespace mirelund
