// Applying an unpacked status set to the open overlay: the recorded active
// member, then show, plot flag and priority of every recorded member whose
// slot is still in use. Colours are not part of a set.
//
// Workload: at most one member switch and one drawing call per member.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kStopped = 4;
bool in_use(int member) { return ovl::entry(member).status != ovl::kFree; }
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut1_chgstat(const OvStatusTableEntry* table, int count, int* failed) {
  int none = 0;
  int& out = failed != nullptr ? *failed : none;
  out = 0;
  if (table == nullptr) return 0;
  int wanted = 0;
  for (int i = 0; i < ovl::kMembers && wanted == 0; ++i)
    if (table[i].status == ovl::kActive) wanted = i + 1;
  int active = 0;
  C_ovut2_getact(&active);
  if (wanted != 0 && wanted != active && in_use(wanted)) {
    const int r = C_ovut2_chgact(wanted, C_flut_passwd_only_cb, 8);
    if (r != 0) {
      out = wanted;
      return r;
    }
  }
  int seen = 0;
  for (int n = 1; n <= ovl::kMembers && seen < count; ++n) {
    const OvStatusTableEntry& row = table[n - 1];
    if (row.status != ovl::kFree) ++seen;
    if (!in_use(n)) continue;
    const int r = C_ovut2_chgsho(n, row.show, C_flut_passwd_only_cb, 8);
    if (r != 0) {
      out = n;
      return (r == 1 || r == 10 || r == 80 || r == 200) ? r : kStopped;
    }
    C_ovut2_chgplot(n, row.plot);
    C_ovut2_chgprty(n, row.priority);
  }
  return 0;
}
