// Checks that a pattern element's name is a pattern of the installation.
// status: the pointer check's non-zero status; 1 when the element is no
// pattern element (type 2110); else the answer of the pattern-name check.
#include "qzty1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_addpat(const ElementPointer* element, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  C_mgqry_ptrchk(element, &s);
  if (s != 0) return;
  if (C_mgqry_getgt(element) != 2110) {
    s = 1;
    return;
  }
  char name[16];
  if (C_arf_getpname(element, name) != 0) {
    s = 1;
    return;
  }
  s = C_arf_chknpat(name);
}
