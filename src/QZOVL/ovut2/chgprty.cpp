// Changing a member's priority.
#include "QZOVL/internal/ovl_tables.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kPriorityAttribute = 5;
}

QZ_EXTERN_C QZ_API int C_ovut2_chgprty(int member, int priority) {
  if (!ovl::is_member(member) || C_ovut2_chkprty(priority) != 0) return 3;
  OvMemberEntry& e = ovl::entry(member);
  // C_ovut2_chkprty judged these same low 16 bits, so 65537 passes and is kept as 1.
  e.priority = static_cast<std::int16_t>(priority & 0xFFFF);
  // Without a loaded model the priority is kept in the table only.
  if (ovl::load_state_of(member) == ovl::kLoaded) C_mltmi_miattr(ovl::model_of(member), kPriorityAttribute, e.priority);
  return 0;
}
