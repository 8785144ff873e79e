// Adds delta to the use count of the symbol that an element refers to (its
// payload word 11, 1-based), in the symbol data table of the element's
// model, which the caller keeps current. No lower bound.
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_adscnt(const ElementPointer* element, int delta) {
  if (element == nullptr) return;
  std::int32_t s = 0;
  if (C_mgqry_retrve_l(element, 1, 11, &s) != 0) return;
  if (s < 1 || s > SYDTA.word(1)) return;
  SYDTA.word(21) = C_meqry_gtssydat(s - 1, 3) + delta;
  const ElementPointer table{element->model, SYDTA.word(16)};
  const std::int32_t count = SYDTA.word(21);
  C_mgrpl_replce_l(&table, 1, 4 * s - 1, &count);
}
