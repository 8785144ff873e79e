// Model display stand-in: recorded in the display log.
#include "qzmlsr.h"

#include "qzssr.h"

extern "C" int SSR_mlsr_ModelExpose(int model, int mode) {
  qz::display::record("SSR_mlsr_ModelExpose", {model, mode}, nullptr);
  return 0;
}

extern "C" int SSR_mlsr_MakeExpose(int expose, int mode) {
  qz::display::record("SSR_mlsr_MakeExpose", {expose, mode}, nullptr);
  return 0;
}
