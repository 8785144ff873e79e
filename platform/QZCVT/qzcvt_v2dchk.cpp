// Check of an older-format model of the conversion-library stand-in: it
// records the model it was asked to check.
#include "qzcvt.h"
#include "qzincl.h"

namespace {
std::vector<int>& calls() {
  static std::vector<int> c;
  return c;
}
}  // namespace

extern "C" void C_V2_v2dchk(void) { calls().push_back(MD.current()); }

namespace qz::cvt {
std::vector<int> v2dchk_calls() { return calls(); }
void reset_v2dchk() { calls().clear(); }
}  // namespace qz::cvt
