// The item states of a dimension's edit menu: which edit items its type,
// subtype and kind code admit after the creation item that made it.
//
// Workload: one call per prompt of the edit.
#include "QZDM/internal/edit_menu.h"
#include <initializer_list>

#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace {

bool my_one_of(int v, std::initializer_list<int> list) {
  for (int x : list) {
    if (x == v) return true;
  }
  return false;
}

// The states of items 2, 7, 8, 9 and 10.
struct States {
  bool i2 = true, i7 = true, i8 = true, i9 = false, i10 = false;
};

States my_states(int gt, int sgt, int kind, int type, int w) {
  States s;
  s.i9 = gt == 3015;
  s.i10 = gt == 3015 && sgt >= 1 && sgt <= 3;
  switch (w) {
    case 4:
      if (sgt == 4) s.i2 = s.i10 = false;
      break;
    case 5:
    case 6: {
      // Radius (5) and diameter (6) with their own radius subtype and the
      // subtype whose witness lines may change.
      const int own = w == 5 ? 25 : 26, witness = w == 5 ? 15 : 16;
      if (sgt == own) s.i9 = false;
      s.i2 = s.i2 && sgt == witness;
      s.i10 = false;
      break;
    }
    case 7:
      s.i7 = false;
      if (type == 5) s.i9 = false;
      s.i10 = false;
      break;
    case 8:
      if (type >= 2 && type <= 4) {
        s.i9 = s.i9 && sgt != 12;
        s.i10 = s.i10 && sgt == 3;
      } else {
        s.i9 = s.i10 = false;
      }
      break;
    case 9:
      s.i2 = s.i10 = false;
      break;
    case 11:
      if (sgt == 4) {
        s.i2 = s.i10 = false;
      } else if (my_one_of(sgt, {5, 6, 13, 14, 15, 16, 23, 24, 25, 26})) {
        if (sgt != 15 && sgt != 16) s.i2 = false;
        if (sgt == 25 || sgt == 26) s.i9 = false;
        s.i10 = false;
      } else if (sgt == 7) {
        s.i7 = false;
        if (kind == 3021) s.i9 = false;
        s.i10 = false;
      } else if (sgt == 8) {
        if (kind == 3021) s.i9 = false;
      } else if (sgt == 12) {
        s.i9 = s.i10 = false;
      } else if (sgt == 11 || sgt == 27) {
        s.i2 = s.i10 = false;
      }
      break;
    default:
      break;
  }
  return s;
}

}  // namespace

QZ_EXTERN_C void C_dmedit_setmenu(const ElementPointer* set, int menu, int column, int item2, int item7, int item8,
                                  int item9, int item10) {
  if (set == nullptr) return;
  const States s = my_states(C_mgqry_getgt(set), C_mgqry_getsgt(set), C_utdim_gt5dimgt(set), C_utdim_gtdimtyp(),
                             DMDTA.word(qz::dm::dta::kMenuItem));
  DLM_menu_setid(menu);
  DLM_menu_enabled(s.i2 ? 1 : 0, menu, column, item2);
  DLM_menu_enabled(s.i7 ? 1 : 0, menu, column, item7);
  DLM_menu_enabled(s.i8 ? 1 : 0, menu, column, item8);
  DLM_menu_enabled(s.i9 ? 1 : 0, menu, column, item9);
  DLM_menu_enabled(s.i10 ? 1 : 0, menu, column, item10);
}
