// Member model services: switching the active member. The view of the
// active model is kept around the switch, the member to become active is
// shown (called when needed), and the selection lists are rebuilt for its
// model.
//
// Workload: at most one drawing call per switch.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"

namespace ovl = qz::ovl;
namespace ovy2 = qz::ovy2;

namespace {
constexpr int kRefused = 4;

// Applies member k's colour to its model with `active` counted as the
// active member for the moment (statuses put back afterwards).
void colour_as_if_active(int k, int active) {
  int was = 0;
  C_ovut2_getact(&was);
  if (ovl::is_member(was)) ovl::entry(was).status = ovl::kInactive;
  if (ovl::is_member(active)) ovl::entry(active).status = ovl::kActive;
  C_ovut2_ovcolr(ovl::model_of(k), ovl::entry(k).colour);
  if (ovl::is_member(active)) ovl::entry(active).status = ovl::kInactive;
  if (ovl::is_member(was)) ovl::entry(was).status = ovl::kActive;
}
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_chgact(int member, QzCallCallback callback, int flags) {
  if (!ovl::is_member(member) || ovl::entry(member).status == ovl::kFree) return kRefused;
  int old = 0;
  C_ovut2_getact(&old);
  if (old == member) return 0;
  int status = 0;
  C_ovut2_ovchkvu(1, &status);
  if (status != 0) return kRefused;
  const bool coloured = FKOVY2.word(ovy2::kColourMode) != 0;
  // The old active member's colour as it will be once it is inactive.
  if (coloured && ovl::is_member(old)) colour_as_if_active(old, member);
  C_mwhut_clsdtwin();
  const int r = C_ovut2_chgsho(member, 1, callback, flags);
  if (r != 0) {
    // The old member stays active: its colour goes back to an active one's.
    if (coloured && ovl::is_member(old)) C_ovut2_ovcolr(ovl::model_of(old), ovl::entry(old).colour);
    return r == 991 || r == 40 || r == 90 ? kRefused : r;
  }
  FKOVY2.word(ovy2::kCurrentMember) = member;
  C_ovut2_setact();
  const std::int32_t model = ovl::model_of(member);
  ovl::activate_member_model(model);
  C_ovut2_ovchkvu(2, &status);
  if (status != 0) return kRefused;
  if (coloured) C_ovut2_ovcolr(model, ovl::entry(member).colour);
  return 0;
}
