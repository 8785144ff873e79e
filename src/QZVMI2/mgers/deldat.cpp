// Deletes a run of payload words from an element's data record: the words
// after the run move down, the words freed behind the new end become 0 and
// the record shortens in place.
#include <algorithm>

#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

QZ_EXTERN_C QZ_API void C_mgers_deldat(const ElementPointer* e, int count, int offset) {
  if (e == nullptr || offset < 0 || C_parts_modelm(e) == 0) return;
  int st = 0;
  C_mgqry_ptrchk(e, &st);
  if (st != 0) return;
  const std::int64_t d = hword(e->index, store::kHwData);
  if (!record_at(d)) return;
  const std::int64_t length = record_length(d);
  const std::int64_t m = std::min<std::int64_t>(count, length - offset - 2);
  if (m < 1) return;
  const std::int64_t rest = length - offset - m - 2;
  const std::int64_t from = d + 2 + offset;
  for (std::int64_t i = 0; i < rest; ++i) store::put_data_word(from + i, store::data_word(from + m + i));
  for (std::int64_t i = 0; i < m; ++i) store::put_data_word(from + rest + i, 0);
  set_record_length(d, static_cast<std::int32_t>(length - m));
  if (MODEL.word(2) <= d + length - m + 1) MODEL.word(2) = static_cast<std::int32_t>(MODEL.word(2) - m);
}
