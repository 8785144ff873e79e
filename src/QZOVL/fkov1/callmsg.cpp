// The member-call message: message 85 with the member's name, shown at once
// while members are called.
//
// Workload: one message per call.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_fkov1_callmsg(int member) {
  if (!ovl::is_member(member)) return;
  const auto name = ovl::name_of(member);
  DLM_msg_pcmsgc(85, 1, name.data());
  DLM_msg_mmdisp();
}
