// The view number byte (bits 8-15) of the model-header record's payload
// word 0, written directly after making the active model current. Overlay
// management calls it with the current view number when an overlay starts.
#include "QZVMI2/internal/mdlh.h"
#include "common/storage.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_mgrpl_setview(int view) {
  vmi2::make_active_current();
  const std::int32_t w = vmi2::payload_word(vmi2::kModelHeader, vmi2::kMhPacked);
  const int old = qz::store::low_half(w);
  const int half = ((view * 256) & 0xFFFF) + (old - (old / 256) * 256);
  const std::uint32_t merged =
      (static_cast<std::uint32_t>(w) & 0xFFFF0000u) | (static_cast<std::uint32_t>(half) & 0xFFFFu);
  vmi2::put_payload_word(vmi2::kModelHeader, vmi2::kMhPacked, static_cast<std::int32_t>(merged));
  return 0;
}
