// Parameter reset of the initialisation library stand-in: recorded only.
#include "qzin.h"
#include "qzssr.h"

extern "C" void C_qzprst(int mode, int* status) {
  qz::display::record("C_qzprst", {mode}, nullptr);
  if (status != nullptr) *status = 0;
}
