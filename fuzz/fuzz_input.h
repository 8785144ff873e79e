// Readers of fixed values from a fuzz input, front to back: what runs out
// reads as 0, so any input, however short, gives a full set of values.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace qz::fuzz {

// The next value of the input; 0 (and the input used up) when fewer bytes
// than it needs are left.
template <class T>
T read(const std::uint8_t*& p, const std::uint8_t* end) {
  T v{};
  if (static_cast<std::size_t>(end - p) >= sizeof v) {
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
  } else {
    p = end;
  }
  return v;
}

// The next n words of the input (0 once it is used up).
inline std::vector<std::int32_t> read_words(const std::uint8_t*& p, const std::uint8_t* end, std::size_t n) {
  std::vector<std::int32_t> w(n);
  for (auto& x : w) x = read<std::int32_t>(p, end);
  return w;
}

}  // namespace qz::fuzz
