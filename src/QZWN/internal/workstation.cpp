// The work-station element of the saved windows and screens (see
// workstation.h).
#include "QZWN/internal/workstation.h"

#include "QZWN/internal/target.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::wn {

bool overlay_mode() {
  constexpr std::size_t kOverlayMode = 3;
  return FKOVY2.word(kOverlayMode) != 0;
}

TargetActive::TargetActive() : active_(MD.active()), overlay_(overlay_mode()) {
  if (overlay_) C_mltmi_miactv(target_model());
}
TargetActive::~TargetActive() {
  if (overlay_) C_mltmi_miactv(active_);
}

bool workstation(ElementPointer& element) {
  int status = 1;
  element = {0, 0};
  C_mecrt_getwst(&element, &status);
  return status == 0;
}

}  // namespace qz::wn
