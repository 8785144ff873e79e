// Parts data around filing: recording stand-ins.
#include "qz_outside.h"
#include "qzparts1.h"

extern "C" void C_parts_destryrp(int model) { qz::outside::call("C_parts_destryrp", {model}, 0); }
extern "C" int C_parts_ckexstrp(void) { return qz::outside::call("C_parts_ckexstrp", {}, 0); }
