// Definitions of the text-parameter common blocks (see qzincl_text.h).
#include "qzincl_text.h"

#define QZ_DEFINE_TEXT_BLOCK(name, words) qz::WordBlock<words> name{};
QZ_TEXT_BLOCKS(QZ_DEFINE_TEXT_BLOCK)
#undef QZ_DEFINE_TEXT_BLOCK

namespace qz {
void reset_text_blocks() {
#define QZ_CLEAR_TEXT_BLOCK(name, words) name.clear();
  QZ_TEXT_BLOCKS(QZ_CLEAR_TEXT_BLOCK)
#undef QZ_CLEAR_TEXT_BLOCK
}
}  // namespace qz
