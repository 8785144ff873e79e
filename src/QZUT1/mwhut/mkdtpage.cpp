// Shows a detail in its own page of the drawing window, making the page the
// first time.
#include "page_common.h"
#include "qzdwm.h"
#include "qzut1.h"
#include "qzut3.h"

QZ_EXTERN_C QZ_API int C_mwhut_mkdtpage(int flag, DwmModelInfo record) {
  using namespace qz::mwhut;
  if (!detail_exists(record)) return kNoDetail;
  if (DWM_mwh_CheckVudetNo(1, record) == 0) {
    const int code = DWM_mwh_MakePage(record);
    if (code == 0) return kMade;
    C_errut_mwherrut(kReportMakePage, 0, code);
    return code;
  }
  return activate_page(flag, record);
}
