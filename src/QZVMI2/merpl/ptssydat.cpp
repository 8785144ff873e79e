// Writes one item of one symbol of the active model's symbol data table
// (payload word 4 symbol + item of the element named by SYDTA word 16),
// directly, then makes the model that was current before current again.
#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_merpl_ptssydat(int symbol, int item, int value) {
  const std::int32_t before = MD.current();
  const int made = C_mltmi_micrnt(MD.active());
  if (made != 0) return made;
  int result = 0;
  if (symbol < 0 || symbol >= SYDTA.word(1) || item < 0 || item > 3) {
    result = 1;
  } else {
    vmi2::put_payload_word(SYDTA.word(16), 4 * std::int64_t{symbol} + item, value);
  }
  if (MD.current() != before) {
    const int back = C_mltmi_micrnt(before);
    if (result == 0) result = back;
  }
  return result;
}
