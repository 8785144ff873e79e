// The words of the 86-word model-information record (DwmModelInfo of
// qztypes.h) that the window services read and write, and typed access to
// the doubles held in it (memcpy, never a cast pointer):
//   word 70 model number, 74 page number (0 the main page), 75 expose value
//   (the window's number), 76 draw argument, words 78-85 the window centre
//   x, centre y, rotation (radians) and scale as doubles.
//
// Workload: a few reads and writes per window change.
#pragma once

#include <cstddef>
#include <cstring>

#include "qztypes.h"

namespace qz::dwm {

inline constexpr std::size_t kModelWord = 70;
inline constexpr std::size_t kPageWord = 74;
inline constexpr std::size_t kExposeWord = 75;
inline constexpr std::size_t kDrawWord = 76;
inline constexpr std::size_t kCentreXWord = 78;
inline constexpr std::size_t kCentreYWord = 80;
inline constexpr std::size_t kRotationWord = 82;
inline constexpr std::size_t kScaleWord = 84;
static_assert(kScaleWord + 2 <= sizeof(DwmModelInfo::w) / sizeof(DwmModelInfo::w[0]));

// The double at words `word` and `word` + 1.
inline double real(const DwmModelInfo& r, std::size_t word) {
  double v;
  std::memcpy(&v, &r.w[word], sizeof v);
  return v;
}
inline void set_real(DwmModelInfo& r, std::size_t word, double v) { std::memcpy(&r.w[word], &v, sizeof v); }

}  // namespace qz::dwm
