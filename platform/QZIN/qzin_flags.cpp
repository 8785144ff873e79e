// Symbol count and symbol-file flag of the initialisation library:
// recording stand-ins.
#include "qz_outside.h"
#include "qzin.h"

extern "C" int C_init1_gtsymcnt(void) { return qz::outside::call("C_init1_gtsymcnt", {}, 0); }
extern "C" int C_init1_gtqzsifg(void) { return qz::outside::call("C_init1_gtqzsifg", {}, 0); }

extern "C" int C_init1_flgfldat(int mode) { return qz::outside::call("C_init1_flgfldat", {mode}, 0); }
extern "C" int C_init1_flgfluid(int mode) { return qz::outside::call("C_init1_flgfluid", {mode}, 0); }
