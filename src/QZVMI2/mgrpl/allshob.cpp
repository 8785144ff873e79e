// Showing or hiding every element of a view. The gate of the show-bit writer
// is opened for the walk by parts-model mode, so elements of parts are
// reached too; everything the walk changes is put back.
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgrpl_allshob(int flag, const ElementPointer* view) {
  if (view == nullptr) return;
  C_mltmi_mistrv(1);
  C_mgoper_rsttrv(1);
  C_mltmi_mitrvs(1, 0, 2);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 0);
  const std::int32_t word5 = MODEL.word(5);
  const std::int32_t word6 = MODEL.word(6);
  qz::vmi1::ViewState saved{};
  C_meoper_ptrax(11, &saved);
  C_meqry_stnexte(view);
  const int parts_mode = C_parts_gtmodelm();
  C_parts_stmodelm(1);
  ElementPointer current{0, 0}, next{0, 0};
  for (;;) {
    C_mgqry_nexte(&current, &next);
    if (next.index == 0) break;
    C_mgrpl_setshob(flag, &next);
    current = next;
  }
  C_parts_stmodelm(parts_mode);
  MODEL.word(5) = word5;
  MODEL.word(6) = word6;
  C_meoper_ptrax(13, &saved);
  C_mltmi_mistrv(2);
  C_mgoper_rsttrv(2);
}
