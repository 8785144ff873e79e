// Stand-in for the host's model type query and conversion library.
#pragma once

extern "C" {
// Model type of the current drawing: 1 and 2 older formats, 3 the current one.
int C_sgldbl_qrymtype(void);
}

namespace qz::cvt {
// Sets the answer of C_sgldbl_qrymtype (3 after load).
void set_model_type(int type);
}  // namespace qz::cvt
