// Erase check: may the element be erased? Callers that must leave alone
// what may not be erased ask first.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgers_erschk(const ElementPointer* e, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = (C_mgqry_getersb(e) != 0 ? 1 : 0) | (C_mgqry_getpdb(e) != 0 ? 1 : 0);
  if (st != 0) return;
  const int type = C_mgqry_getgt(e), subtype = C_mgqry_getsgt(e);
  int offsets = 0;
  if (type == 15 && subtype != 3 && subtype != 2 && C_meqry_ospnum(e, &offsets) == 0 && offsets > 0) {
    st = 2;
  } else if (type == 2000) {
    st = 1;
  }
}
