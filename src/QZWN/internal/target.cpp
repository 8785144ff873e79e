// The target model of the window functions (see target.h).
#include "QZWN/internal/target.h"

#include "qzincl.h"
#include "qzincl_wn.h"
#include "qzovl.h"

namespace qz::wn {

int target_model() {
  constexpr std::size_t kOverlayMode = 3, kOverlayModel = 7;  // FKOVY2 words
  if (FKOVY2.word(kOverlayMode) != 1) return MD.current();
  if (WNCOM.word(kOverlayTarget) == 0) return FKOVY2.word(kOverlayModel);
  int model = 0;
  C_ovut2_ovactmno(&model);
  return model;
}

}  // namespace qz::wn
