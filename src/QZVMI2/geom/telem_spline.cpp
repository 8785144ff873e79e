// Transform of one curve item of composite data in place. The item opens at
// payload word j (its type word) with its length word L at j + 1. Curves of
// subtypes 0, 1, 2 and 4 hold k segments of 20 words from word j + 9 (j + 11
// for subtype 2, whose item has two more words): the segment's start point
// (words 0-3), its start and end tangent vectors (words 4-7 and 16-19), and
// the next segment's start point after it (words 20-23 of the last segment's
// run close the curve). Subtype 3 holds k + 1 points of 4 words from j + 9.
// One call per curve item; k up to a few hundred.
#include <array>
#include <cstdint>

#include "QZVMI2/internal/payload_words.h"
#include "QZVMI2/internal/transform.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using qz::vmi2::Transform;

void my_segments(const Transform& t, const ElementPointer* e, std::int64_t first, std::int64_t k) {
  std::array<std::int32_t, 24> run{};
  for (std::int64_t i = 1; i <= k; ++i) {
    const std::int64_t at = first + 20 * (i - 1);
    if (!qz::vmi2::read_words(e, at, run)) return;
    double p[2], v1[2], v2[2];
    qz::vmi2::get_pair(run, 0, p);
    qz::vmi2::get_pair(run, 4, v1);
    qz::vmi2::get_pair(run, 16, v2);
    qz::vmi2::transform_point(t, p);
    qz::vmi2::transform_vector(t, v1);
    qz::vmi2::transform_vector(t, v2);
    qz::vmi2::put_pair(run, 0, p);
    qz::vmi2::put_pair(run, 4, v1);
    qz::vmi2::put_pair(run, 16, v2);
    if (i == k) {
      // The closing point is the start of no further segment.
      double q[2];
      qz::vmi2::get_pair(run, 20, q);
      qz::vmi2::transform_point(t, q);
      qz::vmi2::put_pair(run, 20, q);
    }
    // The first 20 words only, except for the last run: the closing point
    // of a segment is the next segment's start point, transformed with it.
    qz::vmi2::write_words(e, at, std::span<const std::int32_t>(run.data(), i == k ? 24 : 20));
  }
}

void my_points(const Transform& t, const ElementPointer* e, std::int64_t first, std::int64_t count) {
  std::array<std::int32_t, 4> run{};
  for (std::int64_t m = 0; m < count; ++m) {
    const std::int64_t at = first + 4 * m;
    if (!qz::vmi2::read_words(e, at, run)) return;
    double p[2];
    qz::vmi2::get_pair(run, 0, p);
    qz::vmi2::transform_point(t, p);
    qz::vmi2::put_pair(run, 0, p);
    qz::vmi2::write_words(e, at, run);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_geom_telem_spline(const double* from, const double* to, int subtype, int j, int* length,
                                            const ElementPointer* element) {
  if (length == nullptr || element == nullptr || j < 0) return;
  const auto t = qz::vmi2::transform_of(from, to);
  if (!t) return;
  const std::int64_t L = *length;
  // Nothing past the item: L words follow its length word.
  if (std::int64_t{j} + L + 2 > C_mgqry_getdleng(element)) return;
  switch (subtype) {
    case 0:
    case 1:
    case 4:
      if (L >= 33) my_segments(*t, element, std::int64_t{j} + 9, (L - 13) / 20);
      break;
    case 2:
      if (L >= 35) my_segments(*t, element, std::int64_t{j} + 11, (L - 15) / 20);
      break;
    case 3:
      if (L >= 13) my_points(*t, element, std::int64_t{j} + 9, (L - 13) / 4 + 1);
      break;
    default:
      break;
  }
}
