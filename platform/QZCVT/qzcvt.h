// Stand-in for the host's model type query and conversion library.
#pragma once

#include <cstdint>

extern "C" {
// Model type of the current drawing: 1 and 2 older formats, 3 the current one.
int C_sgldbl_qrymtype(void);
}

namespace qz::cvt {
// Sets the answer of C_sgldbl_qrymtype (3 after load).
void set_model_type(int type);
}  // namespace qz::cvt

// ---- check of an older-format model ----
#include <vector>
extern "C" {
// Checks the current model after a change when it came from an older
// format (callers ask C_sgldbl_qrymtype first). The stand-in records the
// model it was called for.
void C_V2_v2dchk(void);
}
namespace qz::cvt {
// The models C_V2_v2dchk was called for, in order; reset empties the list.
std::vector<int> v2dchk_calls();
void reset_v2dchk();
}  // namespace qz::cvt

// ---- maximum number of named sets ----
extern "C" {
// The highest number a named set (type 3012) of the current drawing may
// carry; the stand-in answers 1000 unless a test sets another limit.
int C_sgldbl_qrysetmx(void);
}
namespace qz::cvt {
void set_set_max(int max);
void reset_set_max();  // back to 1000
}  // namespace qz::cvt

// ---- model size shown by the window functions ----
extern "C" {
// The two model-size integers the window functions show for display code
// `code` (1 to 4: by model type and application list): values[0..1] := the
// pair set for that code, 0 and 0 when none is set. Result 0; 1 for a null
// values.
int C_sgldbl_wndsp(int code, int32_t values[2]);
}
namespace qz::cvt {
void set_wndsp(int code, int32_t first, int32_t second);
void reset_wndsp();
}  // namespace qz::cvt
