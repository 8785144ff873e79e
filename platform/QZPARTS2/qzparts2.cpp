// Part-model state of the parts-library stand-in.
#include "qzparts2.h"

namespace qz::parts {
// Keeps one set of mode switches in a function-local static that the getters read afresh on each
// call; C_parts_stmodelm writes only modelm, and the other switches change through the reference
// returned here.
State& state() {
  static State s;
  return s;
}
}  // namespace qz::parts

extern "C" int C_parts_gtmodelm(void) { return qz::parts::state().modelm; }
extern "C" int C_parts_gtpartsm(void) { return qz::parts::state().partsm; }
extern "C" int C_parts_gtpckelm(void) { return qz::parts::state().pckelm; }
extern "C" int C_parts_gtcontsh(void) { return qz::parts::state().contsh; }
extern "C" int C_parts_gtcontpk(void) { return qz::parts::state().contpk; }
extern "C" int C_parts_gttoppar(void) { return qz::parts::state().toppar; }
extern "C" void C_parts_stmodelm(int mode) { qz::parts::state().modelm = mode; }
