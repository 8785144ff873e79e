// Symbol set-up of a called drawing: recording stand-in.
#include "qz_outside.h"
#include "qzsy.h"

extern "C" int C_fksy1_autintsy(void) { return qz::outside::call("C_fksy1_autintsy", {}, 0); }
