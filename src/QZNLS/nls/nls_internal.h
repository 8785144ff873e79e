// Internal helpers of the national language support library: the system
// language query, the code tables, the table conversion of byte strings and
// the text subtype classes. Hidden in the library.
#pragma once

#include <cstdint>

namespace qz::nls {

// Language numbers.
inline constexpr int kOther = 0;
inline constexpr int kJapanese = 1;
inline constexpr int kChinese = 2;
inline constexpr int kKorean = 3;

// The language value of the system services layer (SYS_code_xlang): 10, 20,
// 30 for code pages 932, 950, 949, 0 otherwise.
int system_language_value();
// Language number of a system language value: 10 and 11 give 1, 20 and 21
// give 2, 30 and 31 give 3, anything else 0.
constexpr int language_of_value(int v) {
  switch (v) {
    case 10: case 11: return kJapanese;
    case 20: case 21: return kChinese;
    case 30: case 31: return kKorean;
    default: return kOther;
  }
}

// The six code tables, each 65,536 entries indexed by first byte x 256 +
// second byte, the converted character with its first byte high.
enum class Table { kCcsSjis, kCcsBig5, kCcsKs, kSjisCcs, kBig5Ccs, kKsCcs };
const std::uint16_t* table(Table t);

// Converts `length` bytes cell by cell through `t`: cells at offsets 0, 2,
// 4 ... below the length. A lone last byte (odd length) has no partner
// inside the length; it is copied unchanged, so no byte beyond the length is
// read or written. Source and target may be the same buffer.
void convert_cells(const std::uint16_t* t, const unsigned char* source, unsigned char* target, int length);

// Exchanges the two bytes of every whole cell of `length` bytes; a lone last
// byte stays.
void swap_cells(unsigned char* bytes, std::int64_t length);

// The table of one conversion step with code c (-1 to -3 native to common,
// 1 to 3 common to native), or nullptr for any other code (a plain copy).
const std::uint16_t* step_table(int c);

// One pass over `length` bytes, cell by cell: the bytes of the cell
// exchanged when `swap_before`, then looked up in `t` unless it is nullptr,
// then exchanged when `swap_after`; the same bytes as swap_cells,
// convert_cells and swap_cells in turn. A lone last byte is copied
// unchanged. Source and target may be the same buffer.
void convert_cells_ordered(const std::uint16_t* t, bool swap_before, bool swap_after, const unsigned char* source,
                           unsigned char* target, std::int64_t length);

// Text subtypes of the dimension texts (held in whole two-byte cells).
constexpr bool is_dimension_text(int s) { return s == 11 || s == 13 || s == 15; }
// Common-code subtypes.
constexpr bool is_common_subtype(int s) { return s == 12 || s == 13 || s == 22; }

}  // namespace qz::nls
