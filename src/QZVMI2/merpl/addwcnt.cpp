// Changes the use count of entry k (1-based) of the active model's width
// table by delta (no lower bound), through the data-record replacement.
#include "QZVMI2/internal/mdlh.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_merpl_addwcnt(int index, int delta) {
  if (delta == 0) return 0;
  if (!qz::vmi2::make_active_current()) return 9;
  ElementPointer table{};
  int length = 0;
  const int status = C_meqry_qrywtbl(&table, &length);
  if (status != 0) return status;
  if (index < 1 || index > length / 3) return 9;
  std::int32_t count = 0;
  if (C_mgqry_retrve_l(&table, 1, 3 * (index - 1), &count) != 0) return 9;
  count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(delta));
  C_mgrpl_replce_l(&table, 1, 3 * (index - 1), &count);
  return 0;
}
