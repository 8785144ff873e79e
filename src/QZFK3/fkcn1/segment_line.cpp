// The working line that stands for a multi-line segment during one corner
// step, and the angle helper of the corner steps.
//
// Workload: at most two working lines per corner step.
#include <cmath>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzincl_corner.h"
#include "qzut3_math.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::fk3 {

namespace {
constexpr int kLineReals = 5;
}  // namespace

SegmentLine::~SegmentLine() {
  if (caller_ == nullptr) return;
  int st = 0;
  C_mgers_erasee(&line_, &st);
  *caller_ = original_;
}

int SegmentLine::replace(ElementPointer* element, const double pick[2], Store kind) {
  if (element == nullptr || C_mgqry_getgt(element) != kMultiLine) return 0;
  double at[2] = {pick[0], pick[1]};
  double line[kLineReals] = {};
  int segment = 0, st = 0;
  C_meqry_mlmkln(1, element, at, &segment, line, &st);
  if (st != kSegmentFound) return 1;
  const auto values = qz::corner::header_values(kLine, 0, 0);
  ElementPointer made{};
  st = 0;
  if (kind == Store::temporary) {
    C_mgcrt_stoelt(values.data(), kLineReals, line, qz::vmi::Word{}, &made, &st);
  } else {
    C_mgcrt_stoelm(values.data(), kLineReals, line, qz::vmi::Word{}, &made, &st);
  }
  if (st != 0) return kNotStored;
  caller_ = element;
  original_ = *element;
  line_ = made;
  *element = made;
  return 0;
}

double angle_0_2pi(double dy, double dx) {
  double a = C_func1_atanx(dy, dx);
  if (a < 0.0) a += qz::geom::kTwoPi;
  if (a >= qz::geom::kTwoPi) a -= qz::geom::kTwoPi;
  return a;
}

}  // namespace qz::fk3
