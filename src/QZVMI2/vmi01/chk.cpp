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

// The run readers: n items from index `first` on through `read` into out;
// a count below 1 or a first index outside the bound (`refused`) leaves
// only out[0] = 0. A null out reads nothing.
template <class T, class Read>
void read_run(T* out, std::int64_t first, int n, bool refused, Read read) {
  if (out == nullptr) return;
  if (C_chklen(n) || refused) {
    out[0] = 0;
    return;
  }
  for (int k = 0; k < n; ++k) out[k] = read(first + k);
}

}  // namespace

namespace store = qz::store;

QZ_EXTERN_C QZ_API int C_chk_ivmih2(int j) { return C_chkhptr(j) ? 0 : store::header_half(j); }

QZ_EXTERN_C QZ_API int C_chk_ivmid2(int j) { return C_chkdptr(j) ? 0 : store::data_half(j); }

QZ_EXTERN_C QZ_API int C_chk_ivmih4(int i) {
  return (i < 1 || C_chkhptr(2 * std::int64_t{i})) ? 0 : store::header_word(i);
}

QZ_EXTERN_C QZ_API int C_chk_ivmid4(int i) {
  return (i < 1 || C_chkdptr(2 * std::int64_t{i})) ? 0 : store::data_word(i);
}

QZ_EXTERN_C QZ_API void C_chk_gvmih2(int16_t* out, int j, int n) {
  read_run(out, j, n, C_chkhptr(j), store::header_half);
}

QZ_EXTERN_C QZ_API void C_chk_gvmid2(int16_t* out, int j, int n) {
  read_run(out, j, n, C_chkdptr(j), store::data_half);
}

QZ_EXTERN_C QZ_API void C_chk_gvmih4(int32_t* out, int i, int n) {
  // The words as store::header_word reads them (0 outside the block), with
  // one lookup of the current model's slot for the whole run: the
  // compaction reads every header this way, twelve words at a time.
  const qz::ModelSlot* s = store::current_slot();
  const std::int32_t* block = s ? s->header_block : nullptr;
  const std::int64_t capacity = s ? s->header_capacity : 0;
  read_run(out, i, n, i < 1 || C_chkhptr(2 * std::int64_t{i}), [block, capacity](std::int64_t k) {
    return (block == nullptr || k < 1 || k > capacity) ? 0 : block[k - 1];
  });
}

QZ_EXTERN_C QZ_API void C_chk_gvmid4(int32_t* out, int i, int n) {
  read_run(out, i, n, i < 1 || C_chkdptr(2 * std::int64_t{i}), store::data_word);
}
