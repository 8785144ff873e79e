// Change of a dimension's text: rejoin its pieces after its parts changed,
// recompose its value texts with other decimal places, or mark and unmark
// the dimension as out of scale; afterwards the dimension is stretched to
// the new text width (or, for sets that keep their text clear by trimming,
// trimmed again).
//
// Workload: one call per text edit of one dimension; a split, a join and a
// handful of element writes.
#include <array>
#include <cstring>
#include <cstdint>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/text_join.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kRefused = 9;
constexpr int kTooLong = 500;
// Longest text that a recomposed value may make (twice the value plus the
// prefix in front of it).
constexpr int kRecomposedRoom = 512;
// The value an unmarked zero is given, so that the sign can carry the mark.
constexpr double kMarkedZero = 1e-10;
// The decimals code that keeps the dual value text as it is.
constexpr int kKeepDual = 99;

// Decimals of the dual value: plain decimal counts above 8 are taken as 8;
// the fraction codes (-1 to -10000) and the stacked-fraction codes (102 to
// 10100) are kept, as the decimals key-in admits them for dual values.
int dual_decimals(int code) { return (code > 8 && code < 102) ? 8 : code; }

// True when the value piece at (len_word, byte) holds its two frame bytes
// and nothing between them: the user keyed a text in the value's place
// (the edit menu's key-in), and a recomposed number would undo it.
bool keyed_in_place(std::size_t len_word, std::size_t byte) {
  if (DMTXT.word(len_word) != 2) return false;
  const auto frame = DMTXT.bytes(byte, 2);
  return frame[0] == 255 && frame[1] == 255;
}

bool has_text(const ElementPointer& text) { return text.index != 0 && live(text); }

double half_extent(const ElementPointer& text) {
  double half = 0.0;
  if (has_text(text)) C_fkdm2_dmtlen(&text, &half);
  return half;
}

// Joins the pieces of DMTXT back into the text, off the screen. 0, or the
// status of a refused write (the text then as it was).
int rejoin(const ElementPointer& text) {
  if (!has_text(text)) return 0;
  C_fkdm2_dmssr1(&text);
  const int status = join_text(&text);
  C_fkdm2_dmssr0(&text);
  return status;
}

// Fits the dimension to its changed text: stretched by the change of the
// half extent, or for type 3016 and subtype 12 trimmed clear of it again.
void refit(const ElementPointer* set, int type, int subtype, const ElementPointer& text, double h0) {
  if (type != 3016 && subtype != 12) {
    double delta = half_extent(text) - h0;
    C_fkdm1_dmdlta(set, &delta);
    return;
  }
  C_fkdm2_dmssr1(set);
  int cleared = 0;
  C_fkdm2_isoans(set, &cleared);
  C_fkdm2_dmssr0(set);
}

// Recomposes the value texts (mode 3). Status 0, 9 or 500.
int recompose(const ElementPointer* set, int type, int subtype, const ElementPointer& text, double h0, int first,
              int second) {
  double v = 0.0;
  C_fkdm1_dminfo(4, set, &v);
  if (v < 0.0) return kRefused;
  if (has_text(text)) C_fkdm1_dmbrkt(1, &text);
  std::array<char, txt::kPrimaryBytes> piece{};
  int length = 0;
  // A value the user replaced by a keyed text keeps its empty frame: the
  // keyed text stays, and a later key-in finds the value's place again.
  if (!keyed_in_place(txt::kPrimaryLenWord, txt::kPrimaryByte)) {
    C_utdim_dimtxt(subtype == 7 ? 3 : 1, v, first, piece.data(), &length);
    DMTXT.word(txt::kPrimaryLenWord) = length;
    if (length > 0) std::memcpy(DMTXT.bytes(txt::kPrimaryByte, static_cast<std::size_t>(length)).data(), piece.data(), static_cast<std::size_t>(length));
  }
  if (second != kKeepDual && DMTXT.word(txt::kSecondaryLenWord) != 0 &&
      !keyed_in_place(txt::kSecondaryLenWord, txt::kSecondaryByte)) {
    length = 0;
    C_utdim_dimtxt(2, v, dual_decimals(second), piece.data(), &length);
    DMTXT.word(txt::kSecondaryLenWord) = length;
    if (length > 0) std::memcpy(DMTXT.bytes(txt::kSecondaryByte, static_cast<std::size_t>(length)).data(), piece.data(), static_cast<std::size_t>(length));
  }
  if (2 * DMTXT.word(txt::kPrimaryLenWord) + DMTXT.word(txt::kIndentWord) > kRecomposedRoom) return kTooLong;
  if (const int status = rejoin(text); status != 0) return status;
  refit(set, type, subtype, text, h0);
  return 0;
}

// Marks (mode 4) or unmarks (mode 5) the dimension as out of scale. The
// value is replaced in place, so that a refused store leaves it and the
// special doubles after it where they were.
int negate(const ElementPointer* set, int mode) {
  double v = 0.0;
  C_fkdm1_dminfo(4, set, &v);
  if (mode == 4 && v < 0.0) return kRefused;
  if (mode == 5 && v > 0.0) return kRefused;
  if (mode == 4 && v == 0.0) v = kMarkedZero;
  return put_measured_value(*set, -v);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_chgtxt(int mode, const ElementPointer* set, int first, int second, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr) {
    st = kRefused;
    return;
  }
  const ElementPointer text = slot(kSlotText);
  const double h0 = half_extent(text);
  const int type = C_mgqry_getgt(set), subtype = C_mgqry_getsgt(set);
  switch (mode) {
    case 1:
    case 2:
      st = rejoin(text);
      if (st == 0) refit(set, type, subtype, text, h0);
      return;
    case 3:
      st = recompose(set, type, subtype, text, h0, first, second);
      return;
    case 4:
    case 5:
      st = negate(set, mode);
      return;
    default:
      st = kRefused;
      return;
  }
}
