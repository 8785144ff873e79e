// Switching the overlay colour of members on or off. A switched-off colour
// is kept negative (colour 0 as -1000), so that switching it on again gives
// the colour back.
#include "QZOVL/internal/member_changes.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kColourChecks = 7;

int switched(int colour, bool off) {
  if (off) {
    if (colour == 0) return ovl::kColourOff;
    return colour > 0 ? -colour : colour;
  }
  if (colour == ovl::kColourOff) return 0;
  return colour < 0 ? -colour : colour;
}
}  // namespace

QZ_EXTERN_C QZ_API void C_ovut1_utclrmod(int count, const int* members, int off) {
  for (int k = 0; members != nullptr && k < count; ++k) {
    const int n = members[k];
    if (C_ovut2_ovchkdrw(kColourChecks, n) != 0) continue;
    C_ovut2_chgcolr(n, switched(ovl::entry(n).colour, off == 1));
  }
  ovl::store_member_list();
}
