// Maximum number of named sets of a drawing, as the model type library
// reports it for the current model's format. The stand-in keeps one
// settable limit for every model.
//
// Workload: one query per named set repaired after a group copy.
#include "qzcvt.h"

namespace {
constexpr int kDefaultSetMax = 1000;
int g_set_max = kDefaultSetMax;
}  // namespace

extern "C" int C_sgldbl_qrysetmx(void) { return g_set_max; }

namespace qz::cvt {
void set_set_max(int max) { g_set_max = max; }
void reset_set_max() { g_set_max = kDefaultSetMax; }
}  // namespace qz::cvt
