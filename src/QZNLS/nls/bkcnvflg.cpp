// Finds the text member of a text element or note and reads its conversion
// flag.
#include "qznls.h"
#include "qzut1.h"
#include "qzvmi1.h"

// Asks C_cptxt_brktxt for the kind, takes the element itself or its first member of type 1000, and
// reads that text's flag through NLS_code_gtcnvflg; null arguments and failed steps give -1.
QZ_EXTERN_C QZ_API int NLS_code_bkcnvflg(const ElementPointer* element, ElementPointer* text, int* flag) {
  if (element == nullptr || text == nullptr || flag == nullptr) return -1;
  *text = {0, 0};
  *flag = 0;
  int kind[2] = {0, 0};
  double geometry[6];
  TextParameters parameters{};
  int length = 0;
  char bytes[520];
  int status = 1;
  C_cptxt_brktxt(3, element, kind, geometry, &parameters, &length, bytes, &status);
  if (status != 0) return -1;
  ElementPointer t{element->model, 0};
  if (kind[0] == 1000) {
    t = *element;
  } else {
    for (int i = 0;; ++i) {
      ElementPointer m{element->model, 0};
      // No count bounds this loop; a failed query or a zero index ends it.
      if (C_meqry_getmem(element, 1, i, &m) != 0 || m.index == 0) return -1;
      if (C_mgqry_getgt(&m) == 1000) {
        t = m;
        break;
      }
    }
  }
  *text = t;
  return NLS_code_gtcnvflg(&t, flag) == 0 ? 0 : -1;
}
