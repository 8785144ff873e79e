// Restoring a stored status set: the recorded active member, show, plot
// flag and priority of the recorded members, then a full redisplay and the menu bar's origin check.
//
// Workload: at most one member switch and one drawing call per member.
#include <array>

#include "QZOVL/internal/member_changes.h"
#include "QZOVL/internal/ovl_tables.h"
#include "QZOVL/internal/status_sets.h"
#include "qzovl.h"
#include "qzut3_mnbar.h"

namespace ovl = qz::ovl;
namespace sets = qz::ovl::sets;

QZ_EXTERN_C QZ_API int C_fkov1_statrstr(int set, int* failed) {
  int none = 0;
  int& out = failed != nullptr ? *failed : none;
  out = 0;
  sets::use_model(ovl::model_of(0));
  OvStatusSet record{};
  const int read = C_ovut2_retsbov(set, &record);
  // Whatever the read gives, the active member's model is active again.
  sets::use_active_member();
  if (read == 1) return 2;
  if (read == 2) return 4;
  if (read != 0) return read;
  std::array<OvStatusTableEntry, ovl::kMembers> table{};
  C_ovut2_sbovlydt(2, table.data(), &record);
  const int result = C_ovut1_chgstat(table.data(), record.count, &out);
  ovl::store_member_list();
  if (FKOVY2.word(qz::ovy2::kListWindow) == 1) C_fkov1_ovdisplt();
  C_ovut2_ovdisp();
  C_mnbar_chkorgn();
  return result;
}
