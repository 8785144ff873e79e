// Temporary until the system services library lands: SYS_code_xlang, the
// language of the installation by the OEM code page, over a code page that
// tests set. Remove this folder when libSYS exports SYS_code_xlang.
#pragma once

#include <cstdint>

extern "C" {
// Writes the language of the installation by the OEM code page into
// *language: 10 for code page 932, 20 for 950, 30 for 949, 0 for any other.
// Returns its argument; a null argument is returned untouched.
int* SYS_code_xlang(int* language);
}

namespace qz::kerneltmp {
// Sets the OEM code page that SYS_code_xlang reads (default 437).
void set_oem_code_page(std::uint32_t code_page);
}  // namespace qz::kerneltmp
