// Direct writers of the model-header record: the precision halfword, the
// dimension setting byte, the units value, the model information and the
// header indices of the model-header elements. They make the active model
// current (and go on whatever that returns), have no edit gate and do not
// mark the model changed. Workload: called when a drawing is set up, filed
// or an overlay started.
#include <cstring>

#include "QZVMI2/internal/mdlh.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_merpl_setdbl(int value) {
  vmi2::make_active_current();
  const auto w = static_cast<std::uint32_t>(vmi2::payload_word(vmi2::kModelHeader, vmi2::kMhPacked));
  const std::uint32_t merged = (w & 0xFFFFu) | (static_cast<std::uint32_t>(value) << 16);
  vmi2::put_payload_word(vmi2::kModelHeader, vmi2::kMhPacked, static_cast<std::int32_t>(merged));
  return 0;
}

QZ_EXTERN_C QZ_API int C_merpl_setdim(int value) {
  vmi2::make_active_current();
  vmi2::put_packed_byte(vmi2::kMhDimensionByte, value);
  return 0;
}

QZ_EXTERN_C QZ_API int C_merpl_setupi(const double* units) {
  vmi2::make_active_current();
  if (units == nullptr) return 0;
  std::int32_t words[2];
  std::memcpy(words, units, sizeof words);
  vmi2::put_payload_words(vmi2::kModelHeader, vmi2::kMhUnits, words);
  return 0;
}

QZ_EXTERN_C QZ_API int C_merpl_setmdinf(const void* record) {
  vmi2::make_active_current();
  if (record == nullptr) return 0;
  std::int32_t words[vmi2::kMhInfoWords];
  std::memcpy(words, record, sizeof words);
  vmi2::put_payload_words(vmi2::kModelHeader, vmi2::kMhInfo, words);
  return 0;
}

QZ_EXTERN_C QZ_API int C_merpl_setmdlh(int type, const ElementPointer* element) {
  const int word = vmi2::mdlh_word(type);
  if (word < 0 || element == nullptr) return 1;
  vmi2::make_active_current();
  vmi2::put_payload_word(vmi2::kModelHeader, word, element->index);
  return 0;
}
