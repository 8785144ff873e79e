// Set-wide operation walking the members from the last index down to the
// first, with the edit check in place of the model test; after the erase
// codes the data end is trimmed back to where the last data compaction
// left it when only free records and zero words lie behind that point.
//
// Workload: one call per set a function module shows, hides or erases.
#include <cstdint>

#include "QZVMI2/internal/setwide.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::vmi2;
namespace store = qz::store;

namespace {

// Data-end trim of the current model: from MODEL word 29 every word must be
// a zero word or a free record up to the data end exactly.
void my_trim_data_end() {
  const std::int64_t end = MODEL.word(2);
  const std::int64_t kept = MODEL.word(29);
  if (kept < 1 || end <= kept) return;
  std::int64_t i = kept;
  while (i < end) {
    const std::int32_t length = store::data_word(i);
    if (length == 0) {
      ++i;
      continue;
    }
    if (length < 0 || store::data_word(i + 1) != 0) return;
    i += length;
  }
  if (i == end) MODEL.word(2) = static_cast<std::int32_t>(kept);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_meers_setutl2(const ElementPointer* set, int code) {
  if (set == nullptr) return;
  const ElementPointer s = *set;
  int type = 0, count = 0, parents = 0, attributes = 0;
  const bool is_set = C_meqry_qryset(&s, &type, &count, &parents, &attributes) == 0 && type != 0;
  if (code == 4 || code == 5) {
    if (C_parts_modelm(&s) == 0) return;
    if (is_set && count <= 0) {
      int ignored = 0;
      C_mgers_erasee(&s, &ignored);
    } else if (is_set) {
      erase_members(s, count, Walk::Downward, code == 5);
    }
    my_trim_data_end();
    return;
  }
  if (!is_set || count <= 0) return;
  apply_display_code(s, code, count, Walk::Downward, false);
}
