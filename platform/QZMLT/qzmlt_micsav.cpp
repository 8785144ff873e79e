// Current-slot save of the table of open models stand-in (see qzmlt.h).
#include <utility>
#include <vector>

#include "qzmlt.h"

namespace {
std::vector<std::pair<int, int>> g_calls;
int g_remembered = 0;
}  // namespace

extern "C" int C_mltmi_micsav(int mode, int m) {
  g_calls.emplace_back(mode, m);
  if ((mode != 1 && mode != 2) || !qz::mlt::is_open(m)) return 1;
  if (mode == 1) {
    g_remembered = m;
    return 0;
  }
  g_remembered = 0;
  return C_mltmi_micrnt(m);
}

namespace qz::mlt {
std::vector<std::pair<int, int>> micsav_calls() { return g_calls; }
int micsav_remembered() { return g_remembered; }
void reset_micsav() {
  g_calls.clear();
  g_remembered = 0;
}
}  // namespace qz::mlt
