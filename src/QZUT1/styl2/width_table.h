// The width table of the current model as the line-width services read it:
// entries of three words (use count, width as a double), at most 239.
//
// Workload: one table read per call, 717 words at most.
#pragma once

#include <vector>

#include "qztypes.h"

namespace qz::styl2 {

inline constexpr int kMaxEntries = 239;
inline constexpr int kEntryWords = 3;
inline constexpr int kUserWidth = 100;
inline constexpr int kUserStyle = 200;
inline constexpr int kStyleItem = 5001;
inline constexpr int kWidthItem = 5002;

// Reads up to `limit` entries of the table. Result 0 (entries filled,
// *count the table's whole entry count); else the table query's status.
int read_table(int limit, ElementPointer& table, int& count, std::vector<WidthTableEntry>& entries);
// The 0-based position of the first entry within QZ_WIDTH_TOLERANCE of
// width, or -1.
int find_width(const std::vector<WidthTableEntry>& entries, double width);

}  // namespace qz::styl2
