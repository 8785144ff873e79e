// Shows, hides or erases one element, or every element of the work list of
// the model interface (the elements stored since the last list update),
// together with its screen image.
//
// Workload: the most called display service of the model layer: once per
// element or list after every dimension, corner or offset command.
#include <array>
#include <cstdint>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

void my_draw(const ElementPointer& e, int flag) {
  std::array<std::int32_t, 16> work{};
  SSR_ssr_ssr(5, flag, &e, work.data());
}

void my_hide(const ElementPointer& e) {
  if (C_mgqry_getshob(&e) == 0) return;
  C_mgrpl_setshob2(0, &e);
  C_mgrpl_setdspb2(0, &e, 1);
}

void my_handle(int mode, const ElementPointer& e) {
  switch (mode) {
    case 1:
    case 11:
      if (C_mgqry_getshob(&e) == 0) C_mgrpl_setshob2(1, &e);
      if (mode == 1) my_draw(e, 0);
      break;
    case 2:
      my_draw(e, 1);
      my_hide(e);
      break;
    case 12:
      my_hide(e);
      break;
    case 3: {
      const bool shown = C_mgqry_getshob(&e) != 0;
      if (shown) my_draw(e, 1);
      int status = 0;
      C_mgers_erasee(&e, &status);
      // An element that stays in the model gets back the image taken from it.
      if (status != 0 && shown) my_draw(e, 0);
      break;
    }
    default:
      break;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_sho(int mode, const ElementPointer* start) {
  if (start == nullptr || C_mltmi_micrnt(MD.active()) != 0) return;
  if (start->index != 0) {
    my_handle(mode, *start);
    return;
  }
  const ElementPointer head{start->model, 0};
  ElementPointer e{};
  C_mgqry_lst2nx(&head, &e);
  while (e.index != 0) {
    ElementPointer next{};
    C_mgqry_lst2nx(&e, &next);  // taken before an erase can end the element
    my_handle(mode, e);
    e = next;
  }
  if (mode == 3) C_mgqry_update(0);
}
