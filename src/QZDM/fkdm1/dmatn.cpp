// The dimensioning wait: only a menu selection or the end while the model
// is full.
#include "QZDM/internal/waits.h"
#include "qzdlm.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_fkdm1_dmatn(short mask, int* event) {
  int scratch = 0;
  int* ev = event != nullptr ? event : &scratch;
  if (qz::dm::model_full()) {
    DLM_attn_attn(qz::dm::kFullMask, ev);
    return 0;
  }
  DLM_attn_attn(static_cast<int>(mask), ev);  // sign-extended from 16 bits
  DLM_msg_clrlin(3);
  return 0;
}
