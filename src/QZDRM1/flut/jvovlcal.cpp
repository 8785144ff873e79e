// The counterpart question of the drawing-window call.
// Workload: one message box per counterpart drawing shown.
#include "qzdlm.h"
#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_jvovlcal(int /*volume*/, const char* /*group*/, const char* /*user*/,
                                       const char* /*name*/) {
  DLM_msg_setblock(25);
  const int button = DLM_msg_msgbox(46, 20, 4);
  DLM_msg_endblock(25);
  return (button & 0x4) != 0 ? 0 : 80;
}
