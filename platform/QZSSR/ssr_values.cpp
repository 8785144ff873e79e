// Display values of the display service: the display unit value that the
// corner functions scale their small distances and tolerances by. A setting
// of this stand-in (default 1.0) that tests change.
//
// Workload: one read per corner command.
#include "qzssr.h"

namespace {
double& my_mm_units() {
  static double v = qz::display::kDefaultMmUnits;
  return v;
}
}  // namespace

extern "C" double SSR_qval_MMUnits() { return my_mm_units(); }

namespace qz::display {
void set_mm_units(double v) { my_mm_units() = v; }
void reset_values() { my_mm_units() = kDefaultMmUnits; }
}  // namespace qz::display
