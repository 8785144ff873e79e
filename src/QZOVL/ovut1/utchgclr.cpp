// Giving a member another overlay colour; a member whose colour is switched
// off keeps it switched off.
#include "QZOVL/internal/member_changes.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut1_utchgclr(int member, int colour) {
  if (!ovl::is_member(member)) return;
  if (ovl::entry(member).colour < 0) colour = colour == 0 ? ovl::kColourOff : -colour;
  C_ovut2_chgcolr(member, colour);
  ovl::store_member_list();
}
