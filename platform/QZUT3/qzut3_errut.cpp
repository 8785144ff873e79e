// Window-manager and pop-up error reports of the utility-library stand-in: recorded in
// the shared display log, nothing is shown.
#include "qzssr.h"
#include "qzut3.h"

extern "C" void C_errut_mwherrut(int kind, int flag, int code) {
  qz::display::record("C_errut_mwherrut", {kind, flag, code}, nullptr);
}

extern "C" void C_errut_pop_errut(void) { qz::display::record("C_errut_pop_errut", {}, nullptr); }

extern "C" void C_errut_dwgio_errut(int kind, int a, int b, int c, int volume, const char* /*group*/,
                                    const char* /*user*/, const char* /*name*/, int code) {
  qz::display::record("C_errut_dwgio_errut", {kind, a, b, c, volume, code}, nullptr);
}
