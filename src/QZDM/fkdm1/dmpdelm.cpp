// Notice of a protected dimension in the edit menu: the user is asked for
// another pick.
#include "qzdlm.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmpdelm(int* event) {
  int scratch = 0;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(277);
  DLM_msg_pcmsg(243);
  C_fkdm1_dmatn(1, event != nullptr ? event : &scratch);
}
