// Test hook: puts the private state of C_ovut2_ckovcolr back to its
// load-time values.
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

QZ_EXTERN_C QZ_API void C_ovut2_ckovcolr_reset(void) { qz::ovl::start_colour_mode() = {}; }
