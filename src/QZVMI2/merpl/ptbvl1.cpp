// Writes the 8-byte value of one item of a pattern element's item area.
// The element names its pattern by number (low-order halfword of payload
// word 0); the pattern element's item area starts at its data word d + 7,
// with the area's length in the high-order halfword of word d + 6. Items
// carry their length in the high-order halfword of their first word and
// their code (128 to 132) in the low-order halfword of their second. The
// walk stops at a damaged item and never leaves the record. The pattern is
// looked up and written in the element's own model.
#include <cstdlib>
#include <cstring>
#include <span>

#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_merpl_ptbvl1(const ElementPointer* element, int code, PatternValue value, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 0;
  std::int32_t w0 = 0;
  const qz::vmi2::ElementModel in_model(element);
  if (!in_model.ok() || C_mgqry_retrve_l(element, 1, 0, &w0) != 0) {
    s = 1;
    return;
  }
  ElementPointer pattern{};
  C_meqry_gptptr(store::low_half(w0), &pattern, &s);
  if (s != 0) return;
  const std::int64_t d = C_mgqry_getdtptr(&pattern);
  const std::int64_t end = d + store::data_word(d);
  const std::int64_t total = store::high_half(store::data_word(d + 6));
  for (std::int64_t p = 0; p < total - 1;) {
    const std::int64_t at = d + 7 + p;
    if (at + 2 >= end) break;
    const int length = store::high_half(store::data_word(at));
    const int raw = store::low_half(store::data_word(at + 1));
    const int item_code = raw < 0 ? -(std::abs(raw) & 0xFF) : (raw & 0xFF);
    if (item_code < 128 || item_code > 132) break;
    if (item_code == code) {
      std::int32_t words[2];
      std::memcpy(words, value.bytes, sizeof words);
      store::put_data_words(at + 1, words);
      return;
    }
    if (length < 1) break;
    p += length;
  }
  s = 1;
}
