// Bound-checked readers of the current model's header and data arrays.
//
// The bound is the size the table of open models keeps in MODEL words 18
// (header) and 19 (data), in words; the halfword readers count twice that.
// Besides that bound a reader never goes past the allocated block, which may
// be smaller than a damaged size word claims: such words read as 0.
// Workload: the compaction and pointer conversion read every header this way.
#include <cstdint>

#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi2.h"

namespace {

// 1 when n < 1, else 0.
int C_chklen(int n) { return n < 1 ? 1 : 0; }

// 1 when halfword index j lies outside 1 to 2 x the header size.
int C_chkhptr(std::int64_t j) {
  const std::int64_t limit = 2 * std::int64_t{MODEL.word(18)};
  return (j < 1 || j > limit) ? 1 : 0;
}

// 1 when halfword index j lies outside 1 to 2 x the data size.
int C_chkdptr(std::int64_t j) {
  const std::int64_t limit = 2 * std::int64_t{MODEL.word(19)};
  return (j < 1 || j > limit) ? 1 : 0;
}

}  // namespace

using namespace qz;

QZ_EXTERN_C QZ_API int C_chk_ivmih2(int j) { return C_chkhptr(j) ? 0 : store::header_half(j); }

QZ_EXTERN_C QZ_API int C_chk_ivmid2(int j) { return C_chkdptr(j) ? 0 : store::data_half(j); }

QZ_EXTERN_C QZ_API int C_chk_ivmih4(int i) {
  return (i < 1 || C_chkhptr(2 * std::int64_t{i})) ? 0 : store::header_word(i);
}

QZ_EXTERN_C QZ_API int C_chk_ivmid4(int i) {
  return (i < 1 || C_chkdptr(2 * std::int64_t{i})) ? 0 : store::data_word(i);
}

QZ_EXTERN_C QZ_API void C_chk_gvmih2(int16_t* out, int j, int n) {
  if (out == nullptr) return;
  if (C_chklen(n) || C_chkhptr(j)) {
    out[0] = 0;
    return;
  }
  for (int k = 0; k < n; ++k) out[k] = store::header_half(std::int64_t{j} + k);
}

QZ_EXTERN_C QZ_API void C_chk_gvmid2(int16_t* out, int j, int n) {
  if (out == nullptr) return;
  if (C_chklen(n) || C_chkdptr(j)) {
    out[0] = 0;
    return;
  }
  for (int k = 0; k < n; ++k) out[k] = store::data_half(std::int64_t{j} + k);
}

QZ_EXTERN_C QZ_API void C_chk_gvmih4(int32_t* out, int i, int n) {
  if (out == nullptr) return;
  if (C_chklen(n) || i < 1 || C_chkhptr(2 * std::int64_t{i})) {
    out[0] = 0;
    return;
  }
  for (int k = 0; k < n; ++k) out[k] = store::header_word(std::int64_t{i} + k);
}

QZ_EXTERN_C QZ_API void C_chk_gvmid4(int32_t* out, int i, int n) {
  if (out == nullptr) return;
  if (C_chklen(n) || i < 1 || C_chkdptr(2 * std::int64_t{i})) {
    out[0] = 0;
    return;
  }
  for (int k = 0; k < n; ++k) out[k] = store::data_word(std::int64_t{i} + k);
}
