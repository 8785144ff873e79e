// Erases the marker elements named in the seven slots of MRKDT, empties
// every slot and sets the marker count (GPCOM word 33) to 0.
//
// Workload: at most seven erases per call.
#include "qzincl.h"
#include "qzvmi2.h"

namespace {
constexpr int kMarkerSlots = 7;
constexpr int kMarkerCountWord = 33;
}  // namespace

QZ_EXTERN_C QZ_API void C_meers_delmrk(void) {
  for (int i = 0; i < kMarkerSlots; ++i) {
    const std::size_t w = 2 * static_cast<std::size_t>(i);
    const ElementPointer marker{MRKDT.word(w), MRKDT.word(w + 1)};
    if (marker.index == 0) continue;
    int ignored = 0;
    C_mgers_erasee(&marker, &ignored);
    MRKDT.word(w) = 0;
    MRKDT.word(w + 1) = 0;
  }
  GPCOM.word(kMarkerCountWord) = 0;
}
