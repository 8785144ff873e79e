// Pick check: may the picked element (with an optional second element) be
// used while a part may be open?
#include "qzincl.h"
#include "qzovl.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {
constexpr int kOverlayMemberFrame = 2004;
}

QZ_EXTERN_C QZ_API int C_parts_chkpelm(const ElementPointer* elem, const ElementPointer* other) {
  // Either condition allows the pick outright, before the pointers are looked at, so even a null
  // element gets 1 here.
  if (MIMG1.word(1) != 1 || C_parts_gtpckelm() != 0) return 1;
  if (elem == nullptr) return 0;
  const bool other_given = other != nullptr && other->index != 0;
  if (elem->model != MD.active()) {
    // An element outside the active model passes only as an overlay member frame lying in the
    // overlay's own model.
    if (C_mgqry_getgt(elem) != kOverlayMemberFrame || FKOVY2.word(3) == 0) return 0;
    int overlay_model = 0;
    C_ovut2_ovparmno(&overlay_model);
    return elem->model == overlay_model ? 1 : 0;
  }
  bool six = false;
  for (int w = 7; w <= 14; ++w) {
    if (MODEL.word(w) == 6) {
      six = true;
      break;
    }
  }
  if (!six && other_given) return 0;
  if (C_parts_ckpartmd(1, MD.active()) == 0) return 1;
  // When a second element is given, its view decides and not that of the picked element.
  const int view = C_mgqry_getvwptr(other_given ? other : elem);
  return C_mgqry_getmcurp(MD.active()) == view ? 1 : 0;
}
