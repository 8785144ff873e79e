// Module entry of the dimensioning function: opens block 15, prepares the
// traversal and the settings, runs the menu loop and undoes what it
// prepared.
//
// Workload: once per use of the function by the host.
#include "QZDM/internal/dm_state.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzmlt.h"
#include "qzpd1.h"
#include "qzvmi1.h"

namespace {

constexpr int kBlock = 15;  // menu and message block of dimensioning

// Tolerance text height mode of deviations for a dimension type, set at the
// first entry.
int first_deviation_mode(int type) {
  if (type == 2 || type == 3) return 2;
  if (type == 4) return 3;
  return 1;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_maindm(void) {
  DLM_menu_setblock(kBlock);
  DLM_msg_setblock(kBlock);
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(2, 0, 1);
  C_utdim_dmint2();
  C_pdu_selcnt(1);
  C_pdu_selcnt(0);
  C_pdu_selmask(0, 0, 0);

  // While the host holds DMCM2 word 8 the first entry stays pending.
  if (DMCM2.word(qz::dm::cm2::kHostEntryFlag) == 0) {
    const int type = C_utdim_gtdimtyp();
    if (qz::dm::first_entry != 0) {
      DMDTA.word(qz::dm::dta::kDevTolHeight) = first_deviation_mode(type);
      qz::dm::first_entry = 0;
    }
  }

  C_mgoper_rsttrv(1);
  C_fkdm1_dimiso();
  C_mgoper_rsttrv(2);

  C_mltmi_mistrv(2);
  C_pdu_selcnt(2);
  DLM_menu_endblock(kBlock);
  DLM_msg_endblock(kBlock);
  return 1;
}
