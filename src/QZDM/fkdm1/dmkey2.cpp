// Key-in of the decimal places of angles.
#include <cstdint>

#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmkey2(void) {
  std::int32_t value = 0;
  int count = 0;
  if (DLM_attn_keyint(1, &count, &value) != 0 || count < 1 || value < -3 || value > 3) {
    DLM_msg_pcmsg(97);
    return;
  }
  DMDTA.word(qz::dm::dta::kAngleDecimals) = value;
}
