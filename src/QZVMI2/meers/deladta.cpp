// Removes one item from an element's additional-data record; a record that
// held only that item is given up. An item whose length is below 1 is
// damage: the walk stops there instead of looping.
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

QZ_EXTERN_C QZ_API int C_meers_deladta(const ElementPointer* e, int occurrence, int code) {
  int r = 0, payload = 0;
  if (e == nullptr || C_parts_modelm(e) == 0 || C_mgqry_ptrck2(e, &r, &payload) != 0) return 1;
  const std::int64_t T = payload;
  std::int64_t p = 0, e_len = 0;
  int seen = 0;
  bool found = false;
  while (p < T) {
    const std::int32_t head = store::data_word(r + 2 + p);
    const std::int64_t len = store::low_half(head);
    if (len < 1 || p + len > T) return 1;  // damaged item
    if (code == 0 || store::high_half(head) == code) {
      if (++seen == occurrence) {
        e_len = len;
        found = true;
        break;
      }
    }
    p += len;
  }
  if (!found) return 1;
  if (occurrence == 1 && e_len == T) {
    free_record(r);
    C_mgrpl_chgd2ptr(e, 0);
    return 0;
  }
  for (std::int64_t i = 0; i < T - p - e_len; ++i) {
    store::put_data_word(r + 2 + p + i, store::data_word(r + 2 + p + e_len + i));
  }
  set_record_length(r, static_cast<std::int32_t>(T - e_len + 2));
  for (std::int64_t i = T - e_len; i < T; ++i) store::put_data_word(r + 2 + i, 0);
  return 0;
}
