// Data-word writers: a run of 32-bit words, or of doubles, inside an
// element's payload. The writer on which most data changes of the system
// rest (dimension values, counters, pointers kept in payloads). Writes into
// the element's own model, whichever model is current, and marks that
// model changed.
#include <climits>
#include <cstring>
#include <vector>

#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzmlt.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_EXTERN_C QZ_API void C_mgrpl_replce_l(const ElementPointer* e, int count, int offset, const int32_t* words) {
  if (count < 1 || offset < 0 || e == nullptr || words == nullptr) return;
  const qz::vmi2::ElementModel in_model(e);
  const auto record = qz::vmi2::writable_data(in_model, e);
  if (!record) return;
  const std::int64_t d = *record;
  const std::int64_t length = store::data_word(d);
  // The run must fit in the payload; the record is never enlarged here.
  if (std::int64_t{offset} + count + 2 > length) return;
  store::put_data_words(d + offset + 2, std::span<const std::int32_t>(words, static_cast<std::size_t>(count)));
  // Marked changed even when the grow step failed: the caller asked for a
  // change and the flag tells the host memory ran out.
  C_mltmi_miattr(e->model, 8, 1);
}

QZ_EXTERN_C QZ_API void C_mgrpl_replce(const ElementPointer* e, int count, int offset, const double* values) {
  if (count < 1 || offset < 0 || values == nullptr || count > INT_MAX / 2 || offset > INT_MAX / 2) return;
  std::vector<std::int32_t> words(2 * static_cast<std::size_t>(count));
  std::memcpy(words.data(), values, words.size() * sizeof(std::int32_t));
  C_mgrpl_replce_l(e, 2 * count, 2 * offset, words.data());
}
