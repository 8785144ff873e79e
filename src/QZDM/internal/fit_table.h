// The process-wide limits-and-fits table: two sub-tables (hole classes,
// then shaft classes), each mapping a nominal size range and a class name to
// an upper and a lower deviation text, filled from the installation's table
// file by C_read_table; and the validation of the texts that file holds.
//
// Workload: one read per run of the host program (a file of a few hundred
// lines); look-ups by the fits command, a few per dimension.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qz::dm::fits {

inline constexpr int kClasses = 50;  // classes of a sub-table
inline constexpr int kSizes = 50;    // size bounds (ranges) of a sub-table
inline constexpr int kTextBytes = 13;   // a deviation text and its zero byte
inline constexpr int kNameBytes = 5;    // a class name (4 characters) and its zero byte
inline constexpr int kBoundBytes = 11;  // a size bound (10 characters) and its zero byte
inline constexpr int kValueChars = 10;  // characters kept of a value (quotes not counted)

// One cell: the deviations of a class for one size range; an empty text is
// "no value".
struct Cell {
  std::array<char, kTextBytes> upper{};  // upper deviation, zero-terminated
  std::array<char, kTextBytes> lower{};  // lower deviation, zero-terminated
};

// One sub-table (65,800 bytes, as the file layout of the table describes).
struct SubTable {
  std::array<std::array<Cell, kSizes>, kClasses> cells{};      // [class][range]
  std::array<std::array<char, kNameBytes>, kClasses> names{};  // class names
  std::array<std::array<char, kBoundBytes>, kSizes> bounds{};  // upper limit of range k
};
static_assert(sizeof(SubTable) == 65800);

// The whole table: hole sub-table first, then the shaft sub-table.
struct Table {
  std::array<SubTable, 2> sub{};
  std::array<std::int32_t, 2> dim_cnt{};  // size bounds of each sub-table
  std::array<std::int32_t, 2> tol_cnt{};  // index of the last class (-1: none)
};

// The one table of the process.
Table& table();

}  // namespace qz::dm::fits

extern "C" {
// Clears the table and reads the file whose path is QZFILE bytes 1234-1283.
// Result: 0 both sub-tables have at least one size bound and one class; 1
// the file was read but a sub-table lacks sizes or classes (also a file of
// one block); 2 the file cannot be opened. Damaged lines are skipped or
// their values stored empty; nothing is read past the line buffer or
// written past a field.
int C_read_table(void);
// Validates a text of the table file: kind 1 a key (a letter, then letters
// and digits), 2 a size bound (digits and "."), 3 a deviation (digits,
// "+", "-", "&", ".", the double quote and the blank). Result 0 valid
// (also an empty text), 1 invalid, an unknown kind or a null text.
int C_check_string(int kind, const char* text);
}
