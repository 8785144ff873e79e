// Stand-in for the symbol interpretation mode of the intersection library:
// a single mode value that op 1 sets and op 2 reports (0 until set).
//
// Workload: constant.
#include "qzut2.h"

namespace {
int g_mode = 0;
}

extern "C" int C_intsc_stsymint(int op, int* mode) {
  if (mode == nullptr) return 1;
  if (op == 1) {
    g_mode = *mode;
    return 0;
  }
  if (op == 2) {
    *mode = g_mode;
    return 0;
  }
  return 1;
}

namespace qz::ut2 {
void set_symbol_mode(int mode) { g_mode = mode; }
}  // namespace qz::ut2
