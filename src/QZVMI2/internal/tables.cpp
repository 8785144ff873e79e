// Sizing of the model-wide tables.
#include "QZVMI2/internal/tables.h"

#include "QZVMI2/internal/mdlh.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::vmi2 {

int size_table(int type, std::int64_t words, bool owner, ElementPointer& table) {
  // The limit counts the length and owner words along with the payload.
  if (words < 0 || words + 2 > store::kMaxArrayWords) return QZ_STORE_FULL;
  // A newly created table already has the wanted size, so it skips the shortening below.
  std::int64_t old = words;
  if (C_meqry_getmdlh(type, &table) != 0) {
    const std::int32_t values[QZ_HEADER_VALUES] = {type};
    if (C_mgcrt_stodata(values, static_cast<int>(words + 2), &table) != 0) return QZ_STORE_FULL;
    C_merpl_setmdlh(type, &table);
  } else {
    old = C_mgqry_getdleng(&table);
    if (old < words) {
      int index = 0;
      // A table of 10 words that must hold 14 grows by 4; old then equals words, so only its
      // length word is rewritten below.
      if (C_mgcrt_expdata(2, &table, static_cast<int>(words - old), 0, &index) != 0) return QZ_STORE_FULL;
      old = words;
    }
  }
  // Fetched after the create or grow call, so that the index is right even if the record now lies
  // elsewhere.
  const std::int64_t d = C_mgqry_getdtptr(&table);
  if (old > words) {
    shorten_record(d, old, words);
  } else {
    store::put_data_word(d, static_cast<std::int32_t>(words + 2));
  }
  if (owner) store::put_data_word(d + 1, table.index);
  return 0;
}

}  // namespace qz::vmi2
