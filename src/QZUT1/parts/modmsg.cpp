// Tells the user why an element may not be changed: message 6 while a part
// is open in the active model, else 5, with the model kind inserted.
#include "qzcvt.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API void C_parts_modmsg(void) {
  const int message = C_parts_ckpartmd(1, MD.active()) != 0 ? 6 : 5;
  const char* kind = "V3 ";
  switch (C_sgldbl_qrymtype()) {
    case 1: kind = "V2S"; break;
    case 2: kind = "V2D"; break;
    default: break;
  }
  DLM_msg_setblock(25);
  DLM_msg_pcmsgc(message, 1, kind);
  DLM_msg_endblock(25);
}
