// Overwriting part of an item's data in place, as words or as doubles, in
// the element's own model. No edit check, no model-changed mark.
#include <climits>
#include <cstring>
#include <span>
#include <vector>

#include "QZVMI2/internal/gate.h"
#include "QZVMI2/internal/items.h"
#include "common/storage.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

// Overwrites count data words of the occurrence-th item of `code` from data
// word `offset` of the item. The words are written in the element's own
// model, whichever model is current: that model is made current for the
// write and the model current before is made current again. 0 done; 1 not
// done (null pointer or words, a model that cannot be made current, no
// additional data, no such item, a negative offset or a run outside the
// payload). No edit check, no model-changed mark.
QZ_EXTERN_C QZ_API int C_mgrpl_rpsbdt_l(const ElementPointer* e, int occurrence, int code, int count, int offset,
                                       const int32_t* words) {
  if (e == nullptr || words == nullptr || offset < 0) return 1;
  const qz::vmi2::ElementModel in_model(e);
  if (!in_model.ok()) return 1;
  int r = 0, payload = 0;
  if (C_mgqry_ptrck2(e, &r, &payload) != 0) return 1;
  if (count < 1 || count > payload || std::int64_t{offset} + count > payload) return 1;
  const auto item = qz::vmi2::find_item(r, payload, code, occurrence);
  if (!item) return 1;
  store::put_data_words(std::int64_t{r} + 3 + item->p + offset,
                        std::span<const std::int32_t>(words, static_cast<std::size_t>(count)));
  return 0;
}

// The same for count doubles from double `offset` (2 x count words from
// word 2 x offset), written in the element's own model as above; 1 also for
// null values or counts and offsets whose word counts do not fit an int.
QZ_EXTERN_C QZ_API int C_mgrpl_rpsbdt(const ElementPointer* e, int occurrence, int code, int count, int offset,
                                     const double* values) {
  if (values == nullptr || count < 1 || count > INT_MAX / 2 || offset < 0 || offset > INT_MAX / 2) return 1;
  std::vector<std::int32_t> words(2 * static_cast<std::size_t>(count));
  std::memcpy(words.data(), values, words.size() * sizeof(std::int32_t));
  return C_mgrpl_rpsbdt_l(e, occurrence, code, 2 * count, 2 * offset, words.data());
}
