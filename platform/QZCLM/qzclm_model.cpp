// Model colour calls of the colour library stand-in: recorded only (the
// colours themselves belong to the host's display).
#include "qz_outside.h"
#include "qzclm.h"

extern "C" {
int CLM_mltcl_SetModelColor(int model) { return qz::outside::call("CLM_mltcl_SetModelColor", {model}, 0); }
int CLM_mltcl_GetQZCOLORTBL(int table, int mode) {
  return qz::outside::call("CLM_mltcl_GetQZCOLORTBL", {table, mode}, 0);
}
int CLM_mltcl_InitializeColor(int mode) { return qz::outside::call("CLM_mltcl_InitializeColor", {mode}, 0); }
int CLM_mltcl_PutModelColor(int model) { return qz::outside::call("CLM_mltcl_PutModelColor", {model}, 0); }
}
