// Member query of the overlay tables: the active member.
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kEntryBytes = 52;  // one OvMemberEntry of OVLY; status is its int16 at byte 0
}  // namespace

QZ_EXTERN_C QZ_API void C_ovut2_getact(int* member) {
  if (member == nullptr) return;
  *member = 0;
  for (int n = 1; n <= ovl::kMembers; ++n) {
    if (OVLY.half(static_cast<std::size_t>(n) * kEntryBytes) == ovl::kActive) {
      *member = n;
      return;
    }
  }
}
