// Reset of the traversal selection of the model-interface stand-in: the
// state in which a command that chose its own classes leaves the walks.
//
// Workload: one call per command that selected classes.
#include <cstdint>

#include "qzvmi1.h"

extern "C" void C_mgoper_rstrvs(void) {
  const std::int32_t none[1] = {0};
  C_mgoper_settrv(none, 0, 0);
}
