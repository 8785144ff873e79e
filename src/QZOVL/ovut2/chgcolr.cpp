// Changing a member's overlay colour.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut2_chgcolr(int member, int colour) {
  if (!ovl::is_member(member) || C_ovut2_chkclno(colour) != 0) return 3;
  OvMemberEntry& e = ovl::entry(member);
  e.colour = static_cast<std::int16_t>(colour & 0xFFFF);
  // The entry keeps the colour as given; C_ovut2_ovcolr may change what the model gets, depending
  // on the colour mode and the active member.
  if (ovl::load_state_of(member) == ovl::kLoaded) C_ovut2_ovcolr(ovl::model_of(member), e.colour);
  return 0;
}
