// Moves an element that is the last of one of its holder's chains to the
// front of that chain (the host's "commit" of a newly stored element).
//
// Workload: at most eight triple reads and six word writes.
#include "QZVMI2/internal/chains.h"
#include "common/storage.h"
#include "qzmlt.h"
#include "qzvmi2.h"

namespace store = qz::store;
using qz::vmi2::kFirst;
using qz::vmi2::kLast;
using qz::vmi2::kMark;

QZ_EXTERN_C QZ_API int C_mgrpl_commite(const ElementPointer* e) {
  if (e == nullptr || e->index < 1) return 1;
  C_mltmi_micrnt(e->model);
  const std::int32_t h = e->index;
  const std::int32_t v = store::header_word(std::int64_t{h} + store::kHwView);
  const auto holder = qz::vmi2::holder_at(v);
  if (!holder) return 1;
  const int c = qz::vmi2::find_triple(*holder, kLast, h);
  if (c < 0) return 1;
  if (qz::vmi2::triple_word(*holder, c, kMark) == h) return 0;
  const std::int32_t p = store::header_word(std::int64_t{h} + store::kHwUp);
  if (p == v) {
    qz::vmi2::set_triple_word(*holder, c, kMark, h);
    return 0;
  }
  const std::int32_t f = qz::vmi2::triple_word(*holder, c, kFirst);
  if (!qz::vmi2::header_slot(p) || !qz::vmi2::header_slot(f)) return 1;  // damaged chain
  store::put_header_word(std::int64_t{p} + store::kHwDown, v);
  qz::vmi2::set_triple_word(*holder, c, kLast, p);
  store::put_header_word(std::int64_t{h} + store::kHwUp, v);
  qz::vmi2::set_triple_word(*holder, c, kFirst, h);
  store::put_header_word(std::int64_t{h} + store::kHwDown, f);
  store::put_header_word(std::int64_t{f} + store::kHwUp, h);
  return 0;
}
