// Run-wide file options: the model type of new and called drawings, the
// drawing system flag, the compress flag (PROFILE word 0, shared with the
// host), the model selection type with its menu-bar item, and the switch of
// the model type around a drawing call (before: the current slot is kept;
// after: the model type and the window data are put back).
//
// Workload: a few calls per drawing call.
#include "qzbar.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzincl_qzfile.h"
#include "qzmlt.h"

namespace {

int flopt_drwsys = 0;      // drawing system flag
int flopt_mode = 0;        // model type for drawings: 1, 2 older formats, 3 current
int flopt_mdlseltype = 0;  // model selection type
int before_cmno = 0;       // current model slot kept by C_flut_stflopt_pre

// The model whose window data belong to a slot: its parent, else itself.
int window_model(int slot) {
  const int parent = C_mltmi_miqatr(slot, 2);
  return parent != 0 ? parent : slot;
}

// The model type again from the current model.
void model_type_from_current() { C_sgldbl_chgmdtyp(C_sgldbl_qrymtype()); }

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_cfgsys(void) { return flopt_drwsys; }
QZ_EXTERN_C QZ_API int C_flut_cfssys(int flag) {
  flopt_drwsys = flag;
  return 0;
}
QZ_EXTERN_C QZ_API int C_flut_qrymtype(void) { return flopt_mode; }
QZ_EXTERN_C QZ_API int C_flut_chgmdtyp(int type) {
  flopt_mode = type;
  return 0;
}
QZ_EXTERN_C QZ_API int C_flut_gtcomprs(void) { return qz::profile::compress(); }
QZ_EXTERN_C QZ_API int C_flut_stcomprs(int flag) {
  qz::profile::set_compress(flag);
  return 0;
}
QZ_EXTERN_C QZ_API int C_flut_gtmdlsel(void) { return flopt_mdlseltype; }
QZ_EXTERN_C QZ_API int C_flut_stmdlsel(int type) {
  flopt_mdlseltype = type;
  DLM_mbar_atchange(94, 0, type != 0 ? 1 : 0);
  return 0;
}

QZ_EXTERN_C QZ_API int C_flut_stflopt_pre(void) {
  before_cmno = MD.current();
  C_sgldbl_chgmdtyp(flopt_drwsys != 0 ? 3 : flopt_mode);
  return 0;
}

QZ_EXTERN_C QZ_API int C_flut_stflopt_post(void) {
  model_type_from_current();
  const int remembered = MD.current();
  if (before_cmno != 0) {
    C_mltmi_micrnt(before_cmno);
    DWM_mwh_RestoreData(window_model(before_cmno));
    model_type_from_current();
    C_mltmi_micrnt(remembered);
  }
  DWM_mwh_RestoreData(window_model(remembered));
  model_type_from_current();
  if (before_cmno != 0) {
    C_mltmi_micsav(2, remembered);
    DWM_mwh_RestoreData(window_model(before_cmno));
  }
  return 0;
}
