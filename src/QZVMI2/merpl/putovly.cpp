// Stores the overlay list of the active model: 13 words per overlay member
// as overlay management hands them over, into the model-header element of
// type 3200 (created, grown or shortened to 13n words; its owner word is
// rewritten with its header index).
#include "QZVMI2/internal/mdlh.h"
#include "QZVMI2/internal/tables.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_merpl_putovly(int n, const int32_t* members) {
  if (!vmi2::make_active_current()) return 1;
  if (n < 0 || (n > 0 && members == nullptr)) return 1;
  const std::int64_t words = 13 * std::int64_t{n};
  ElementPointer list{};
  if (vmi2::size_table(3200, words, true, list) != 0) return QZ_STORE_FULL;
  if (n > 0) C_mgrpl_replce_l(&list, static_cast<int>(words), 0, members);
  return 0;
}
