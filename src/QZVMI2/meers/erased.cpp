// Erases a detail (type 3007) with everything drawn in it: its sets first
// (named and part sets emptied, dimension, leader-note and user sets erased
// with their members), then every other element, then the detail itself,
// its slot in the detail table and its detail information.
//
// Workload: one call per detail the user deletes; a detail holds a few
// hundred elements. Each set erased restarts the set walk from the start
// (the walk cannot go on from an element that is gone), so the set walk is
// quadratic in the number of sets, fine at that size.
#include <array>
#include <cstdint>

#include "QZVMI2/internal/lists.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::vmi2;
namespace store = qz::store;

namespace {

constexpr int kDetail = 3007;
constexpr int kDetailTable = 3003;
constexpr int kRefused = 7;

bool my_emptied_set(int type) { return type == 3012 || (type >= 3030 && type <= 3032); }
bool my_erased_set(int type) {
  return type == 3014 || type == 3015 || type == 3016 || (type >= 3018 && type <= 3021) ||
         (type >= 9000 && type <= 9500);
}
bool my_alive(const ElementPointer& e) {
  int st = 1;
  C_mgqry_ptrchk(&e, &st);
  return st == 0;
}

// Sets of the detail. Dimension sets and leader notes are walked with the
// other sets whichever traversal class the model interface files them
// under: the walk visits the set class and the dimension class, and acts on
// the set types alone.
void my_erase_sets() {
  C_mgoper_sttrvs(7, 5, 0, 0, 0, 0, 0, 0, 0);
  ElementPointer current{0, 0}, next{};
  for (C_mgqry_nexte(&current, &next); next.index != 0;) {
    const ElementPointer e = next;
    C_mgqry_nexte(&e, &next);
    if (my_emptied_set(C_mgqry_getgt(&e))) {
      C_meers_setdel(&e);
      C_meers_delset(&e);
    }
  }
  current = {0, 0};
  for (C_mgqry_nexte(&current, &next); next.index != 0;) {
    const ElementPointer e = next;
    C_mgqry_nexte(&e, &next);
    if (!my_erased_set(C_mgqry_getgt(&e))) continue;
    C_meers_setutl(&e, 4);
    // Start again only after a set really went: a set the erase leaves
    // would otherwise be found again and again.
    if (!my_alive(e)) C_mgqry_nexte(&current, &next);
  }
}

// Every other element of the detail, in two walks; the last erase status
// is the result.
int my_erase_elements() {
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 0);
  int result = 0;
  for (int walk = 0; walk < 2; ++walk) {
    ElementPointer current{0, 0}, next{};
    for (C_mgqry_nexte(&current, &next); next.index != 0;) {
      const ElementPointer e = next;
      C_mgqry_nexte(&e, &next);
      const int type = C_mgqry_getgt(&e);
      if (type == 3011 && C_mgqry_getsgt(&e) == 0) continue;
      ElementPointer owner{};
      int n = 0;
      C_meqry_cmpchk(&e, &owner, &n);
      if (n > 0) continue;
      int st = 0;
      if (type == 15 && C_mgqry_getsgt(&e) == 2) {
        C_meers_delosp(&e, &st);
      } else {
        C_mgers_erasee(&e, &st);
        result = st;
      }
    }
  }
  return result;
}

// The detail's records become free records and its header slot goes onto
// the free chain. Details lie in no view chain; the unlink only matters for
// a model that threads one there, and finds nothing to do otherwise.
void my_release(const ElementPointer& detail) {
  const std::int32_t h = detail.index;
  C_mgrpl_updown(&detail);
  const std::int64_t d = hword(h, store::kHwData);
  if (record_at(d)) free_record(d);
  const std::int64_t a = C_mgqry_getd2ptr(&detail);
  if (a != 0 && record_at(a)) free_record(a);
  release_slot(h);
}

// Slot e of the detail table := 0; the slot count drops by one when e was
// the last slot.
void my_clear_table_slot(int e) {
  ElementPointer table{};
  if (C_meqry_getmdlh(kDetailTable, &table) != 0) return;
  const std::int64_t d = hword(table.index, store::kHwData);
  if (!record_at(d) || e < 1 || e > record_length(d) - 3) return;
  set_list_entry(d, e, 0);
  if (list_count(d) == e) set_list_count(d, e - 1);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_meers_erased(const ElementPointer* detail) {
  if (detail == nullptr || detail->model != MD.active() || detail->index == 0) return kRefused;
  if (C_mgqry_getgt(detail) != kDetail) return kRefused;
  // The walks, the activation and the set erase all work on the current
  // model: it must be the detail's.
  if (C_mltmi_micrnt(MD.active()) != 0) return kRefused;
  const ElementPointer target = *detail;
  int flag = 0;
  ElementPointer active{};
  C_meqry_getvdt(&flag, &active);
  const int kept_mode = C_parts_gtmodelm();
  auto restore = [&](bool erased) {
    C_parts_stmodelm(kept_mode);
    const bool was_active = flag == 1 && active.index == target.index;
    if (!was_active) {
      C_mgoper_activd(flag, &active);
    } else if (erased) {
      C_mgoper_activd(0, &target);  // the view is active again, not a freed slot
    }
  };
  C_parts_stmodelm(1);
  C_mgoper_activd(1, &target);
  std::array<char, 24> info{};
  int e = 0;
  if (C_cel_gtdtinf(1, target.index, info.data(), &e) != 0) {
    restore(false);
    return kRefused;
  }
  my_erase_sets();
  const int result = my_erase_elements();
  my_release(target);
  my_clear_table_slot(e);
  int x = 0;
  C_cel_erdtinf(0, e, &x);
  restore(true);
  return result;
}
