// Definitions of the dimensioning common blocks (see qzincl_dim.h).
#include "qzincl_dim.h"

qz::WordBlock<128> DMDTA{};
qz::WordBlock<112> DMDEF{};
qz::WordBlock<88> DMSPC{};
qz::WordBlock<373> DMTXT{};
qz::WordBlock<9> DMCM2{};
qz::WordBlock<4> DMQCK{};

namespace qz::dm {
void reset_dim_blocks() {
  DMDTA.clear();
  DMDEF.clear();
  DMSPC.clear();
  DMTXT.clear();
  DMCM2.clear();
  DMQCK.clear();
}
}  // namespace qz::dm
