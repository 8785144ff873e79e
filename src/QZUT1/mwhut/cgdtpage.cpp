// Shows a detail: in its page when it has one, else by changing the current
// window to it.
#include "page_common.h"
#include "qzdwm.h"
#include "qzut1.h"
#include "qzut3.h"

QZ_EXTERN_C QZ_API int C_mwhut_cgdtpage(int flag, DwmModelInfo record) {
  using namespace qz::mwhut;
  if (!detail_exists(record)) return kNoDetail;
  if (DWM_mwh_CheckVudetNo(1, record) == 0) {
    const int code = DWM_mwh_ChangeWindow(record);
    if (code != 0) {
      C_errut_mwherrut(kReportChangeWindow, 0, code);
      return code;
    }
    // The title refresh's own code goes back to the caller unreported.
    const int title = DWM_mwh_TitleString(record.w[70]);
    return title == 0 ? kWindowChanged : title;
  }
  return activate_page(flag, record);
}
