// Window data of a model in the drawing-window manager stand-in: the give
// back is recorded in the shared display log.
#include "qzdwm.h"
#include "qzssr.h"

extern "C" int DWM_mwh_RestoreData(int model) {
  qz::display::record("DWM_mwh_RestoreData", {model}, nullptr);
  qz::dwm::give_back(model);
  return 0;
}
