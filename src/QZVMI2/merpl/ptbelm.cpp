// Writes a block of pattern data into an element's data: kind 1 eight
// words at data word base + 4k - 8, kinds 2 and 3 eleven words at base +
// 11(k - 1), where base is SRPAT word 7 + 1 + the element's data index. The
// words are stored directly with the data grow step, in the element's own
// model. A block that would leave the element's own data record is
// refused (status 1) rather than written over the next record.
#include <span>

#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_merpl_ptbelm(int kind, const ElementPointer* element, int k, const int32_t* words,
                                       int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 0;
  if (kind != 1 && kind != 2 && kind != 3) {
    s = 1;
    return;
  }
  if (element == nullptr || words == nullptr) {
    s = 1;
    return;
  }
  const qz::vmi2::ElementModel in_model(element);
  if (!in_model.ok()) {
    s = 1;
    return;
  }
  const std::int64_t d = C_mgqry_getdtptr(element);
  const std::int64_t base = std::int64_t{SRPAT.word(7)} + 1 + d;
  const std::int64_t n = kind == 1 ? 8 : 11;
  const std::int64_t at = kind == 1 ? base + 4 * std::int64_t{k} - 8 : base + 11 * (std::int64_t{k} - 1);
  const std::int64_t end = d + store::data_word(d);  // first word behind the record
  if (d < 1 || at < d + 2 || at + n > end) {
    s = 1;
    return;
  }
  store::put_data_words(at, std::span<const std::int32_t>(words, static_cast<std::size_t>(n)));
}
