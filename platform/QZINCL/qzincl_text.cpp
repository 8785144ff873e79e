// Definitions of the text-parameter common blocks (see qzincl_text.h).
#include "qzincl_text.h"

qz::WordBlock<19> TXTCM{};
qz::WordBlock<19> TXTDF{};

namespace qz {
void reset_text_blocks() {
  TXTCM.clear();
  TXTDF.clear();
}
}  // namespace qz
