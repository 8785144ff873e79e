// Sets the conversion flag of the text member of a text element or note
// when it differs from the flag given. Only the language part is stored
// (NLS_code_ptcnvflg); it is read back, so that a write the model layer
// skipped (element not editable, no memory) is reported as a failure.
#include "qznls.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API int NLS_code_mdcnvflg(const ElementPointer* element, int flag) {
  ElementPointer text{};
  int current = 0;
  if (NLS_code_bkcnvflg(element, &text, &current) != 0) return -1;
  if (current == flag) return 0;
  if (NLS_code_ptcnvflg(&text, flag) != 0) return -1;
  if (flag != 0 && C_mgqry_gethend1(&text) != ((flag % 256) & 0xFF)) return -1;
  return 0;
}
