// Store step of the dimension builders: the dimension set with its members
// and special doubles (creation), or the rewritten dimension-line range of
// an existing set (rebuild).
//
// Workload: once per dimension built or previewed; up to eight members.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

int extra_count(int gt, int subtype) {
  if (subtype == 12) return 7;
  if (gt == 3016) return 4;
  return ((subtype == 7 || subtype == 8) && C_utdim_gtdimtyp() == 5) ? 4 : 2;
}

double arc_radius_double() { return DMSPC.real(spc::kArcRadiusByte); }

// A refused sub-data write may leave the sub-data element it stored outside
// the set (stored, then not added): the last element stored, a 3009 in no
// set. It is erased, so that a failed creation leaves nothing behind.
void erase_stray_sub_data(int model) {
  ElementPointer last{model, 0}, next{model, 0};
  for (ElementPointer at{model, 0};; at = next) {
    C_mgqry_lst2nx(&at, &next);
    if (next.index == 0 || next.index == at.index) break;
    last = next;
  }
  if (last.index != 0 && live(last) && C_mgqry_getgt(&last) == 3009 && C_meqry_qrymem(&last) == 0) {
    int st = 0;
    C_mgers_erasee(&last, &st);
  }
}

// Mode-1 branch. Result: the status.
int store_new(int gt, int subtype, double* value, ElementPointer* set) {
  const int extra = extra_count(gt, subtype);
  std::vector<ElementPointer> members;
  for (std::size_t k = 0; k < spc::kSlots; ++k) {
    const ElementPointer e = slot(k);
    if (e.index != 0 && live(e)) members.push_back(e);
  }
  const int n = static_cast<int>(members.size());
  int st = 0;
  // The count (members and special doubles, never 0) is the set's shown flag
  // for the model interface; no member list: they are added below.
  C_mecrt_makset(gt, subtype, n + extra, qz::vmi::NoMembers{}, set, &st);
  if (st > 0) return st;
  members.push_back(ElementPointer{set->model, 0});
  C_merpl_addmem(set, n, 0, members.data(), &st);
  if (st > 0) {
    C_meers_setutl(set, 4);
    return st;
  }
  if (DMDTA.word(dta::kPrimaryForm) == 2 && subtype != 7) *value = -*value;
  std::array<double, 7> doubles{*value, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const ElementPointer line = slot(kSlotLine);
  if (subtype == 12) {
    C_mgqry_retrve(&line, 4, 0, &doubles[2]);
    doubles[6] = arc_radius_double();
  } else {
    C_mgqry_retrve(&line, 2, 3, &doubles[2]);
  }
  C_merpl_putsdt(set, extra, 0, doubles.data(), &st);
  if (st != 0) {
    erase_stray_sub_data(set->model);
    C_meers_setutl(set, 4);
    return st;
  }
  if (subtype == 25 || subtype == 26) {
    st = C_utdim_ckrdiadt(set);
    if (st != 0) C_meers_setutl(set, 4);
  }
  return st;
}

// Rebuild branch. Result: the status.
int store_again(int gt, int subtype, const ElementPointer* set) {
  const ElementPointer line = slot(kSlotLine);
  const bool straight = gt == 3016 && subtype != 12 && subtype != 25 && subtype != 26;
  const bool recorded_angle = (subtype == 7 || subtype == 8) && C_utdim_gt5dimgt(set) == 3021;
  if (straight || recorded_angle) {
    double range[2] = {};
    if (C_mgqry_retrve(&line, 2, 3, range) != 0) return 1;
    return replace_special(*set, 2, range);
  }
  if (subtype == 12) {
    double ends[4] = {};
    if (C_mgqry_retrve(&line, 4, 0, ends) != 0) return 1;
    return replace_special(*set, 2, ends);
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_stodim(int mode, int gt, int subtype, double* value, ElementPointer* set, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  double zero = 0.0;
  if (value == nullptr) value = &zero;
  // A mode-11 creation comes with the set pointer cleared by the frame.
  const bool creation = mode == 1 || (mode == 11 && set->index == 0);
  st = creation ? store_new(gt, subtype, value, set) : store_again(gt, subtype, set);
  if (st != 0) return;
  std::int32_t first = 0;
  if (C_mgqry_retrve_l(set, 1, 1, &first) != 0 || first == 0) return;
  const ElementPointer sub{MD.current(), first};
  C_mgrpl_chgsgt(&sub, 0);
  double stored = *value;
  if (!creation) C_meqry_getsdt(set, 1, 0, &stored);
  C_mgrpl_chghls(&sub, stored < 0.0 ? 1 : 0);
}
