// Transform of the geometry packed in an element's composite data. From
// payload word 1 the data is a run of groups: a group's first word holds its
// length g in words (its low halfword, the word itself counted), its items
// follow. An item's first word holds its subtype (low halfword) and type
// (high halfword):
//   type 2 (line) and 3 (circle): 12 words, the record's 5 doubles at j + 1;
//   type 15 (curve): length word L at j + 1, then L words (L + 2 in all);
//   type 21 (multi-line): the point count c as a double at j + 1, then
//     4c + 2 words: c points and a spare word (4c + 4 in all).
// An item of another type, or a length that leaves its group or the data,
// ends the walk; the items before it stay transformed. One call per
// element; a few hundred items at most.
#include <array>
#include <cstdint>
#include <cstring>

#include "QZVMI2/internal/payload_words.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

// Halfword 2i (low) or 2i + 1 (high) of payload word i.
bool my_half(const ElementPointer* e, std::int64_t k, std::int32_t& out) {
  if (k < 0 || k > 0x7FFFFFFF) return false;
  return C_mgqry_retrvp(e, 1, static_cast<int>(k), &out) == 0;
}

// Transforms the record of 5 doubles at payload word w with `f`.
template <typename F>
bool my_record(const ElementPointer* e, std::int64_t w, F f) {
  std::array<std::int32_t, 10> run{};
  if (!qz::vmi2::read_words(e, w, run)) return false;
  double r[5];
  std::memcpy(r, run.data(), sizeof r);
  f(r);
  std::memcpy(run.data(), r, sizeof r);
  qz::vmi2::write_words(e, w, run);
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_telemcnt(const double* from, const double* to, const ElementPointer* element) {
  if (element == nullptr || from == nullptr || to == nullptr) return;
  const std::int64_t n = C_mgqry_getdleng(element);
  std::int64_t i = 1;
  while (i < n) {
    std::int32_t g = 0;
    if (!my_half(element, 2 * i, g) || g < 1 || i + g > n) return;
    const std::int64_t end = i + g;
    for (std::int64_t j = i + 1; j < end;) {
      std::int32_t subtype = 0, type = 0;
      if (!my_half(element, 2 * j, subtype) || !my_half(element, 2 * j + 1, type)) return;
      std::int64_t length = 0;
      switch (type) {
        case 2:
          length = 12;
          if (j + length > end || !my_record(element, j + 1, [&](double* r) { C_geom_telem_line(from, to, r); })) return;
          break;
        case 3:
          length = 12;
          if (j + length > end || !my_record(element, j + 1, [&](double* r) { C_geom_telem_circle(from, to, r); }))
            return;
          break;
        case 15: {
          std::array<std::int32_t, 1> l{};
          if (!qz::vmi2::read_words(element, j + 1, l) || l[0] < 0) return;
          length = std::int64_t{l[0]} + 2;
          if (j + length > end) return;
          int words = l[0];
          C_geom_telem_spline(from, to, subtype, static_cast<int>(j), &words, element);
          break;
        }
        case 21: {
          std::array<double, 1> c{};
          std::array<std::int32_t, 2> w{};
          if (!qz::vmi2::read_words(element, j + 1, w)) return;
          std::memcpy(c.data(), w.data(), sizeof(double));
          if (!(c[0] >= 0.0) || c[0] > static_cast<double>(n)) return;
          length = 4 * static_cast<std::int64_t>(c[0]) + 4;
          if (j + length > end) return;
          C_geom_telem_multiline(from, to, static_cast<int>(j + 1), c.data(), element);
          break;
        }
        default:
          return;
      }
      j += length;
    }
    i = end;
  }
}
