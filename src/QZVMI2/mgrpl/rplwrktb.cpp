// Giving a work bit back to the model's table of work bits (MDLCTL word 1).
#include "qzincl.h"
#include "qzut4.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgrpl_rplwrktb(int b) { C_func2_zsetb(&MDLCTL.word(1), 32 - b, 0, 2); }
