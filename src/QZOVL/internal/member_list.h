// Internal helpers of the member list window (pop window 85): the row table
// in FKOVY3 words 11 to 210, the texts of a member's nine columns and the
// colour of its row. Hidden; not part of the library's interface.
//
// Workload: loops over at most the 200 rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "QZOVL/internal/ovl_tables.h"

#pragma GCC visibility push(hidden)
namespace qz::ovl::list {

inline constexpr int kWindow = 85;  // the member list window
inline constexpr int kList = 1;     // its list object
inline constexpr int kRows = 200;   // rows 1 to 200
inline constexpr int kColumns = 9;  // number, name, state, show, plot, priority, colour, on/off, not allocated
inline constexpr std::size_t kCellBytes = 513;  // a cell of up to 512 characters and a zero byte

// Refresh bits: bit 0x1 << (c - 2) names column c (2 to 9).
inline constexpr int kColumns2To8 = 0x7f;
inline constexpr int kColumns2To9 = 0xff;
constexpr int column_of_bit(int bit) { return bit + 2; }

// A number in decimal.
std::string decimal(int value);
// FKOVY3 word 3: 0 every member slot, 1 the shown members.
int content_mode();
// The member shown in row r (1 to 200), 0 after the last row.
std::int32_t& row_member(int row);
// The row that shows member n, found by searching the table from row 1; 0
// when n has no row.
int row_of(int member);
// True when member n belongs in the list of content mode 1: shown and not
// a free slot.
bool shown_member(int member);
// The text of column c (1 to 9) of member n's row.
std::string cell_text(int member, int column);
// The colour of member n's row, a colour number 0 to 120 as the list takes
// it.
int row_colour(int member);
// Gives row r the colour of member n's row.
void set_row_colour(int row, int member);

}  // namespace qz::ovl::list
#pragma GCC visibility pop
