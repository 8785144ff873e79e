// Halfword writer of an element's payload: the low 16 bits of each value
// become one payload halfword, in the element's own model. No model-changed
// mark.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_mgrpl_replcp(const ElementPointer* e, int count, int offset, const int32_t* values) {
  // A negative offset would reach the record's length and owner words.
  if (e == nullptr || values == nullptr || offset < 0) return;
  const qz::vmi2::ElementModel in_model(e);
  const auto record = qz::vmi2::writable_data(in_model, e);
  if (!record) return;
  const std::int64_t d = *record;
  const std::int64_t length = store::data_word(d);
  if (std::int64_t{count} + offset > 2 * (length - 2)) return;
  for (int i = 0; i < count; ++i) {
    const std::int64_t j = 2 * d + 3 + offset + i;
    // A failed grow skips that halfword only.
    store::put_data_half(j, static_cast<std::int16_t>(values[i] & 0xFFFF));
  }
}
