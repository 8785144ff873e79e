// Definitions of the corner and offset common blocks.
#include "qzincl_corner.h"

qz::WordBlock<88> CNCOM{};
qz::WordBlock<9> OFCM1{};
qz::WordBlock<218> OFCM2{};

namespace qz::corner {
void reset_corner_blocks() {
  CNCOM.clear();
  OFCM1.clear();
  OFCM2.clear();
}
}  // namespace qz::corner
