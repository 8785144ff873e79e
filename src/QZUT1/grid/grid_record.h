// The grid record and its broken-out header, shared by the grid services.
//
// GridRecord, the 90-word payload of the grid element: halfword 0 is 0,
// halfword 1 the number of x pitches + 10, halfword 2 the snap switch,
// halfword 3 a passed-through flag (halfword 2i is the low half of payload
// word i, 2i + 1 its high half); words 2-5 four passed-through integers;
// words 6-9 the origin (two doubles); words 10-89 forty pitch doubles: the
// x pitches, the y pitches right after them, 0.0 in the rest.
//
// GridHeader (nine int32): 0, snap switch, flag, x count, y count, the four
// passed-through integers.
//
// Workload: one record per call.
#pragma once

#include <array>
#include <cstdint>

namespace qz::grid {

inline constexpr int kRecordWords = 90;
inline constexpr int kPitchWords = 10;    // first pitch word
inline constexpr int kMaxPitches = 40;    // in the whole record
inline constexpr int kMaxPerAxis = 20;    // in each direction
inline constexpr int kCountBias = 10;     // halfword 1 = x count + 10
inline constexpr std::int32_t kFarSteps = 100000000;  // "too far to snap"

using Record = std::array<std::int32_t, kRecordWords>;

// True when a pitch list is usable: 1 to 20 pitches, each positive and finite.
bool pitches_usable(const double* pitches, int count);

}  // namespace qz::grid
