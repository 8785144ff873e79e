// Temporary until the system services library lands: the language of the
// installation by the OEM code page (see kerneltmp.h).
#include "kerneltmp.h"

namespace {
std::uint32_t g_oem_code_page = 437;
}  // namespace

extern "C" int* SYS_code_xlang(int* language) {
  if (language == nullptr) return language;
  switch (g_oem_code_page) {
    case 932: *language = 10; break;
    case 950: *language = 20; break;
    case 949: *language = 30; break;
    default: *language = 0; break;
  }
  return language;
}

namespace qz::kerneltmp {
void set_oem_code_page(std::uint32_t code_page) { g_oem_code_page = code_page; }
}  // namespace qz::kerneltmp
