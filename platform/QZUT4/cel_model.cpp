// Detail-cell table of a whole model: freed and rebuilt after a drawing is
// read or created. Recording stand-ins.
#include "qz_outside.h"
#include "qzut4.h"

extern "C" int C_cel_frcel(int model) { return qz::outside::call("C_cel_frcel", {model}, 0); }
extern "C" int C_cel_mkcel(int model) { return qz::outside::call("C_cel_mkcel", {model}, 0); }
