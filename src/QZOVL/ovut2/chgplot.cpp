// Changing a member's plot flag.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut2_chgplot(int member, int plot) {
  if (!ovl::is_member(member)) return;
  // Only the table changes, loaded or not; C_ovut1_utplot stores the list afterwards.
  ovl::entry(member).plot = static_cast<std::int16_t>(plot & 0xFFFF);
}
