// Show and no-show of every dimension of the drawing (menu items 12 and 13),
// or of the dimensions in the active view when QZPF3 word 1 is set.
//
// Workload: one walk of the model per command; each dimension set found is
// shown or unshown with all its members.
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzmlsr.h"
#include "qzmlt.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kDimensionClass = 7;
constexpr int kEnclosingType = 2003;
constexpr int kCloseMask = 8;  // the closing wait: confirm

bool is_dimension(int type) {
  return type == 3015 || type == 3016 || type == 3019 || type == 3020 || type == 3021;
}

// A dimension that the active-view walk passes over: it lies inside a
// type-2003 element whose subtype is neither 10 nor 20.
bool enclosed_elsewhere(const ElementPointer& owner) {
  if (owner.model == 0 || owner.index == 0) return false;
  if (C_mgqry_getgt(&owner) != kEnclosingType) return false;
  const int subtype = C_mgqry_getsgt(&owner);
  return subtype != 10 && subtype != 20;
}

// Walks the model (or the active view) and applies `code` to every
// dimension. Result: true when one was found.
bool apply_to_dimensions(bool view_form, int code) {
  bool found = false;
  ElementPointer previous{0, 0}, current{0, 0};
  for (;;) {
    ElementPointer owner{0, 0};
    if (view_form) {
      int extra = 0;
      C_mgqry_nextall(kDimensionClass, &previous, &current, &owner, &extra);
    } else {
      C_mgqry_nexte3(&previous, &current);
    }
    int bad = 0;
    C_mgqry_ptrchk(&current, &bad);
    if (bad != 0) break;
    // A walk that does not move on would never end.
    if (current.model == previous.model && current.index == previous.index) break;
    if (!(view_form && enclosed_elsewhere(owner)) && is_dimension(C_mgqry_getgt(&current))) {
      found = true;
      C_meers_setutl(&current, code);
    }
    previous = current;
  }
  return found;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmsho(int mode, int* out) {
  int scratch = 0;
  int& event = out != nullptr ? *out : scratch;
  if (mode != 0 && mode != 1) {
    event = 300;
    return;
  }
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(1, 0, 1);
  C_mgoper_rsttrv(1);

  // The drawing's model is walked; it is made current before its arrays are read.
  const bool view_form = QZPF3.word(1) != 0;
  C_mltmi_micrnt(MD.active());
  int view_model = 0, detail_flag = 0;
  ElementPointer view{0, 0}, detail{0, 0};
  qz::vmi1::ViewState axis{};
  if (view_form) {
    C_meqry_getvdp(&view_model, &view, &detail_flag, &detail);
    C_meoper_ptrax(11, &axis);
    C_mgoper_rstnexte(1);
  }
  C_mgoper_sttrvs(kDimensionClass, 0, 0, 0, 0, 0, 0, 0, view_form ? 1 : 0);

  const int code = mode == 1 ? (view_form ? 16 : 6) : (view_form ? 17 : 7);
  if (!apply_to_dimensions(view_form, code)) {
    DLM_msg_pcmsg(12);
    DLM_msg_pcmsg(30);
  } else {
    DLM_msg_pcmsg(mode == 1 ? 46 : 45);
  }

  if (view_form) {
    C_mgoper_rstnexte(2);
    C_disp_clrwdw();
    SSR_mlsr_ModelExpose(MD.active(), 1);
    C_meoper_setvdp(&view, detail_flag, &detail);
    C_meoper_ptrax(13, &axis);
  }
  C_mgoper_rsttrv(2);
  C_mltmi_mistrv(2);
  DLM_attn_attn(kCloseMask, &event);
}
