// Key-in of the decimal places of lengths and secondary lengths.
#include <cstdint>

#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace {

// Decimals, a fraction's denominator (negative) or a stacked fraction's
// denominator + 100.
bool my_decimals_code(std::int32_t v) { return (v >= -10000 && v <= 8) || (v >= 102 && v <= 10100); }

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmkey1(void) {
  std::int32_t values[2] = {0, 0};
  int count = 0;
  if (DLM_attn_keyint(2, &count, values) != 0 || count < 1 || !my_decimals_code(values[0])) {
    DLM_msg_pcmsg(97);
    return;
  }
  DMDTA.word(qz::dm::dta::kLengthDecimals) = values[0];
  if (count >= 2 && my_decimals_code(values[1])) DMDTA.word(qz::dm::dta::kSecondaryDecimals) = values[1];
}
