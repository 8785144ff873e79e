// Shows the message of the first raised message flag, once, and clears all.
#include "qzdlm.h"
#include "qzut1.h"

namespace {
constexpr int kCommonBlock = 25;
}

QZ_EXTERN_C QZ_API int C_subcore_commsg(void) {
  DLM_msg_setblock(kCommonBlock);
  int message = 0;
  if (C_subcore_msgflg(3) != 0) {
    message = 1;
  } else if (C_subcore_msgflg(5) != 0) {
    message = 13;
  } else if (C_subcore_msgflg(7) != 0) {
    message = 72;
  }
  if (message != 0) DLM_msg_msgbox(message, 4, 4);
  DLM_msg_endblock(kCommonBlock);
  C_subcore_msgflg(0);
  return 0;
}
