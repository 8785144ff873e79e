// Definitions of the national language common blocks (see qzincl_nls.h).
#include "qzincl_nls.h"

#define QZ_DEFINE_NLS_BLOCK(name, words) qz::WordBlock<words> name{};
QZ_NLS_BLOCKS(QZ_DEFINE_NLS_BLOCK)
#undef QZ_DEFINE_NLS_BLOCK

namespace qz {
void reset_nls_blocks() {
#define QZ_CLEAR_NLS_BLOCK(name, words) name.clear();
  QZ_NLS_BLOCKS(QZ_CLEAR_NLS_BLOCK)
#undef QZ_CLEAR_NLS_BLOCK
}
}  // namespace qz
