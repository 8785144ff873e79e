// Size and adjustment data of the geometric tolerance symbols, and the cell
// test shared by the symbol functions.
//
// The values are this library's own layout data: for each symbol number 1 to
// 29 a pair of scale values (width and height of the symbol relative to a
// character cell) and a pair of adjustment values (offsets in units of 1/26
// of the cell). Entry 0 is never read.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace qz::nls::geotol {

inline constexpr int kFirstSymbol = 1;
inline constexpr int kLastSymbol = 29;
inline constexpr std::uint8_t kSymbolLead = 2;  // first byte of a symbol cell

// Fixed modification factors of every symbol.
inline constexpr double kFirstFactor = 0.007288425419785272;
inline constexpr double kSecondFactor = 253.0 / 26.0;
// First adjustment value of a symbol inside a double-byte text.
inline constexpr double kKanjiAdjust = 26.0;

constexpr bool valid_symbol(int s) { return s >= kFirstSymbol && s <= kLastSymbol; }

// Scale pairs: symbols 1 to 14 are the characteristic symbols (straightness,
// flatness, ..., total run-out), 15 to 29 the modifiers and frame parts.
inline constexpr std::array<double, 30> kScaleFirst = {
    0.0,  1.0,  1.0,  1.0,  1.0,  1.2,  1.2,  1.0,  1.0,  1.0,  1.0,  1.0,  1.2,  1.0,  1.2,
    0.8,  0.8,  0.8,  0.8,  0.6,  0.6,  1.0,  1.0,  1.4,  1.4,  0.5,  0.5,  1.0,  1.6,  1.6};
inline constexpr std::array<double, 30> kScaleSecond = {
    0.0,  0.2,  0.6,  1.0,  1.0,  0.6,  0.8,  1.0,  1.2,  1.0,  0.9,  1.0,  1.0,  1.0,  1.0,
    0.8,  0.8,  0.8,  0.8,  1.0,  1.0,  1.2,  1.2,  1.0,  1.0,  1.3,  1.3,  1.0,  1.0,  1.1};
inline constexpr std::array<std::int32_t, 30> kAdjustFirst = {
    0,  0,  0,  0,  0,  2,  2,  0,  0,  0,  0,  0,  2,  0,  2,
    -2, -2, -2, -2, -4, -4, 0,  0,  4,  4,  -6, -6, 0,  6,  6};
inline constexpr std::array<std::int32_t, 30> kAdjustSecond = {
    0,  10, 5,  0,  0,  5,  3,  0,  -3, 0,  1,  0,  0,  0,  0,
    3,  3,  3,  3,  0,  0,  -3, -3, 0,  0,  -4, -4, 0,  0,  -1};

// Symbol number of a cell whose first byte is `lead` and second `number`
// when the lead byte marks a symbol, else 0.
constexpr int symbol_of(std::uint8_t lead, std::uint8_t number) { return lead == kSymbolLead ? number : 0; }

// The cell at byte i of a text, copied into aligned bytes.
inline std::array<std::uint8_t, 2> cell_at(const char* text, int i) {
  std::array<std::uint8_t, 2> c{};
  std::memcpy(c.data(), text + i, 2);
  return c;
}

}  // namespace qz::nls::geotol
