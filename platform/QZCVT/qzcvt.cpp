// Model type query of the conversion-library stand-in: the type kept per
// model in V2V3MD, or the type a test set for all.
#include "qzcvt.h"

#include "qzincl.h"

namespace {
int g_override = 0;  // 0: no override
}

extern "C" int C_sgldbl_qrymtype(void) {
  if (g_override != 0) return g_override;
  const int m = MD.current();
  if (m < 1 || m > qz::kMaxModel) return 3;
  const int type = V2V3MD.word(static_cast<std::size_t>(5006 + m));
  return (type >= 1 && type <= 3) ? type : 3;
}

namespace qz::cvt {
void set_model_type(int type) { g_override = type; }
void clear_model_type() { g_override = 0; }
}  // namespace qz::cvt
