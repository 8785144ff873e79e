// Initialisation of the overlay tables: every slot free, no member loaded,
// overlay mode off, the starting colour mode, no saved view.
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace ovy2 = qz::ovy2;
namespace ovy3 = qz::ovy3;

QZ_EXTERN_C QZ_API void C_ovut2_ovinitia(void) {
  FKOVY2.word(ovy2::kFirstUsed) = 1;
  FKOVY2.word(ovy2::kLastUsed) = 0;
  FKOVY2.word(ovy2::kCurrentMember) = 0;
  FKOVY2.word(ovy2::kListWindow) = 0;
  FKOVY2.word(ovy2::kMemberCount) = 0;
  FKOVY2.word(ovy2::kMaxMembers) = ovl::kMembers;
  FKOVY2.word(ovy2::kShownLoaded) = 0;
  // Slot 0 stands for the overlay drawing itself, so it is reset too. Model numbers are only
  // forgotten here, which is why C_ovut2_ovclear closes the models first.
  for (int n = 0; n <= ovl::kMembers; ++n) {
    ovl::load_state_of(n) = ovl::kNotLoaded;
    ovl::not_allocated_of(n) = 0;
    ovl::model_of(n) = 0;
    OvMemberEntry& e = ovl::entry(n);
    e = OvMemberEntry{};
    e.status = ovl::kFree;
    e.show = 1;
    e.plot = 1;
    std::memset(e.name, ' ', sizeof e.name);
  }
  FKOVY2.word(ovy2::kOverlayMode) = 0;
  // C_ovut2_ckovcolr reads this same word before it is overwritten. A setting of 11 at the first
  // call gives mode 1; if the mode is then changed to 2, the next initialisation keeps 2.
  FKOVY2.word(ovy2::kColourMode) = C_ovut2_ckovcolr();
  auto view = FKOVY3.bytes(ovy3::kSavedViewByte, ovy3::kSavedViewBytes);
  view[0] = ' ';
  view[1] = ' ';
  FKOVY3.word(ovy3::kViewSaved) = 0;
  FKOVY3.word(ovy3::kCleared) = 0;
}
