// Releases an element's additional-data record: the record becomes a free
// record in place, the element's pointer is cleared, and a width-table width
// gives its use back. With IUEQZ words 8 and 0 both 1 the data end is cut
// back by the record, but only when the record is the last one: a record in
// the middle of the array must keep its place, or the next record stored
// would overwrite live data behind it.
//
// Workload: one call per erase.
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {
constexpr int kUserWidth = 100;
}

QZ_EXTERN_C QZ_API int C_meers_delablk(const ElementPointer* e) {
  int r = 0, payload = 0;
  if (e == nullptr || C_mgqry_ptrck2(e, &r, &payload) != 0) return 1;
  int code = 0, entry = 0, attribute = 0;
  double width = 0.0;
  if (C_mgqry_getwdth(e, &code, &entry, &attribute, &width) == 0 && code == kUserWidth) {
    C_merpl_addwcnt(entry, -1);
  }
  set_hword(e->index, store::kHwAddData, 0);
  free_record(r);
  if (IUEQZ.word(8) == 1 && IUEQZ.word(0) == 1) {
    const std::int32_t length = store::data_word(r);
    if (length >= 2 && std::int64_t{r} + length == MODEL.word(2)) MODEL.word(2) = r;
  }
  return 0;
}
