// Timed abort check of a long operation: start, poll no more often than the
// interval (SUBCORE word 1, ms; last poll in word 2), end.
#include "qzdlm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "sysrt.h"

QZ_EXTERN_C QZ_API int C_subcore_abort(int op, int n) {
  switch (op) {
    case 0: {
      const int started = DLM_msg_abort(0, n);
      if (started != 0) return started;
      SUBCORE.word(2) = SYS_env_time();
      return DLM_msg_abort(1, 0);
    }
    case 1: {
      const int t = SYS_env_time();
      const auto elapsed = static_cast<int>(static_cast<unsigned>(t) - static_cast<unsigned>(SUBCORE.word(2)));
      if (elapsed > SUBCORE.word(1)) {
        SUBCORE.word(2) = t;
        return DLM_msg_abort(1, n);
      }
      return 0;
    }
    case 2:
      return DLM_msg_abort(2, n);
    case 3:
      SUBCORE.word(1) = static_cast<int>(static_cast<unsigned>(n) * 1000u);  // seconds to ms, wrapping
      return 0;
    default:
      return 0;
  }
}
