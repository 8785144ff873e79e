// Timed attention peek: a long loop may call it once per step; the dialogue
// service is asked only after more than the interval (SUBCORE word 1, ms)
// has passed since the last peek (SUBCORE word 0).
#include "qzdlm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "sysrt.h"

QZ_EXTERN_C QZ_API int C_subcore_peek(int op, int n) {
  switch (op) {
    case 0:
      SUBCORE.word(1) = static_cast<int>(static_cast<unsigned>(n) * 1000u);  // seconds to ms, wrapping
      return 0;
    case 1:
      SUBCORE.word(0) = SYS_env_time();
      return 0;
    case 2: {
      const int t = SYS_env_time();
      // Signed 32-bit difference, wrapping as the clock does.
      const auto elapsed = static_cast<int>(static_cast<unsigned>(t) - static_cast<unsigned>(SUBCORE.word(0)));
      if (elapsed > SUBCORE.word(1)) {
        SUBCORE.word(0) = t;
        return DLM_attn_peek(n);
      }
      return 0;
    }
    default:
      return 0;
  }
}
