// The gap that a text cuts into a subtype-4 note: where the leg from the
// start ends and the leg to the end begins, and where the text starts.
#include <cmath>

#include "cptxt_internal.h"
#include "qz_geom2d.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzut1.h"

using namespace qz::cptxt;
using qz::geom::Vec2;

// Cuts a gap centred on text_position into the line from start to end, then moves text_position
// from the gap's middle to where the text begins. Callers must read the flags first: 0 means that
// gap end lies within the line, 1 that it reaches or passes the line's end, 2 that the input was
// refused and no point was written.
QZ_EXTERN_C QZ_API void C_cptxt_textln(const double* start, double* text_position, const double* end,
                                       const double* reals, int length, const char* text, double* gap_start,
                                       double* gap_end, int* start_flag, int* end_flag) {
  if (start == nullptr || text_position == nullptr || end == nullptr || reals == nullptr || gap_start == nullptr ||
      gap_end == nullptr || start_flag == nullptr || end_flag == nullptr) {
    return;
  }
  const double w = text_cells(KANJI.word(8) < 10 ? 1 : 2, text, length);
  const Vec2 s = qz::geom::load2(start), e = qz::geom::load2(end), pos = qz::geom::load2(text_position);
  const double D = qz::geom::distance(s, e);
  const double res = qz::geom::resolution();
  bool refused = D <= qz::geom::kLengthEpsilon;
  const Vec2 u = refused ? Vec2{0.0, 0.0} : (1.0 / D) * (e - s);
  // A position on the start has no direction to compare, and dividing by d would fail.
  if (!refused && !qz::geom::coincident(pos, s)) {
    const double d = qz::geom::distance(pos, s);
    const Vec2 v = (1.0 / d) * (pos - s);
    refused = std::fabs(v.x - u.x) > res || std::fabs(v.y - u.y) > res || d > D;
  }
  if (refused) {
    *start_flag = 2;
    *end_flag = 2;
    return;
  }
  const double r1 = reals[1], r2 = reals[2];
  // With r1 = 2, r2 = 1 and w = 4, h is (3 * 5 - 2) / 2 = 6.5: a middle 20 along gives a gap from
  // 13.5 to 26.5 and text from 15.5.
  const double h = ((r1 + r2) * (w + 1.0) - 2.0 * r2) / 2.0;
  const Vec2 gs = pos - h * u;
  const Vec2 ge = pos + h * u;
  *start_flag = qz::geom::distance(gs, e) >= D ? 1 : 0;
  *end_flag = qz::geom::distance(ge, s) >= D ? 1 : 0;
  qz::geom::store2(gap_start, gs);
  qz::geom::store2(gap_end, ge);
  qz::geom::store2(text_position, gs + r1 * u);
}
