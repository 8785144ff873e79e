// The Shift-JIS byte class table: bit 0x04 first byte of a double-byte
// character, 0x08 second byte, 0x01 half-width katakana letter, 0x02
// half-width punctuation.
#pragma once

#include <array>
#include <cstdint>

namespace qz::nls {

inline constexpr std::array<std::uint8_t, 256> kSjisClass = [] {
  std::array<std::uint8_t, 256> c{};
  for (int b = 0x40; b <= 0x7E; ++b) c[b] = 8;
  c[0x80] = 8;
  c[0xA0] = 8;
  for (int b = 0xA1; b <= 0xA5; ++b) c[b] = 10;
  for (int b = 0xA6; b <= 0xDF; ++b) c[b] = 9;
  for (int b = 0x81; b <= 0x9F; ++b) c[b] = 12;
  for (int b = 0xE0; b <= 0xFC; ++b) c[b] = 12;
  return c;
}();

inline constexpr std::uint8_t kFirstByte = 0x04;
inline constexpr std::uint8_t kSecondByte = 0x08;

}  // namespace qz::nls
