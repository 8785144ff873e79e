// Stand-in for the host's model type query and conversion library.
#pragma once

#include <cstdint>

extern "C" {
// Model type of the current drawing: 1 and 2 older formats, 3 the current
// one. It is V2V3MD word 5006 + the current model's number (the drawing
// reader sets 3, the older-format loader 2), 3 while that word is not 1, 2
// or 3; a type set by a test (set_model_type) overrides it.
int C_sgldbl_qrymtype(void);
}

namespace qz::cvt {
// Makes C_sgldbl_qrymtype answer `type` for every model until
// clear_model_type.
void set_model_type(int type);
void clear_model_type();
}  // namespace qz::cvt

// ---- check of an older-format model ----
#include <vector>
extern "C" {
// Checks the current model after a change when it came from an older
// format (callers ask C_sgldbl_qrymtype first). The stand-in records the
// model it was called for. Result 0, or what a test set (fail_v2dchk).
int C_V2_v2dchk(void);
}
namespace qz::cvt {
// The models C_V2_v2dchk was called for, in order; reset empties the list.
std::vector<int> v2dchk_calls();
void reset_v2dchk();  // also back to result 0
// Makes C_V2_v2dchk answer `result`.
void fail_v2dchk(int result);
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

// ---- model type change ----
extern "C" {
// Sets the model type of the current drawing (1 and 2 older formats, 3
// the current one): C_sgldbl_qrymtype answers it from then on. Other types
// are refused with 1 (the answer stays); 0 set.
int C_sgldbl_chgmdtyp(int type);
}

// ---- drawing load and save helpers ----
extern "C" {
// Conversion limits for a load (mode 0) or a save (mode 1). Recorded as
// "C_cvt_vtmax mode"; result 0.
int C_cvt_vtmax(int mode);
// Erases the structure data an older format cannot hold from the current
// model. Recorded as "C_cvt_ersstc".
void C_cvt_ersstc(void);
// Checks a change of the current model to `type`; *work := 0. Recorded as
// "C_sgldbl_chkmdchg type"; result 0 unless a test set another
// (qz::outside::set_answer("C_sgldbl_chkmdchg", n)).
int C_sgldbl_chkmdchg(int type, int32_t* work);
// Reverses the bytes of header words 1 to header_end - 1 and data words 1
// to data_end - 1 of the current model: mode 1 from the file's big-endian
// order to this machine's, mode 2 from this machine's to big-endian (the
// ends are cut to the arrays' capacities). Other modes do nothing. Recorded as
// "C_dwgswap mode header_end data_end"; result 0, 1 when no model is current.
int C_dwgswap(int mode, int header_end, int data_end);
}

// ---- older-format loader ----
// The older format this stand-in reads: the current drawing-file layout
// (20-byte header, 400-byte parameter block, model word, header and data
// words, big-endian unless bit 0x80 of byte 0 is set) with the format
// version kOlderFormatVersion in the reserved header word 4 and its arrays
// always in the file. The storage stand-in answers C_dwg_getdwgv with 2 for
// it, 3 for the current layout.
namespace qz::cvt {
inline constexpr int kOlderFormatVersion = 2;
}
extern "C" {
// Loads a drawing of the older format into a new model: from the store
// (C_dwg_open and C_dwg_read with host, path, group, user, name) when host
// is not empty and the name holds no '/' or '\\', else from the local work
// file `name` (a counterpart drawing already converted). Every number of the file is checked (the
// parameter length 400, the version, array ends 1 to 16,777,217 that the
// file's length matches exactly, the model word a header index at or below
// the header end). The model (sizes: MIMG1 words 1005 and 1006, or
// 16,777,216 words each when large is non-zero, and at least the file's
// ends) gets the arrays, MODEL words 2 to 4, the parameter block as stored
// and model type 2 (V2V3MD word 5006 + model); *model its number. The
// current model is as before. Results: 0; 2 no model could be opened; 100
// larger than the configured sizes; 500 a damaged file or one of another
// format; 600 a storage failure, its result left in V2V3MD word 6011.
// Recorded as "C_V2_miload large"; a code a test set
// (qz::outside::set_answer("C_V2_miload", code), non-zero) is answered
// instead, without a model.
int C_V2_miload(int large, const char* host, const char* path, const char* group, const char* user,
                const char* name, int32_t* model);
}

// ---- older-format writer and its verification ----
extern "C" {
// Writes open model m in the older format that C_V2_miload reads (its
// arrays always in the file, kOlderFormatVersion in the reserved word,
// big-endian): into the local work file `name` when host is empty or the
// name is a path (holds "/" or "\\": the work file of a counterpart
// drawing), else into the store (C_dwg_open for writing, C_dwg_write,
// C_dwg_close with host, path, group, user, name). The parameter block is written as
// the model table holds it. Sets ERRUTCM word 13266 to 1 when the model
// holds a model-header element of type 3300 (plot data the older format
// cannot carry, the warning the writer asks for). Results: 0; 2 m is not
// open; 600 a storage failure, its result left in V2V3MD word 6011.
// Recorded as "C_V2_misave m"; a code a test set
// (qz::outside::set_answer("C_V2_misave", code), non-zero) is answered
// instead, without writing.
int C_V2_misave(int m, const char* host, const char* path, const char* group, const char* user,
                const char* name);
// Reads a stored older-format drawing back (as C_V2_misave's place) and
// checks it: the file must be whole (its length the layout's of its
// ends). 0 checks out; 1 not. Recorded as "C_V2_verify".
int C_V2_verify(const char* host, const char* path, const char* group, const char* user, const char* name);
}
