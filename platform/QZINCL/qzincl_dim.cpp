// Definitions of the dimensioning common blocks (see qzincl_dim.h).
#include "qzincl_dim.h"

#define QZ_DEFINE_DIM_BLOCK(name, words) qz::WordBlock<words> name{};
QZ_DIM_BLOCKS(QZ_DEFINE_DIM_BLOCK)
#undef QZ_DEFINE_DIM_BLOCK

namespace qz::dm {
void reset_dim_blocks() {
#define QZ_CLEAR_DIM_BLOCK(name, words) name.clear();
  QZ_DIM_BLOCKS(QZ_CLEAR_DIM_BLOCK)
#undef QZ_CLEAR_DIM_BLOCK
}
}  // namespace qz::dm
