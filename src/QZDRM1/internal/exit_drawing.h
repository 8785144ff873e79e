// The text fields of the drawing record handed to the user exits
// (UserExitDrawing), read by the exit runner and by the drawing information
// output file (not exported).
//
// Workload: a few fields per exit run or output file.
#pragma once

#include <cstddef>
#include <string>

namespace qz::drm {

// A field of the drawing record up to its zero byte (at most its size).
template <std::size_t N>
std::string record_field(const char (&f)[N]) {
  std::size_t n = 0;
  while (n < N && f[n] != '\0') ++n;
  return std::string(f, n);
}

}  // namespace qz::drm
