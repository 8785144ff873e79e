// The rubber band of the horizontal and vertical command: the preview
// dimension for the cursor, built by the same construction call, subtype
// and record as the final dimension.
//
// Workload: one call per cursor move while the dimension-line prompt
// waits; each call builds one dimension (a dozen elements).
#include <cstdint>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/hzvt.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qz_tolerance.h"

namespace {

constexpr int kPreviewFull = 10000;
constexpr int kFullStatus = 100;

bool second_position_copied(int itype) {
  return itype == 1 || itype == 2 || itype == 3 || itype == 28 || itype == 29 || itype == 30;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmhzvt_rb(int event, void* /*data*/, ElementPointer* out) {
  using qz::dm::global_ioptrb;
  using qz::dm::global_u1_y;
  namespace hz = qz::dm::hzvt;
  hz::State& s = hz::state();
  double* position = global_u1_y.data();
  if (event == 2) {
    DLM_attn_ind(position);
  } else if (event == 1) {
    ElementPointer e{}, under{};
    std::int32_t type[2] = {0, 0};
    std::int32_t cls = 0;
    double at[2] = {0.0, 0.0};
    if (DLM_attn_select(&e, type, &under, &cls, at) != 0 || cls != 1) return 0;
    if (C_mgqry_retrve(&under, 2, 0, position) != 0) return 0;
  } else {
    return 0;
  }

  const bool parallel_first = s.dmpara_call == 1 && global_ioptrb >= 3 && hz::w0() != 3 && hz::w1() == 0 &&
                              s.auto_mode == 0;
  if (!parallel_first) hz::geometry(true);
  hz::choose_subtype();

  // The preview keeps its own pointer: the command's last dimension stays
  // named for its sequence.
  ElementPointer preview{};
  int iret = 0;
  if (DMDTA.word(qz::dm::dta::kTypeStyle) == 1 || s.datum == 0 || DMDTA.word(qz::dm::dta::kDatumSwitch) != 0) {
    C_fkdm2_makdim(1, 0, s.itype, global_u1_y.data(), &preview, &iret);
    if (s.type == 6 && second_position_copied(s.itype)) {
      global_u1_y[9] = global_u1_y[0];
      global_u1_y[10] = global_u1_y[1];
    }
  } else {
    C_fkdm2_makdim(11, 0, s.itype, global_u1_y.data(), &preview, &iret);
  }
  if (out != nullptr) out[0] = preview;
  if (iret == kFullStatus) return kPreviewFull;
  if (iret != 0) return 0;

  using qz::dm::slot;
  if (s.datum == 0) {
    if (hz::w0() == 0) {
      if (s.noshow == 1 || s.noshow == 2) {
        const ElementPointer wit = slot(s.noshow == 1 ? qz::dm::kSlotWitness1 : qz::dm::kSlotWitness2);
        C_mgrpl_sethidb(1, &wit);
      }
      s.noshow = 0;
    } else if (hz::w0() == 2 && hz::w1() > 0) {
      const ElementPointer wit = slot(qz::dm::kSlotWitness1);
      C_mgrpl_sethidb(1, &wit);
    }
    return 1;
  }
  if (hz::w0() != 2) return 1;
  const ElementPointer line = slot(qz::dm::kSlotLine);
  if (hz::w1() == 0) {
    if (global_u1_y[2] > qz::geom::resolution()) {
      if (C_fkdm1_dtmfln() != 0) return 1;
      if (out != nullptr) out[1] = qz::dm::DM_prptr;
      return 2;
    }
    std::int32_t values[QZ_HEADER_VALUES] = {};
    int n = 0;
    if (C_mgqry_retrvh(&line, values, &n) == 0) {
      values[6] = 3;
      C_mgrpl_replch(&line, values);
    }
    return 1;
  }
  // A later stacked dimension lies on the shared line from xynew to its
  // dimension line's second end.
  double a[2] = {0.0, 0.0}, e[2] = {0.0, 0.0};
  C_fkdm1_dmendp(&line, a, e);
  double rec[5] = {};
  int st = 0;
  C_geom_ptlpt(s.xynew.data(), e, rec, &st);
  if (st != 0) {
    DLM_msg_pcmsg(99);
    // Nothing is shown: the set built for this position goes again, so
    // that no preview is left behind in the model.
    C_meers_setutl(&preview, 4);
    if (out != nullptr) out[0] = ElementPointer{preview.model, 0};
    return 0;
  }
  C_mgrpl_replce(&line, 5, 0, rec);
  if (s.datum2 != 0) {
    const ElementPointer text = slot(qz::dm::kSlotText);
    C_fkdm2_dt2pos(C_utdim_gt5dimgt(&preview), &line, &text);
  }
  return 1;
}
