// Erases every element the temporary-element walk of the model interface
// visits (traversal class 8 with the erase-marked elements let in), walking
// the header array forwards; the traversal selection is put back.
//
// Workload: once after a command that stored working elements.
#include "QZVMI2/internal/temporaries.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgers_tmpers(void) { qz::vmi2::erase_temporaries(C_mgqry_nexte3); }
