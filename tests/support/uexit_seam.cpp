// The test side of the user-exit seam: keeps the reset the drawing resource
// library hands over when it is loaded (before main), and runs it on
// request.
#include "support/uexit_seam.h"

#include <cstdio>
#include <cstdlib>

#include "QZDRM1/internal/uexit_seam.h"

namespace {
void (*g_reset)(void) = nullptr;  // constant-initialised: set before main by the library
}  // namespace

extern "C" void C_uexit_test_seam(void (*reset)(void)) { g_reset = reset; }

namespace qz::test {

void reset_user_exits() {
  if (g_reset == nullptr) {
    std::fputs("the drawing resource library handed out no user-exit reset\n", stderr);
    std::abort();
  }
  g_reset();
}

}  // namespace qz::test
