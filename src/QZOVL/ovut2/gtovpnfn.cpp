// Name by model: the overlay drawing's or a loaded member's drawing name.
#include <algorithm>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut2_gtovpnfn(int model, char* name) {
  const int slot = ovl::slot_of_model(model);
  if (slot < 0 || name == nullptr) return 1;
  if (slot == 0) {
    std::ranges::copy(FKOVY2.bytes(qz::ovy2::kOverlayNameByte, qz::ovy2::kOverlayNameBytes), name);
  } else {
    // The 20 name bytes and the zero byte that follows them in the entry.
    const OvMemberEntry& e = ovl::entry(slot);
    std::ranges::copy(e.name, name);
    name[ovl::kNameBytes] = static_cast<char>(e.reserved[0]);
  }
  return 0;
}
