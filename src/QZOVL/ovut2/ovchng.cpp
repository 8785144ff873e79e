// Normalising the stored member list of the current model: inactive
// entries without a name become free, purge marks become inactive, and the
// list ends at its last entry that is not free.
#include <array>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace ovl = qz::ovl;

namespace {
constexpr char kBlankName[ovl::kNameBytes + 1] = "                    ";
}

QZ_EXTERN_C QZ_API void C_ovut2_ovchng(int* status) {
  std::array<OvMemberEntry, ovl::kMembers> entries{};
  int count = 0;
  int result = C_meqry_getovly(ovl::kMembers, &count, entries.data());
  if (result == 0) {
    if (count < 0) count = 0;
    if (count > ovl::kMembers) count = ovl::kMembers;
    int last = 0;
    for (int k = 0; k < count; ++k) {
      OvMemberEntry& e = entries[static_cast<std::size_t>(k)];
      if (e.status == ovl::kInactive && C_func2_zcompc(e.name, kBlankName, ovl::kNameBytes) == 1) {
        e.status = ovl::kFree;
      } else if (e.status == ovl::kPurge) {
        e.status = ovl::kInactive;
      }
      if (e.status != ovl::kFree) last = k + 1;
    }
    result = ovl::put_member_list(last, entries.data());
  }
  if (status != nullptr) *status = result;
}
