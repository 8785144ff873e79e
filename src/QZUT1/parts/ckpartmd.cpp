// Part-model mode queries: kind 1 asks whether a current part is open in a
// model, kind 2 whether parts mode is on.
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int C_parts_ckpartmd(int kind, int model) {
  switch (kind) {
    case 1: return C_mgqry_getmcurp(model) != 0 ? 1 : 0;
    case 2: return C_parts_gtpartsm() != 0 ? 1 : 0;
    default: return 0;
  }
}
