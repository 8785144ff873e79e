// Model type query of the conversion-library stand-in.
#include "qzcvt.h"

namespace {
int g_model_type = 3;
}

extern "C" int C_sgldbl_qrymtype(void) { return g_model_type; }

namespace qz::cvt {
void set_model_type(int type) { g_model_type = type; }
}  // namespace qz::cvt
