// Plot definition check of the plot library: recording stand-in.
#include "qz_outside.h"
#include "qzfl1.h"

extern "C" int C_fkpl1_xmpldfc(int mode) { return qz::outside::call("C_fkpl1_xmpldfc", {mode}, 0); }
