// Item walk of additional-data records.
#include "QZVMI2/internal/items.h"

#include "common/storage.h"

namespace qz::vmi2 {

std::optional<Item> find_item(std::int64_t r, std::int64_t payload, int code, int occurrence) {
  if (occurrence < 1) return std::nullopt;
  int seen = 0;
  for (std::int64_t p = 0; p < payload;) {
    // The 2 skips the record's length and owner words. A word 0x00050003 opens an item of code 5
    // that is 3 words long.
    const std::int32_t w = store::data_word(r + 2 + p);
    const std::int32_t length = store::low_half(w);
    const std::int32_t item_code = store::high_half(w);
    if (length < 1) return std::nullopt;
    // The counter rises only on a matching code, so other items do not affect the occurrence.
    if (item_code == code && ++seen == occurrence) return Item{p, length};
    p += length;
  }
  return std::nullopt;
}

}  // namespace qz::vmi2
