// The built-in ASCII stroke table, built once from a readable form.
#include <cctype>
#include <string_view>

#include "QZNLS/nls/font_data.h"

namespace qz::nls::fonts {
namespace {

// Each glyph as points "xy" in hexadecimal digits, on a grid 0 to 15
// (x right, y up, base line 2, cap height 14).
constexpr std::string_view kGlyphs[73] = {
    "72 73 75 7E",                         // !
    "5E 5B 9B 9E",                         // "
    "42 4E 4A CA CE C2 C6 36 D6",          // #
    "D4 B2 52 34 36 58 A8 CA CC AE 5E 3C 7C 7F 71",  // $
    "3E 3C 5C 5E 3E D2 B2 B4 D4 D2",       // %
    "D2 38 3C 5E 8E AC A9 34 52 92 D6",    // &
    "7E 7B",                               // '
    "9F 6C 55 62 91",                      // (
    "5F 8C 95 82 51",                      // )
    "76 7E 7A 3C B8 7A 38 BC",             // *
    "38 C8 88 8C 84",                      // +
    "82 80 60",                            // ,
    "38 C8",                               // -
    "72 73",                               // .
    "32 CE",                               // /
    "52 34 3C 5E AE CC C4 A2 52",          // 0
    "5C 7E 72 52 92",                      // 1
    "3C 5E AE CC CA 32 D2",                // 2
    "3C 5E AE CC CA A8 68 A8 C6 C4 A2 52 34",  // 3
    "A2 AE 36 D6",                         // 4
    "CE 3E 39 A9 C7 C4 A2 32",             // 5
    "CC AE 5E 3C 34 52 A2 C4 C7 A9 39",    // 6
    "3E CE 62",                            // 7
    "58 3A 3C 5E AE CC CA A8 58 36 34 52 A2 C4 C6 A8",  // 8
    "C9 59 3B 3C 5E AE CC C4 A2 32",       // 9
    "76 77 73 72",                         // :
    "76 77 73 80 60",                      // ;
    "CC 38 C4",                            // <
    "3A CA C6 36",                         // =
    "3C C8 34",                            // >
    "3C 5E AE CC CA 77 75 72",             // ?
    "B6 96 78 7A 9B BB B6 D8 DC BE 5E 3C 34 52 C2",  // @
    "32 7E C2 A7 47",                      // A
    "32 3E AE CC CA A8 38 A8 C6 C4 A2 32", // B
    "CC AE 5E 3C 34 52 A2 C4",             // C
    "32 3E 9E CB C5 92 32",                // D
    "CE 3E 38 98 38 32 C2",                // E
    "CE 3E 38 98 38 32",                   // F
    "CC AE 5E 3C 34 52 A2 C4 C7 97",       // G
    "3E 32 38 C8 CE C2",                   // H
    "5E 9E 7E 72 52 92",                   // I
    "AE AE A4 82 52 34",                   // J
    "3E 32 37 CE 69 C2",                   // K
    "3E 32 C2",                            // L
    "32 3E 78 CE C2",                      // M
    "32 3E C2 CE",                         // N
    "52 34 3C 5E AE CC C4 A2 52",          // O
    "32 3E AE CC CA A8 38",                // P
    "52 34 3C 5E AE CC C4 A2 52 95 D1",    // Q
    "32 3E AE CC CA A8 38 88 C2",          // R
    "CC AE 5E 3C 3A 58 A8 C6 C4 A2 52 34", // S
    "3E CE 7E 72",                         // T
    "3E 34 52 A2 C4 CE",                   // U
    "3E 72 CE",                            // V
    "3E 52 78 A2 CE",                      // W
    "3E C2 78 CE 32",                      // X
    "3E 78 CE 78 72",                      // Y
    "3E CE 32 C2",                         // Z
    "9F 6F 61 91",                         // [
    "3E C2",                               // backslash
    "5F 8F 81 51",                         // ]
    "5B 7E 9B",                            // ^
    "30 D0",                               // _
    "6E 8B",                               // `
    "49 5A AA B9 B2 B6 55 44 43 52 A2 B4", // a
    "3E 32 A2 C4 C7 A9 39",                // b
    "C8 A9 59 38 34 52 A2 C4",             // c
    "CE C2 52 34 37 59 C9",                // d
    "36 C6 C8 A9 59 38 34 52 A2 C3",       // e
    "CD AE 8E 6C 62 69 39 99",             // f
    "C9 C0 A0 50 31 52 A2 C4 C7 A9 59 37 34 52", // g
    "3E 32 37 59 A9 C7 C2",                // h
    "72 79 7B 7C"};                        // i

// Takes only 0 to 9 and capital A to F: 'E' gives 14, but a small 'a' would give 42 and spill out
// of its four bits. Spaces must be filtered out before the call.
constexpr int hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Parses each string of kGlyphs into one record, keeping the order, so the entry for a character
// is its code less 33: 'A' (65) is entry 32. A new glyph must go in at its code's place, and the
// array sizes must grow with it.
std::array<AsciiGlyph, 73> build() {
  // The braces zero every byte, so the tail behind a short glyph's points is 0 and not left
  // undefined.
  std::array<AsciiGlyph, 73> table{};
  for (std::size_t g = 0; g < table.size(); ++g) {
    const std::string_view text = kGlyphs[g];
    int n = 0;
    // Testing i + 1 keeps the second digit inside the string. The limit of 22 fills bytes 1 to 22
    // of the 23-byte record; further points would be dropped silently.
    for (std::size_t i = 0; i + 1 < text.size() && n < 22; ++i) {
      // A blank in either place moves on by one character only, so extra spaces between points do
      // no harm.
      if (text[i] == ' ' || text[i + 1] == ' ') continue;
      // Slot 0 is kept for the count, hence 1 + n. "7E" becomes 7 << 4 | 14 = 0x7E, which is x 7
      // and y 14, the cap height.
      table[g][static_cast<std::size_t>(1 + n)] = static_cast<std::uint8_t>(hex(text[i]) << 4 | hex(text[i + 1]));
      ++n;
      // Together with the loop's own step this passes both digits; without it the second digit
      // would be read again as the start of a point.
      ++i;
    }
    // Readers need this count, because a zero byte is also a valid point (0, 0) and cannot mark
    // the end. "72 73 75 7E" gives 4.
    table[g][0] = static_cast<std::uint8_t>(n);
  }
  return table;
}

}  // namespace

const std::array<AsciiGlyph, 73>& ascii_table() {
  // The first call builds the table and later calls return the same one. C++ guards this
  // initialisation against concurrent first calls, and the reference stays valid until the program
  // ends, so callers need no copy.
  static const std::array<AsciiGlyph, 73> table = build();
  return table;
}

}  // namespace qz::nls::fonts
