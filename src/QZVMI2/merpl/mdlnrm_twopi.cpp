// Snaps a stored angle that is a full turn up to rounding to exactly 2 pi,
// so that full circles compare equal after files went through other hands.
// Called twice per arc by the model normalisation.
#include <array>

#include "QZVMI2/internal/geometry.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_mdlnrm_twopi(const ElementPointer* e, int index) {
  std::array<double, 1> v{};
  if (!qz::vmi2::read_reals(e, index, v)) return;
  if (v[0] > qz::vmi2::kTwoPiLow && v[0] < qz::vmi2::kTwoPiHigh && v[0] != qz::vmi2::kTwoPi) {
    v[0] = qz::vmi2::kTwoPi;
    C_mgrpl_replce(e, 1, index, v.data());
  }
}
