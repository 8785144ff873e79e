// Window 25 of the dimension-line forms (see line_marks.h).
#include "QZDM/internal/line_marks.h"

#include "qzdm.h"
#include "qzdrm1.h"
#include "qzpop1.h"
#include "qzut3.h"

namespace qz::dm {

// Opens the pop-up window with its picture menu and highlights a picture by making the window's
// drawing area active for that one call, then switching back to 0, 0.
void brighten_picture(const ElementPointer& picture, bool on) {
  if (picture.index == 0) return;
  DLM_pop_ChgDrawActive(kMarkWindow, kMarkArea);
  C_disp_bright(on ? 2 : 1, &picture);
  DLM_pop_ChgDrawActive(0, 0);
}

bool open_mark_window(ElementPointer& picture) {
  picture = ElementPointer{0, 0};
  if (DLM_pop_MakeWindow(kMarkWindow) != 0) return false;
  // The first nonzero status skips the remaining steps, so a single branch closes the window after
  // a failure at any of them.
  if (DLM_pop_VisualMenuAllocate(kMarkWindow, kMarkArea, kMarkPictureSet) != 0 ||
      C_dwgut_DisplayWindow(kMarkWindow) != 0 ||
      DLM_pop_VisualMenuGetPtr(kMarkWindow, kMarkArea, 1, &picture) != 0) {
    picture = ElementPointer{0, 0};
    C_fkdm1_dmdmln_win_close(&picture);
    return false;
  }
  brighten_picture(picture, true);
  return true;
}

}  // namespace qz::dm
