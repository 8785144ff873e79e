// Show flag of a member in the stored member list.
#include <array>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API void C_ovut2_ovchksho(int member, int* shown) {
  std::array<OvMemberEntry, ovl::kMembers> entries{};
  int count = 0;
  int show = 1;
  if (C_ovut2_ovlyget(&count, entries.data()) == 0 && member >= 1 && member <= count) {
    show = entries[static_cast<std::size_t>(member - 1)].show == 0 ? 0 : 1;
  }
  if (shown != nullptr) *shown = show;
}
