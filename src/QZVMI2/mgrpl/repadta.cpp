// Replacing, inserting or appending one item of an element's additional
// data, growing or shrinking the record as the new item needs and creating
// the record when the element has none. Works in the element's own model;
// no model-changed mark.
#include <span>
#include <vector>

#include "QZVMI2/internal/gate.h"
#include "QZVMI2/internal/items.h"
#include "common/storage.h"
#include "qztypes.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using qz::vmi2::item_header;

namespace {

constexpr int kMaxItemWords = 32766;  // an item's length must fit its halfword

// Writes the item (header word and c data words) at payload word a of the
// record at r.
void write_item(std::int64_t r, std::int64_t a, int code, int c, const int32_t* words) {
  std::vector<std::int32_t> item(static_cast<std::size_t>(c) + 1);
  item[0] = item_header(c + 1, code);
  for (int i = 0; i < c; ++i) item[static_cast<std::size_t>(i) + 1] = words[i];
  store::put_data_words(r + 2 + a, item);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_mgrpl_repadta(const ElementPointer* e, int occurrence, int code, int c,
                                      const int32_t* words) {
  if (e == nullptr) return 1;
  const qz::vmi2::ElementModel in_model(e);
  if (!in_model.ok() || C_parts_modelm(e) == 0) return 1;
  if (c < 0 || c > kMaxItemWords || (c > 0 && words == nullptr) || occurrence < -1) return 1;
  int r = 0, payload = 0;
  if (C_mgqry_ptrck2(e, &r, &payload) != 0) {
    const int status = C_mgcrt_expdata(1, e, c + 1, 0, &r);
    if (status != 0) return status;
    write_item(r, 0, code, c, words);
    return 0;
  }
  std::optional<qz::vmi2::Item> found;
  std::int64_t insert_at = payload;
  if (occurrence >= 1) {
    found = qz::vmi2::find_item(r, payload, code, occurrence);
  } else if (occurrence == 0) {
    insert_at = 0;
  }
  if (!found) {
    const int status = C_mgcrt_expdata(1, e, c + 1, static_cast<int>(insert_at), &r);
    if (status != 0) return status;
    write_item(r, insert_at, code, c, words);
    return 0;
  }
  const std::int64_t p = found->p;
  const std::int64_t old = found->length;
  if (old < c + 1) {
    const int status = C_mgcrt_expdata(1, e, static_cast<int>(c + 1 - old), static_cast<int>(p), &r);
    if (status != 0) return status;
    write_item(r, p, code, c, words);
    return 0;
  }
  write_item(r, p, code, c, words);
  if (old == c + 1) return 0;
  // Shrink: the items after the old one close up behind the new one.
  const std::int64_t length = std::int64_t{payload} + 2 - old + c + 1;
  const std::int64_t tail = payload - p - old;
  for (std::int64_t i = 0; i < tail; ++i) {
    store::put_data_word(r + 2 + p + c + 1 + i, store::data_word(r + 2 + p + old + i));
  }
  store::put_data_word(r, static_cast<std::int32_t>(length));
  store::put_data_word(r + 1, e->index);
  const std::int64_t freed = old - c - 1;
  if (freed >= 2) {
    store::put_data_word(r + length, static_cast<std::int32_t>(freed));
    store::put_data_word(r + length + 1, 0);
    return 0;
  }
  // One word freed cannot form a free record: move the record to the data
  // end when there is room for all of it.
  int status = 0;
  C_mgqry_mfulck2(1, static_cast<int>(length), &status);
  const std::int64_t end = MODEL.word(2);
  if (status == 0 && !store::grow_data(end + length - 1)) status = QZ_STORE_FULL;
  if (status != 0) {
    store::put_data_word(r + length, 0);
    return status;
  }
  C_mgrpl_chgd2ptr(e, static_cast<int>(end));
  for (std::int64_t i = 0; i < length; ++i) store::put_data_word(end + i, store::data_word(r + i));
  store::set_data_end(static_cast<std::int32_t>(end + length));
  store::put_data_word(r, payload + 2);
  for (std::int64_t i = r + 1; i <= r + payload + 1; ++i) store::put_data_word(i, 0);
  return 0;
}
