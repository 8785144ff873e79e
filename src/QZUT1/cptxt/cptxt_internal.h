// Shared helpers of the text services (module cptxt): the text-parameter
// blocks, the text element record, leader legs and the trimming of stored
// texts. Hidden in the library.
#pragma once

#include <array>
#include <cstdint>

#include "qztypes.h"

namespace qz::cptxt {

inline constexpr int kText = 1000;
inline constexpr int kNote = 3018;
inline constexpr int kLine = 2;
inline constexpr int kCircle = 3;
inline constexpr int kMarker = 2002;     // member of a subtype-3 note
inline constexpr int kVertical = 4;      // text subtype of vertical text
inline constexpr int kHeadWords = 16;    // words of a text record before its bytes
inline constexpr int kTextMax = 516;     // most text bytes a record holds
inline constexpr int kPaddingShift = 16; // padding count: byte 2 of record word 9

// A text record read whole (C_cptxt_gettxt's outputs).
struct TextRecord {
  double position[2] = {0.0, 0.0};
  TextParameters parameters{};
  int length = 0;                        // stored length, padding included
  std::array<char, kTextMax> bytes{};    // the stored bytes
  int subtype = 0;                       // the element's subtype
  int padding = 0;                       // padding count of a vertical text (record word 9, byte 2)
};

// Reads the text element into r. False when it is no readable text element
// (KANJI words 7 and 47 as C_cptxt_gettxt sets them).
bool read_text(const ElementPointer& text, TextRecord& r);

// Length of the stored text without its trailing blanks, as the break-up
// returns it: a vertical text loses its padding count, any other text its
// trailing blank cells (single blanks, 0x00 0x20 cells and two-byte blanks of
// the code set in KANJI word 7).
int trimmed_length(const TextRecord& r);

// Whether a text of code set `subtype` (KANJI word 8 or the element's
// subtype) comes back byte for byte through the common code in which
// drawings keep double-byte texts: every two-byte cell as the record holds
// it (a lone last byte completed by the code set's blank) must convert to
// the common code and back unchanged. Double-byte characters always do; a
// cell of single-byte characters does only where no common-code character
// has its code ("EA", 0x4541, is the ideograph for one), so such a text is
// refused. Single-byte code sets (below 10) and a language without tables
// always pass.
bool survives_common_code(int subtype, const char* text, int length);

// Stores a line from p to q with the header values (type 2, subtype, shown,
// line style, width 0, colour 0, end marks). Status 0; 5 when the points
// coincide (no line record); else the store's status (100 no room).
int store_line(const double* p, const double* q, int subtype, int line_style, int end1, ElementPointer& out);
// Rewrites the line record of a line element from p to q. Status 0, 5 when
// the points coincide.
int rewrite_line(const ElementPointer& line, const double* p, const double* q);
// Whether a line record from p to q can be made (the points do not
// coincide).
bool line_possible(const double* p, const double* q);
// Start and end point of a line element (false when its record is unreadable).
bool line_ends(const ElementPointer& line, double* start, double* end);

// Measuring mode of SSR_ssr_TextXY and the number of cells of a text.
double text_cells(int mode, const char* text, int length);

// Integer text angle of the direction from a to b, tenths of a degree in
// 0 to 3599.
int direction_tenths(const double* a, const double* b);

}  // namespace qz::cptxt
