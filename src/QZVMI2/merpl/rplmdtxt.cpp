// The model text: the 68 bytes of additional-data item 5020 of the current
// model's model-header element, written directly (no gate, no mark). An
// item too short to hold 17 data words is left alone rather than let the
// text run into the next item.
#include <cstring>

#include "QZVMI2/internal/items.h"
#include "QZVMI2/internal/mdlh.h"
#include "common/storage.h"
#include "qzvmi2.h"

namespace store = qz::store;
namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_merpl_rplmdtxt(const void* text) {
  constexpr int kTextWords = 17;
  const std::int64_t r = store::header_word(std::int64_t{vmi2::kModelHeader} + store::kHwAddData);
  if (r < 1 || text == nullptr) return 0;
  const std::int64_t payload = store::data_word(r) - 2;
  const auto item = vmi2::find_item(r, payload, 5020, 1);
  if (!item || item->length < kTextWords + 1 || item->p + kTextWords + 1 > payload) return 0;
  std::int32_t words[kTextWords];
  std::memcpy(words, text, sizeof words);
  store::put_data_words(r + 2 + item->p + 1, words);
  return 0;
}
