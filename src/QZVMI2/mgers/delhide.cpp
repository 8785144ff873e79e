// Removes an element's hidden-line data (item 5101) and clears its hidden
// bit.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgers_delhide(const ElementPointer* e) {
  if (C_mgqry_gthiden(e) == 1 && C_meers_deladta(e, 1, 5101) == 0) C_merpl_sthiden(0, e);
}
