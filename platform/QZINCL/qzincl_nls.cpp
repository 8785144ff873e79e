// Definitions of the national language common blocks (see qzincl_nls.h).
#include "qzincl_nls.h"

qz::WordBlock<9156> NLSUCD{};

namespace qz {
void reset_nls_blocks() { NLSUCD.clear(); }
}  // namespace qz
