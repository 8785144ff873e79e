// Text extents of the display stand-in: how many character cells a text
// takes and how far it reaches, by the rule stated in qzssr.h. The text
// services of the utilities measure leader legs and note gaps with it.
//
// Workload: one call per text made or changed; linear in the text length.
#include "qzssr.h"

extern "C" int SSR_ssr_TextXY(int mode, const char* text, int length, const double* size, double* extent,
                              double* cells) {
  qz::display::record("SSR_ssr_TextXY", {mode, length}, nullptr);
  if ((mode != 1 && mode != 2) || length < 0 || cells == nullptr || (length > 0 && text == nullptr)) return 1;
  long long n = 0;
  if (mode == 1) {
    n = length;
  } else {
    int i = 0;
    for (; i + 1 < length; i += 2) n += text[i] == 0 ? 1 : 2;
    if (i < length) n += 1;  // lone last byte
  }
  *cells = static_cast<double>(n);
  if (extent != nullptr && size != nullptr) {
    extent[0] = static_cast<double>(n) * (size[1] + size[2]);
    extent[1] = size[0];
  }
  return 0;
}
