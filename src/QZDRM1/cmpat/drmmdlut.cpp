// The model copy that drawing filing keeps around the write, and the pack
// of the current model before it.
//
// Workload: once per filing; the copy and the pack touch every word of the
// model.
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kCopyKey = 9000;
int mno = 0;  // model whose copy is kept under kCopyKey

}  // namespace

namespace qz::cmpat {
// Header compaction and model check after a pack: 0, 80 (a failed
// compaction when QZPF2 word 46 is 2) or 90 (a failed model check).
int hdpack_checked() {
  MDLCTL.word(0) = 1;
  int status = 0;
  C_mgrpl_hdpack(2, &status);
  int result = 0;
  if (QZPF2.word(46) == 2 && status != 0 && status != 10) {
    result = 80;
  } else {
    int check = 0;
    C_mgqry_mdlchk(&check);
    result = (check == 0 || check == 20) ? 0 : 90;
  }
  MDLCTL.word(0) = 0;
  return result;
}
}  // namespace qz::cmpat

QZ_EXTERN_C QZ_API int C_cmpat_drmmdlut(int mode) {
  if (mode == 1) {
    mno = MD.current();
    return C_mdlut_mdlsave(mno, kCopyKey) != 0 ? 10 : 0;
  }
  if (mode == 2) {
    int result = 0;
    if (C_mdlut_mdlrstr(mno, kCopyKey) != 0) result = 20;
    else C_mltmi_micrnt(mno);
    C_group_chggpmdl();
    C_group_inttmp();
    return result;
  }
  if (mode == 3) {
    MDLCTL.word(0) = 1;
    C_mgrpl_pack();
    MDLCTL.word(0) = 0;
    return qz::cmpat::hdpack_checked();
  }
  return 0;
}

namespace {
int msho = 0;  // show attribute saved by C_cmpat_drmmdlut_x mode 1
}

QZ_EXTERN_C QZ_API void C_cmpat_drmmdlut_x(int mode, int key, int32_t* model_key, int32_t* result) {
  if (model_key == nullptr || result == nullptr) return;
  if (mode == 1) {
    *result = 0;
    *model_key = 0;
    const int current = MD.current();
    msho = C_mltmi_miqatr(current, 3);
    if (C_mdlut_mdlsave(current, key) == 0) *model_key = C_mltmi_miqatr(current, 1);
  } else if (mode == 2) {
    const int model = C_mltmi_mifind(*model_key);
    C_mdlut_mdlrstr(model, key);
    C_mltmi_miattr(model, 3, msho);
    C_mltmi_miactv(model);
    C_group_chggpmdl();
    C_group_inttmp();
  } else if (mode == 3) {
    if (C_cmpat_drmmdlut(3) != 0) *result = 40;
    const int copy = C_mltmi_mifind(key);
    C_mltmi_miactv(copy);
    C_mltmi_miattr(copy, 3, 1);
    C_mltmi_miattr(C_mltmi_mifind(*model_key), 3, 0);
  }
}
