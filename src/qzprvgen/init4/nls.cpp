// The generator's copies of NLS_code_getlang and NLS_code_sbcschk (see nls.h).
//
// Workload: called per byte of the names in a definition file; the language
// is asked once per process.
#include "qzprvgen/init4/nls.h"

#include "qzprvgen/prvsys.h"

namespace prvnls {
namespace {
int kept = 0;  // language once known, 0 while unknown
}

int NLS_code_getlang()
{
    if (kept != 0) return kept;
    switch (prvsys::xlang()) {
    case 10: case 11: kept = 1; break;
    case 20: case 21: kept = 2; break;
    case 30: case 31: kept = 3; break;
    default: kept = 0; break;
    }
    return kept;
}

int NLS_code_sbcschk(int mode, int byte)
{
    if (mode != 0 && mode != 1) return 0;
    byte &= 0xFF;
    if (mode == 1 && byte <= 127) return 1;
    if (mode == 0 && byte >= 32 && byte <= 126) return 1;
    if (byte < 128) return 0;
    const int lang = NLS_code_getlang();
    if (lang == 1) return (byte >= 161 && byte <= 223) ? 2 : 0;
    if (lang == 3) return (byte >= 193 && byte <= 252) ? 2 : 0;
    return 0;
}

void NLS_code_reset() { kept = 0; }

}  // namespace prvnls
