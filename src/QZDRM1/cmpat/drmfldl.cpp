// The erase step and pack before a model is filed: what an older reader
// cannot take is erased (with a warning for each kind), then the model is
// packed and, unless the drawing carries features marked for the newer
// format, its element headers are compacted.
//
// Workload: once per filing; the pack touches every word of the model.
#include "qz_outside.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzin.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts1.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::cmpat {
int hdpack_checked();
}

namespace {

constexpr std::size_t kPartDetail = 6014, kStructure = 6015, kBrokenOut = 7522, kParts = 7523;

bool older(int type) { return type == 1 || type == 2; }

// The four erase-step flags; the model-data queries only for an older type,
// the parts query also for the current type unless `parts_only_older`.
void set_flags(int type, bool parts_only_older) {
  for (const std::size_t w : {kPartDetail, kStructure, kBrokenOut, kParts}) V2V3MD.word(w) = 0;
  if (type != 3) {
    V2V3MD.word(kPartDetail) = C_meqry_pdchk();
    V2V3MD.word(kStructure) = C_mgqry_chkstc();
    V2V3MD.word(kBrokenOut) = C_meqry_chkbkout();
  }
  if (type != 3 || !parts_only_older) V2V3MD.word(kParts) = C_parts_ckexstrp();
}

// Erase-step steps 1 and 2: the older-format warnings and item removal.
void older_format_start(int type, int model) {
  if (older(type) && C_flut_gtcomprs() == 1) C_errut_warning_set(111);
  if (older(type)) {
    const ElementPointer header{model, 1};
    C_meers_deladta(&header, 1, 5100);
  }
}

// Erase-step steps 6 to 9.
void erase_end(int type, int model, int* status) {
  if (C_group_chkgpvu() != 0) C_group_grpvuabt();
  if (older(type) && C_init1_gtsymcnt() == 0 && C_init1_gtqzsifg() == 0) C_meers_erases(2, status);
  if (QZPF3.word(71) == 1) {
    C_pdu_filver(1);
    C_meers_rstrall();
  }
  if (older(type) && C_mltmi_pviget(model, nullptr, nullptr, nullptr) != nullptr) C_errut_warning_set(110);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_cmpat_drmfldl(void) {
  const int type = C_sgldbl_qrymtype();
  const int model = MD.active();
  set_flags(type, false);
  older_format_start(type, model);
  if (V2V3MD.word(kParts) != 0) C_parts_destryrp(model);
  if (V2V3MD.word(kPartDetail) != 0) {
    C_meers_pders();
    C_errut_warning_set(456);
  }
  if (V2V3MD.word(kStructure) != 0) {
    C_cvt_ersstc();
    C_errut_warning_set(457);
  }
  if (QZPF3.word(68) == 1) {
    if (V2V3MD.word(kBrokenOut) != 0) {
      C_meers_ersbkout();
      C_errut_warning_set(487);
    }
    if (V2V3MD.word(kParts) != 0) {
      C_meers_ersrfp();
      C_errut_warning_set(488);
    }
  }
  int status = 0;
  erase_end(type, model, &status);

  char name[40], code[4], attributes[2], compat[16];
  C_mltmi_drmatr(0, model, name, code, attributes, compat);
  const int marks = C_cmpat_drmfck2(code, compat);
  MDLCTL.word(0) = 1;
  C_mgrpl_pack();
  MDLCTL.word(0) = 0;
  if (marks != 0) return 0;
  return qz::cmpat::hdpack_checked();
}

QZ_EXTERN_C QZ_API void C_cmpat_drmflck(void) { set_flags(C_sgldbl_qrymtype(), true); }

QZ_EXTERN_C QZ_API int C_cmpat_drmfldlx(int32_t* status) {
  const int type = C_sgldbl_qrymtype();
  const int model = MD.active();
  older_format_start(type, model);
  C_parts_destryrp(MD.current());
  C_meers_pders();
  C_errut_warning_set(456);
  C_cvt_ersstc();
  C_errut_warning_set(457);
  if (QZPF3.word(68) == 1) {
    C_meers_ersbkout();
    C_errut_warning_set(487);
    C_meers_ersrfp();
    C_errut_warning_set(488);
  }
  int s = 0;
  erase_end(type, model, &s);
  const int r = C_cmpat_drmmdlut(3);
  if (status != nullptr) *status = r;
  return r;
}
