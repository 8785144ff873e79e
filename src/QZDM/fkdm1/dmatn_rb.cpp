// The dimensioning wait with a rubber-band preview armed for it; DMDTA word
// 114 tells the construction code that a preview runs.
#include <cstdint>

#include "QZDM/internal/waits.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmatn_rb(int kind, QzdmRubberCallback callback, int data, short mask, int* event) {
  int scratch = 0;
  int* ev = event != nullptr ? event : &scratch;
  if (qz::dm::model_full()) {
    DLM_attn_attn(qz::dm::kFullMask, ev);
    return;
  }
  if (callback == nullptr) {
    C_fkdm1_dmatn(mask, ev);
    return;
  }
  DMDTA.word(qz::dm::dta::kRubberBandWait) = 1;
  // The data word travels to the callback as the dialogue service's data pointer.
  DLM_smart_rubber(kind, callback, reinterpret_cast<void*>(static_cast<std::intptr_t>(data)));
  DLM_attn_attn(static_cast<int>(mask), ev);
  DLM_msg_clrlin(3);
  DMDTA.word(qz::dm::dta::kRubberBandWait) = 0;
}
