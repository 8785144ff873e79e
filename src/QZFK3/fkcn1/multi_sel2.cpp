// The pick of a multi-line carried forward in the continuous fillet: the
// corner just made used one end segment, the next corner uses the other,
// so the pick position moves one fifth of that segment's length inside it.
//
// Workload: one call per multi-line carried forward.
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_fillet.h"
#include "common/model_word.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {
constexpr int kSegmentCountMode = 2;
constexpr int kSegmentRecordMode = 3;
// The new position lies this share of the segment's length from its end.
constexpr double kInside = 0.2;
}  // namespace

extern "C" void C_multi_sel2(ElementPointer* element, double point[2], int* segment) {
  double work[2] = {point[0], point[1]}, line[5] = {};
  int c = 0, st = 0;
  C_meqry_mlmkln(kSegmentCountMode, element, work, &c, line, &st);
  if (st != kSegmentFound || c < 1) return;
  const int next = c == 1 ? 1 : (*segment == 1 ? c : 1);
  int number = next;
  C_meqry_mlmkln(kSegmentRecordMode, element, work, &number, line, &st);
  if (st != kSegmentFound) return;
  double e1[2] = {0.0, 0.0}, e2[2] = {0.0, 0.0};
  C_meqry_mlsend(element, next, e1, e2, qz::vmi::Direction{}, &st);
  if (st != 0) return;
  bool from_start = false;
  if (c == 1) {
    int nearer = 1;
    C_geom_nearpt(e1, e2, point, &nearer);
    from_start = 3 - nearer == 1;  // start from the end farther from the pick
  } else {
    from_start = next == c;
  }
  const double d = kInside * (line[4] - line[3]);
  const double dx = d * line[1], dy = -d * line[0];  // along the segment's running direction
  if (from_start) {
    point[0] = e1[0] + dx;
    point[1] = e1[1] + dy;
  } else {
    point[0] = e2[0] - dx;
    point[1] = e2[1] - dy;
  }
  *segment = next;
}
