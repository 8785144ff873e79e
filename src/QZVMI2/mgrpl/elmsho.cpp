// The show test: shown and not partially shown.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_mgrpl_elmsho(const ElementPointer* e) {
  return (C_mgqry_getshob(e) != 0 && C_mgqry_getpshob(e) == 0) ? 1 : 0;
}
