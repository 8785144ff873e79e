// Moves text parameters between a caller's 14-word array and the current
// (TXTCM) and default (TXTDF) parameter blocks.
//
// Workload: once per text made or dialog shown.
#include "qzincl_text.h"
#include "qzut1.h"

namespace {

using qz::txtblk::kIntWord;
using qz::txtblk::kRealByte;

template <class Block>
void to_array(const Block& b, TextParameters& p) {
  for (int k = 0; k < 5; ++k) p.reals[k] = static_cast<float>(b.real(kRealByte + 8 * k));
  for (int k = 0; k < 9; ++k) p.ints[k] = b.word(kIntWord + k);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_cptxt_txtprm(int mode, TextParameters* parameters) {
  if (parameters == nullptr) return 1;
  TextParameters& p = *parameters;
  switch (mode) {
    case 0:
      for (int k = 0; k < 5; ++k) TXTCM.set_real(kRealByte + 8 * k, p.reals[k]);
      for (int k = 0; k < 9; ++k) TXTCM.word(kIntWord + k) = p.ints[k];
      break;
    case 1:
      to_array(TXTDF, p);
      break;
    case 2:
      to_array(TXTCM, p);
      break;
    case 10:
      TXTCM.set_real(kRealByte + 8 * 4, p.reals[4]);
      for (int k = 0; k <= 6; ++k) TXTCM.word(kIntWord + k) = p.ints[k];
      TXTCM.word(kIntWord + 8) = p.ints[8];
      break;
    default:
      return 1;
  }
  return 0;
}
