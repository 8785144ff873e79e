// Replacing the whole payload of an element. A record that gets shorter
// keeps its place and leaves its tail as a free record; one that is one
// word too long (a single word cannot form a free record) moves to the data
// end; one that gets longer is enlarged by the model interface. Works in
// the element's own model; no model-changed mark.
#include <span>

#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qztypes.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_mgrpl_repdat(const ElementPointer* e, int n, const int32_t* words, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (e == nullptr || n < 0 || (n > 0 && words == nullptr)) return;
  const qz::vmi2::ElementModel in_model(e);
  if (!in_model.ok() || C_parts_modelm(e) == 0) return;
  C_mgqry_ptrchk(e, &s);
  if (s != 0) return;
  std::int64_t d = C_mgqry_getdtptr(e);
  const std::int64_t length = store::data_word(d);
  const std::int64_t wanted = std::int64_t{n} + 2;
  if (length == wanted + 1) {
    const std::int32_t owner = store::data_word(d + 1);
    store::put_data_word(d + 1, 0);
    C_mgqry_mfulck2(1, n, &s);
    const std::int64_t end = MODEL.word(2);
    // Move only when the data array can hold the whole moved record.
    if (s == 0 && !store::grow_data(end + wanted - 1)) s = QZ_STORE_FULL;
    if (s != 0) {
      store::put_data_word(d + 1, owner);
      return;
    }
    C_mgrpl_chgdtptr(e, static_cast<int>(end));
    store::put_data_word(end, static_cast<std::int32_t>(wanted));
    store::put_data_word(end + 1, e->index);
    for (std::int64_t i = end + 2; i < end + wanted; ++i) store::put_data_word(i, 0);
    store::set_data_end(static_cast<std::int32_t>(end + wanted));
    d = end;
  } else if (length > wanted) {
    store::put_data_word(d + wanted, static_cast<std::int32_t>(length - wanted));
    store::put_data_word(d + wanted + 1, 0);
    store::put_data_word(d, static_cast<std::int32_t>(wanted));
  } else if (length < wanted) {
    int index = 0;
    s = C_mgcrt_expdata(2, e, static_cast<int>(wanted - length), 0, &index);
    if (s != 0) return;
    d = index;
  }
  if (n > 0) store::put_data_words(d + 2, std::span<const std::int32_t>(words, static_cast<std::size_t>(n)));
  s = 0;
}
