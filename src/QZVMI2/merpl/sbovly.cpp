// Repairs the sub-overlay item of the current model's overlay list: when
// the first additional-data item has code 5003 and a length one short of
// the record (payload - 1), it is set to cover the payload. Does not make
// the active model current.
#include "QZVMI2/internal/items.h"
#include "common/storage.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_merpl_sbovly(void) {
  ElementPointer list{};
  if (C_meqry_getmdlh(3200, &list) != 0) return;
  const std::int64_t r = C_mgqry_getd2ptr(&list);
  if (r < 1) return;
  const std::int32_t length = store::data_word(r);
  const std::int32_t first = store::data_word(r + 2);
  if (length < 3 || store::high_half(first) != 5003 || store::low_half(first) != length - 3) return;
  store::put_data_word(r + 2, qz::vmi2::item_header(length - 2, 5003));
}
