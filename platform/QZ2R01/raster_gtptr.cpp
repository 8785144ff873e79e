// Raster data presence query: recording stand-in.
#include "qz2r01.h"
#include "qz_outside.h"

extern "C" int C_raster_gtptr(int* work) {
  if (work != nullptr) *work = 0;
  return qz::outside::call("C_raster_gtptr", {}, 1);
}
