// Preview of the edit menu's move: a copy of the dimension being edited,
// moved to the cursor, and in the datum case a copy of the datum witness
// line drawn to it.
//
// Workload: one copy of a dimension (a dozen members) per cursor move.
#include <array>
#include <cstdint>

#include "common/model_word.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/edit_menu.h"
#include "QZDM/internal/preview_copy.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

// The cursor position for the event: a move, or a point element under the
// cursor. False for any other event.
bool my_position(int event, std::array<double, 2>& at) {
  if (event == 2) {
    DLM_attn_ind(at.data());
    return true;
  }
  if (event != 1) return false;
  ElementPointer e{}, e2{};
  std::int32_t tp[2] = {0, 0};
  std::int32_t cls = 0;
  double p[2] = {0.0, 0.0};
  if (DLM_attn_select(&e, tp, &e2, &cls, p) != 0) return false;
  const ElementPointer* point = tp[0] == 1 ? &e : (cls == 1 ? &e2 : nullptr);
  if (point == nullptr || C_mgqry_getgt(point) != 1) return false;
  return C_mgqry_retrve(point, 2, 0, at.data()) == 0;
}

// Members that the copy leaves out: in a set of type 3015 other than a
// curve dimension (12), the lines and arcs of kinds 4 to 6 (leader legs and
// extensions), which the move makes again; angle dimensions (7, 8) keep
// them, whatever their kind code.
bool my_left_out(int gt, int sgt, const ElementPointer& member) {
  if (gt != 3015 || sgt == 12 || sgt == 7 || sgt == 8) return false;
  const int t = C_mgqry_getgt(&member), k = C_mgqry_getsgt(&member);
  return (t == 2 || t == 3) && k >= 4 && k <= 6;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmedit_rb(int event, void* data, ElementPointer* out) {
  (void)data;
  if (out == nullptr) return 0;
  std::array<double, 2> at{};
  if (!my_position(event, at)) return 0;
  edit_u1 = at;
  const ElementPointer dim = edit_iptrdmx;

  const int gt = C_mgqry_getgt(&dim), sgt = C_mgqry_getsgt(&dim);
  ElementPointer copy_set{dim.model, 0};
  const int made = copy_for_preview(
      dim, [gt, sgt](const ElementPointer& m) { return my_left_out(gt, sgt, m); }, out, copy_set);
  if (made != kPreviewMade) return made;

  int st = 0;
  C_fkdm2_dmprim(&copy_set);
  std::array<double, 2> previous{};
  C_fkdm2_movdim(1, &copy_set, edit_u1.data(), previous.data(), &st);
  out[0] = copy_set;
  if (st == kStoreFull) return kPreviewCopyFailed;
  if (st != 0) {
    // A move that cannot be made shows nothing; the copy goes again.
    drop_preview(copy_set);
    return 0;
  }
  if (!datum_case(edit_ioptrb, dim)) return 1;

  // The datum witness line drawn to the moved copy.
  std::array<double, 2> end{};
  if (!datum_end(end)) return 1;
  ElementPointer wit{dim.model, 0};
  C_mgcrt_cpyelt(&DM_witptr, qz::vmi::HeaderValues{}, &wit, &st);
  if (st != 0) return st == kStoreFull ? kPreviewCopyFailed : 1;
  double rec[5] = {};
  int lst = 1;
  C_geom_ptlpt(DM_pnt.data(), end.data(), rec, &lst);
  if (lst == 0) C_mgrpl_replce(&wit, 5, 0, rec);
  out[1] = wit;
  return 2;
}
