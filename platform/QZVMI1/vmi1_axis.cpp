// Saving and restoring the active view state (the active axis) around
// operations that change it.
#include <cstring>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {
qz::vmi1::ViewState g_state{};
}

extern "C" void C_meoper_ptrax(int op, void* buffer) {
  if (!qz::vmi1::core::given("C_meoper_ptrax", {{buffer, "buffer"}})) return;
  switch (op) {
    case 1:
    case 11:
      std::memcpy(buffer, &g_state, sizeof g_state);
      break;
    case 3:
    case 13:
      std::memcpy(&g_state, buffer, sizeof g_state);
      break;
    default:
      break;
  }
}

namespace qz::vmi1 {
ViewState& view_state() { return g_state; }
}  // namespace qz::vmi1
