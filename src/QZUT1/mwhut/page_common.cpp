// Detail check and page activation shared by C_mwhut_mkdtpage and
// C_mwhut_cgdtpage.
#include "page_common.h"

#include "qzdwm.h"
#include "qzut3.h"
#include "qzvmi1.h"

namespace qz::mwhut {

bool detail_exists(const DwmModelInfo& record) {
  int number = record.w[74];
  ElementPointer detail{};
  // Starts as failure, so the detail counts as missing unless C_meqry_dcheck sets 0.
  int status = 1;
  C_meqry_dcheck(&number, &detail, &status);
  return status == 0;
}

int activate_page(int flag, const DwmModelInfo& record) {
  if (flag == 1) DWM_mwh_SetFKFlag(2);
  const int code = DWM_mwh_ActivePage(record);
  // Put back to 1 before the code is examined, so a failed activation does not leave the flag at
  // 2.
  if (flag == 1) DWM_mwh_SetFKFlag(1);
  if (code == 0) return kActivated;
  C_errut_mwherrut(kReportActivate, 0, code);
  return code;
}

}  // namespace qz::mwhut
