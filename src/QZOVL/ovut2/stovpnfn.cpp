// Rename by model: stores a new name for the overlay drawing or a loaded
// member.
#include <algorithm>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

QZ_EXTERN_C QZ_API int C_ovut2_stovpnfn(int model, const char* name) {
  const int slot = ovl::slot_of_model(model);
  if (slot < 0 || name == nullptr) return 1;
  if (slot == 0) {
    // 20 characters; the terminator after them stays.
    std::copy_n(name, ovl::kNameBytes, FKOVY2.bytes(qz::ovy2::kOverlayNameByte, ovl::kNameBytes).begin());
  } else {
    std::copy_n(name, ovl::kNameBytes, ovl::entry(slot).name);
  }
  return 0;
}
