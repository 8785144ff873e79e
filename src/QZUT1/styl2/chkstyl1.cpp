// The default line style, read once from MODAL word 1 and kept for the run.
#include "qzincl.h"
#include "qzut1.h"

namespace {
int g_default_style = -1;  // -1 until the first call
}

QZ_EXTERN_C QZ_API int C_styl2_chkstyl1(void) {
  if (g_default_style < 0) {
    const int v = MODAL.word(1);
    g_default_style = (v < 0 || v > 7) ? 0 : v;
  }
  return g_default_style;
}
