// Parameter reset of a newly started or called drawing: recording stand-in.
#include "qz_outside.h"
#include "qzin.h"

extern "C" int C_init1_rstprm(int mode) { return qz::outside::call("C_init1_rstprm", {mode}, 0); }
