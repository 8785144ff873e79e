// Definitions of the corner and offset common blocks.
#include "qzincl_corner.h"

#define QZ_DEFINE_CORNER_BLOCK(name, words) qz::WordBlock<words> name{};
QZ_CORNER_BLOCKS(QZ_DEFINE_CORNER_BLOCK)
#undef QZ_DEFINE_CORNER_BLOCK

namespace qz::corner {
void reset_corner_blocks() {
#define QZ_CLEAR_CORNER_BLOCK(name, words) name.clear();
  QZ_CORNER_BLOCKS(QZ_CLEAR_CORNER_BLOCK)
#undef QZ_CLEAR_CORNER_BLOCK
}
}  // namespace qz::corner
