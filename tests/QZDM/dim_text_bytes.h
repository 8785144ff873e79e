// Helpers of the dimension text tests: a readable form of a text that holds
// control bytes (so that a failed comparison shows which byte differs), and
// the writer of a 16-byte text field of the dimension settings.
//
// Workload: a few calls per case; texts of a few dozen bytes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "qzincl_dim.h"

namespace qz::test {

// `s` with every byte outside printable ASCII written as <XX> (two hex digits).
inline std::string hex(const std::string& s) {
  std::string out;
  char b[8];
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(b, sizeof b, "<%02X>", c);
      out += b;
    }
  }
  return out;
}

// Writes `s` into the 16-byte DMDTA field at `byte`, padded with blanks;
// what passes 16 bytes is cut off.
inline void put_field16(std::size_t byte, const std::string& s) {
  auto f = DMDTA.bytes(byte, 16);
  std::memset(f.data(), ' ', 16);
  std::memcpy(f.data(), s.data(), std::min<std::size_t>(s.size(), 16));
}

}  // namespace qz::test
