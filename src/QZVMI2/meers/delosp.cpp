// Erases a derived offset curve (type 15, subtype 2) and keeps the offset
// group of its base curve: the curve leaves the group's member list, a
// group left without its last curve is erased, and the base curve's last
// two payload words get the new count and group.
#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
using namespace qz::vmi2;

namespace {
constexpr int kCurve = 15;
constexpr int kDerived = 2;
constexpr int kBaseWord = 10;
}

QZ_EXTERN_C QZ_API void C_meers_delosp(const ElementPointer* e, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = 1;
  if (e == nullptr || C_parts_modelm(e) == 0) return;
  C_mgqry_ptrchk(e, &st);
  if (st != 0) return;
  st = 1;
  if (C_mgqry_getgt(e) != kCurve || C_mgqry_getsgt(e) != kDerived) return;
  if (C_mgqry_getersb(e) != 0) {
    st = 3;
    return;
  }
  st = 0;
  std::int32_t base_index = 0;
  C_mgqry_retrve_l(e, 1, kBaseWord, &base_index);
  const ElementPointer base{e->model, base_index};
  if (C_mgqry_getgt(&base) != kCurve) {
    C_mgers_erasez(e, &st);
    return;
  }
  int n = 0, g = 0;
  C_meqry_getoffsp(&base, &n, &g);
  if (g == 0) n = 0;
  if (n <= 1) {
    const std::int64_t d = g != 0 ? hword(g, store::kHwData) : 0;
    if (g != 0 && record_at(d) && list_entry(d, 1) == e->index) {
      const ElementPointer group{e->model, g};
      C_mgers_erasez(&group, &st);
      n = 0;
      g = 0;
    }
  } else {
    const std::int64_t d = hword(g, store::kHwData);
    if (record_at(d)) {
      const std::int32_t c = std::min<std::int32_t>(list_count(d), record_length(d) - 3);
      std::int32_t left = c;
      for (std::int32_t k = 1; k <= left;) {
        if (list_entry(d, k) == e->index) {
          left = remove_entry(d, k, false);
          --n;
        } else {
          ++k;
        }
      }
    }
  }
  C_mgers_erasez(e, &st);
  C_merpl_chgoffsp(&base, n, g);
}
