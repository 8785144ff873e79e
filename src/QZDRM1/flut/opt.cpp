// Retained display options of native drawing selections: one 60-byte block
// per selection kind (words 0, 2, 3 the image, text and preview options;
// words 4 to 6 1, word 8 255, the others 0).
//
// Workload: a few selection kinds.
#include "QZDRM1/internal/option_list.h"
#include "qzdrm1.h"

namespace {

using List = qz::drm::OptionList<QZ_OPT_SETTINGS_BYTES / 4>;

void fresh(List::Block& b) {
  b.fill(0);
  b[4] = 1;
  b[5] = 1;
  b[6] = 1;
  b[8] = 255;
}

List g_list(fresh);

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_optinit(void) { return g_list.add(0) ? 0 : 1; }
QZ_EXTERN_C QZ_API int C_flut_optrtrv(int kind, void* block) { return g_list.retrieve(kind, block); }
QZ_EXTERN_C QZ_API int C_flut_optrplc(int kind, const void* block) { return g_list.replace(kind, block); }
QZ_EXTERN_C QZ_API int C_flut_optterm(void) {
  g_list.clear();
  return 0;
}
QZ_EXTERN_C QZ_API int C_flut_optimage(int value) { return g_list.set_option(List::kImage, value); }
QZ_EXTERN_C QZ_API int C_flut_opttext(int value) { return g_list.set_option(List::kText, value); }
QZ_EXTERN_C QZ_API int C_flut_optprev(int value) { return g_list.set_option(List::kPreview, value); }
