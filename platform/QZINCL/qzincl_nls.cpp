// Definitions of the national language common blocks (see qzincl_nls.h).
#include "qzincl_nls.h"

qz::WordBlock<9156> NLSUCD{};
qz::WordBlock<335> NLSFIL{};
qz::WordBlock<2> NLSFL2{};
qz::WordBlock<90> NLSSPM{};

namespace qz {
void reset_nls_blocks() {
  NLSUCD.clear();
  NLSFIL.clear();
  NLSFL2.clear();
  NLSSPM.clear();
}
}  // namespace qz
