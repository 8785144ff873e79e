// Drops the elements of the protected-element service (type 3131) before
// filing, when the filing options ask for it: the one of every view
// (payload word 28), of every detail and part instance (payload word 27)
// and the model's own. The display buffers the service keeps for the
// element of each view, detail and part are released first;
// the elements go through the erase proper only (no set, group or
// temporary list is touched and the model is not marked changed). The walk
// runs in the parts-model mode, so that the elements of part instances pass
// the edit gate although no part is open.
// Workload: once per filing; one walk over the views, details and parts.
#include <cstdint>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzpd1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

namespace {

constexpr int kProtected = 3131;
constexpr int kViewWord = 28;    // in a view's payload
constexpr int kHolderWord = 27;  // in a detail's or part instance's payload

// Releases the buffers of the element named by payload word `word` of the
// active holder h and erases it.
void drop_named(int m, std::int32_t h, int word, int& result) {
  const std::int32_t x = vmi2::payload_word(h, word);
  if (x == 0) return;
  const ElementPointer e{m, x};
  C_pdu_cptfree(&e);
  C_pdu_mfree(&e);
  C_mgqry_ptrchk(&e, &result);
  if (result == 0) C_mgers_erasex(&e, &result);
}

// Walks the holders that `step` finds (views, details or parts) from the
// first until the walk ends or comes back to it.
void each_holder(int m, void (*step)(const ElementPointer*, ElementPointer*), bool views, int& result) {
  ElementPointer first{0, 0};
  step(&first, &first);
  if (first.index == 0) return;
  ElementPointer holder = first;
  do {
    if (views) {
      C_mgoper_activv(&holder);
    } else {
      C_mgoper_activd(1, &holder);
    }
    drop_named(m, holder.index, views ? kViewWord : kHolderWord, result);
    ElementPointer next{0, 0};
    step(&holder, &next);
    holder = next;
  } while (holder.index != 0 && holder.index != first.index);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_meers_pders(void) {
  int result = 0;
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 1);
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(1, 0, 2);
  const int m = MD.active();
  C_mltmi_micrnt(m);
  const std::int32_t word5 = MODEL.word(5), word6 = MODEL.word(6);
  const int part = C_mgqry_getmcurp(m);
  C_mgoper_setmcurp(0, m);
  MODEL.word(6) = 0;
  // With no part open, the elements inside part instances pass the edit
  // gate only in the parts-model mode.
  const int parts_mode = C_parts_gtmodelm();
  C_parts_stmodelm(1);

  each_holder(m, C_meqry_nextv, true, result);
  each_holder(m, C_meqry_nextd, false, result);
  each_holder(m, C_meqry_nextp, false, result);
  ElementPointer own{};
  result = C_meqry_getmdlh(kProtected, &own);
  if (result == 0) {
    C_mgqry_ptrchk(&own, &result);
    if (result == 0) C_mgers_erasex(&own, &result);
  }

  C_parts_stmodelm(parts_mode);
  C_mltmi_micrnt(m);
  MODEL.word(6) = word6;
  MODEL.word(5) = word5;
  C_mgoper_setmcurp(part, m);
  C_mgoper_rsttrv(2);
  C_mltmi_mistrv(2);
  return result;
}
