// Conversion of one stored header index held in a word of the header or
// the data array, for the header compaction: test it, or rewrite it through
// the forwarding word of its element.
//
// Workload: one call per symbol-table entry and per curve reference during
// a header compaction; a bounds test, one conversion, one checked write.
#include <cstdint>

#include "common/storage.h"
#include "qzincl.h"
#include "qzut2.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API int C_mgrpl_ptrcvt(int array, int index, int kind) {
  if (kind != 1 && kind != 2 && kind != 11 && kind != 12) return 1;
  const bool header = array == 1;
  // The index is checked for the rewrite kinds too: a rewrite at a bad index
  // would grow the array instead of converting a stored word.
  const auto end = static_cast<std::uint32_t>(MODEL.word(header ? 4 : 2));
  if (index == 0 || static_cast<std::uint32_t>(index) >= end) return 1;
  std::int32_t v = header ? store::header_word(index) : store::data_word(index);
  if (C_tool1_ptrcv2(&v, kind) != 0) return 1;
  if (kind == 1 || kind == 11) return 0;
  if (header) {
    store::put_header_word(index, v);
  } else {
    store::put_data_word(index, v);
  }
  return 0;
}
