// Closes the detail pages of the drawing (or of the overlay drawing) and
// goes back to the main page. The overlay management calls it before it
// changes its members.
#include "page_common.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzut4.h"

QZ_EXTERN_C QZ_API int C_mwhut_clsdtwin(void) {
  using namespace qz::mwhut;
  const int remembered = MD.current();
  C_mltmi_micrnt(MD.active());
  int details = 0;
  C_cel_gtdtcnt2(&details);
  if (details == 0) return kNoDetail;  // the active model stays current

  DwmModelInfo record{};
  if (FKOVY2.word(3) == 1) {
    int overlay = 0;
    C_ovut2_ovparmno(&overlay);
    record.w[70] = overlay;
  } else {
    record.w[70] = MD.active();
  }
  for (int k = 1; k <= details; ++k) {
    record.w[74] = k;
    if (DWM_mwh_CheckVudetNo(1, record) == 0) continue;
    DWM_mwh_SetFKFlag(2);
    const int code = DWM_mwh_DeletePage(record);
    DWM_mwh_SetFKFlag(1);
    if (code != 0) break;
  }
  record.w[74] = 0;
  const int result = DWM_mwh_ActivePage(record);
  if (result != 0) C_errut_mwherrut(kReportActivate, 0, result);
  C_mltmi_micrnt(remembered);
  return result;
}
