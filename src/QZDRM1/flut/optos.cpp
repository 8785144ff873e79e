// Retained display options of operating-system-directory selections: one
// 56-byte block per selection kind (words 0, 2, 3 the image, text and
// preview options; word 4 1; bytes 48 to 55 the configured file extension,
// zero-terminated; the others 0).
//
// Workload: a few selection kinds.
#include <cstring>

#include "QZDRM1/internal/option_list.h"
#include "qzdrm1.h"

namespace {

using List = qz::drm::OptionList<QZ_OPT_SETTINGS_OS_BYTES / 4>;

void fresh(List::Block& b) {
  b.fill(0);
  b[4] = 1;
  // the extension is at most four characters: it ends inside bytes 48 to 55
  const char* ext = C_drm_cfgext_os();
  std::memcpy(reinterpret_cast<char*>(b.data()) + 48, ext, std::strlen(ext) + 1);
}

List g_list(fresh);

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_optinit_os(void) { return g_list.add(0) ? 0 : 1; }
QZ_EXTERN_C QZ_API int C_flut_optrtrv_os(int kind, void* block) { return g_list.retrieve(kind, block); }
QZ_EXTERN_C QZ_API int C_flut_optrplc_os(int kind, const void* block) { return g_list.replace(kind, block); }
QZ_EXTERN_C QZ_API int C_flut_optterm_os(void) {
  g_list.clear();
  return 0;
}
QZ_EXTERN_C QZ_API int C_flut_optimage_os(int value) { return g_list.set_option(List::kImage, value); }
QZ_EXTERN_C QZ_API int C_flut_opttext_os(int value) { return g_list.set_option(List::kText, value); }
QZ_EXTERN_C QZ_API int C_flut_optprev_os(int value) { return g_list.set_option(List::kPreview, value); }
