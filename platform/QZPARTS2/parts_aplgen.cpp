// Parts records of a filed drawing: recording stand-in.
#include "qz_outside.h"
#include "qzparts2.h"

extern "C" int C_parts_aplgen(int options, int volume, const char* group, const char* user, const char* file) {
  (void)group;
  (void)user;
  (void)file;
  return qz::outside::call("C_parts_aplgen", {options, volume}, 0);
}
