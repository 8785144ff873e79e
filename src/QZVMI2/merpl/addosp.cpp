// Adds a derived curve to the offset group of the curve it was derived
// from, creating the group set (type 3011) when the curve has none. The
// group lists its derived curves one way: the curves carry no back link to
// it, and the erase of a derived curve takes it out of the group.
//
// Workload: one call per offset curve built.
#include "QZVMI2/internal/lists.h"
#include "common/model_word.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {
constexpr int kOffsetGroup = 3011;
constexpr int kBaseWord = 10;  // payload word naming the base curve
}

QZ_EXTERN_C QZ_API void C_merpl_addosp(const ElementPointer* element, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 1;
  if (element == nullptr || C_parts_modelm(element) == 0) return;
  C_mgqry_ptrchk(element, &st);
  if (st != 0) return;
  std::int32_t base = 0;
  if (C_mgqry_retrve_l(element, 1, kBaseWord, &base) != 0) {
    st = 1;
    return;
  }
  const ElementPointer curve{element->model, base};
  C_mgqry_ptrchk(&curve, &st);
  if (st != 0) return;
  const int length = C_mgqry_getdleng(&curve);
  std::int32_t tail[2] = {0, 0};
  if (length < 2 || C_mgqry_retrve_l(&curve, 2, length - 2, tail) != 0) {
    st = 1;
    return;
  }
  std::int32_t count = tail[0];
  ElementPointer group{element->model, tail[1]};
  bool made = false;
  if (count == 0 || group.index == 0) {
    C_mecrt_makset(kOffsetGroup, 0, 3, qz::vmi::NoMembers{}, &group, &st);
    if (st != 0) return;
    count = 0;
    made = true;
  }
  C_mgqry_ptrchk(&group, &st);
  if (st != 0) return;
  std::int64_t d = hword(group.index, store::kHwData);
  const std::int32_t glen = record_length(d);
  // The count the base keeps names the entries of the group's record
  // (payload words 1 to count); one the record cannot hold is damaged data
  // (a drawing file's), and an entry written after it would land outside
  // the record.
  if (!record_at(d) || count < 0 || count > glen - 3) {
    st = 1;
    return;
  }
  if (glen <= count + 3) {
    int index = 0;
    st = C_mgcrt_expdata(2, &group, 1, glen - 2, &index);
    if (st != 0) {
      // A group made here and left without its curve would stay unnamed.
      if (made) {
        int erased = 0;
        C_mgers_erasez(&group, &erased);
      }
      return;
    }
    d = index;
  }
  set_list_entry(d, count + 1, element->index);
  set_list_count(d, count + 1);
  const std::int32_t words[2] = {count + 1, group.index};
  C_mgrpl_replce_l(&curve, 2, length - 2, words);
}
