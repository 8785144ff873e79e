// Parts data around filing: recording stand-ins.
#include "qz_outside.h"
#include "qzparts1.h"

extern "C" void C_parts_destryrp(int model) { qz::outside::call("C_parts_destryrp", {model}, 0); }
extern "C" int C_parts_ckexstrp(void) { return qz::outside::call("C_parts_ckexstrp", {}, 0); }

// Parts model and parts data around a drawing start or call.
extern "C" int C_parts_rmpartmd(int mode) { return qz::outside::call("C_parts_rmpartmd", {mode}, 0); }
extern "C" int C_parts_rebuldrp(int mode, int model, int volume) {
  return qz::outside::call("C_parts_rebuldrp", {mode, model, volume}, 0);
}
