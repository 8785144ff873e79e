// Adds delta to the use count (item 3) of the symbol an element refers to
// (its payload word 11, 1-based) in the symbol data table of its model.
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_adscnt(const ElementPointer* e, int delta) {
  if (e == nullptr) return;
  std::int32_t s = 0;
  if (C_mgqry_retrve_l(e, 1, 11, &s) != 0) return;
  if (s < 1 || s > SYDTA.word(1)) return;
  SYDTA.word(21) = static_cast<std::int32_t>(static_cast<std::uint32_t>(C_meqry_gtssydat(s - 1, 3)) +
                                             static_cast<std::uint32_t>(delta));
  const ElementPointer table{e->model, SYDTA.word(16)};
  const std::int32_t value = SYDTA.word(21);
  C_mgrpl_replce_l(&table, 1, 4 * s - 1, &value);
}
