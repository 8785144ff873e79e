// Erases every element the temporary-element walk visits, walking the
// header array backwards (see tmpers.cpp).
//
// Workload: once after a command that stored working elements.
#include "QZVMI2/internal/temporaries.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgers_tmpersb(void) { qz::vmi2::erase_temporaries(C_mgqry_bnexte3); }
