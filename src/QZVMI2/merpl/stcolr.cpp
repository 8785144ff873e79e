// Stores the first form of the colour table (payload words 0-9) of the
// active model: at most 10 entries, the rest 0. A missing table is created
// with 30 payload words and recorded; a shorter one is grown to 30. Drawing
// storage calls it when it stores the colour panel.
#include <algorithm>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_stcolr(int n, const int32_t* entries, ElementPointer* table, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = C_mltmi_micrnt(MD.active());
  if (s != 0) return;
  std::int32_t words[10] = {};
  const int take = entries == nullptr ? 0 : std::clamp(n, 0, 10);
  std::copy(entries, entries + take, words);
  ElementPointer t{};
  bool ok = true;
  if (C_meqry_getmdlh(3100, &t) == 0) {
    const int length = C_mgqry_getdleng(&t);
    int index = 0;
    if (length < 30) ok = C_mgcrt_expdata(2, &t, 30 - length, length, &index) == 0;
  } else {
    const std::int32_t values[QZ_HEADER_VALUES] = {3100};
    ok = C_mgcrt_stodata(values, 32, &t) == 0;
    if (ok) C_merpl_setmdlh(3100, &t);
  }
  if (!ok) {
    s = QZ_STORE_FULL;
    if (table != nullptr) *table = {MD.active(), 0};
    return;
  }
  C_mgrpl_replce_l(&t, 10, 0, words);
  if (table != nullptr) *table = t;
  s = 0;
}
