// Check of an older-format model of the conversion-library stand-in: it
// records the model it was asked to check.
#include "qzcvt.h"
#include "qzincl.h"

namespace {
std::vector<int>& calls() {
  static std::vector<int> c;
  return c;
}
int g_result = 0;
}  // namespace

extern "C" int C_V2_v2dchk(void) {
  calls().push_back(MD.current());
  return g_result;
}

namespace qz::cvt {
std::vector<int> v2dchk_calls() { return calls(); }
void reset_v2dchk() {
  calls().clear();
  g_result = 0;
}
void fail_v2dchk(int result) { g_result = result; }
}  // namespace qz::cvt
