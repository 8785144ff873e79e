// Takes an element out of every set that holds it.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgers_ersmem(const ElementPointer* e) {
  if (e == nullptr) return;
  const int n = C_meqry_qrymem(e);
  for (int i = 0; i < n; ++i) {
    ElementPointer set{};
    if (C_mgqry_getpar(e, 1, 0, &set) != 0 || set.index == 0) return;
    int ignored = 0;
    C_meers_delmem(&set, e, &ignored);
  }
}
