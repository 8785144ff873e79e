// The point list of a multi-point element: real 0 the point count N, then N
// points of two reals; the data record is 4N + 4 words long when it holds
// nothing else. Shared by the point-list compaction and the last-point drop.
#pragma once

#include <cstdint>
#include <optional>

#include "qztypes.h"

namespace qz::vmi2 {

// Most points a point list may hold: the compaction's work lists hold 801
// reals (400 points and the count).
inline constexpr std::int64_t kMaxListPoints = 400;

struct PointList {
  std::int64_t record;  // data index of the record (its length word)
  std::int64_t length;  // record length word
  std::int64_t count;   // N, the point count of real 0
};

// The point list of the element in the current model, when real 0 is a whole
// number from 0 to max_points whose points fit in the record; else nothing.
std::optional<PointList> read_point_list(const ElementPointer* e, std::int64_t max_points);

// Shortens the record to hold `kept` points: length word 4·kept + 4, and the
// words freed behind it become a free record (length, owner 0). Words are
// stored with the data grow step; a failed step skips that word and raises
// the memory-full flag.
void shorten_point_list(const PointList& list, std::int64_t kept);

}  // namespace qz::vmi2
