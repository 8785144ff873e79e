// Opening the member list window (pop window 85), from the overlay menu
// (form 0) or for another caller.
//
// Workload: one window; the list filled once.
#include <array>

#include "QZOVL/internal/member_list.h"
#include "qzbar.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace list = qz::ovl::list;
namespace ovy2 = qz::ovy2;

namespace {

constexpr int kMessageBlock = 23;  // the overlay function's messages
constexpr int kNoWindow = 126;     // message box: the window cannot be made
constexpr int kColourTable = 3100;

// The list's colours from the colour table of the overlay drawing, every
// row starting with colour 0; the current model is left as it was.
void give_colours() {
  std::array<int, list::kRows> colours{};
  const int remembered = MD.current();
  C_mltmi_micrnt(FKOVY2.word(ovy2::kOverlayModel));
  ElementPointer table{};
  C_meqry_getmdlh(kColourTable, &table);
  DLM_pop_InitialListColor(&table, list::kRows, colours.data());
  C_mltmi_micrnt(remembered);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkov1_ovlston(int form) {
  const int mode = form == 0 ? list::content_mode() : 0;
  int count = 0;
  C_ovut1_ovlstmem(mode, &count);
  give_colours();
  if (DLM_pop_MakeWindow(list::kWindow) != 0) {
    DLM_msg_setblock(kMessageBlock);
    DLM_msg_msgbox(kNoWindow, 4, 4);
    DLM_msg_endblock(kMessageBlock);
    return 1;
  }
  C_ovut1_setlstmd(form);
  int none[2] = {0, 0};
  DLM_pop_SetListHighlight(list::kWindow, list::kList, 5, none);
  C_ovut1_ovlstdat(mode);
  DLM_pop_DisplayWindow(list::kWindow);
  DLM_pop_SetFocus(list::kWindow, list::kList);
  if (form == 0) {
    FKOVY2.word(ovy2::kListWindow) = 1;
    DLM_mbar_atchange(41, 1, 0);
    DLM_menu_enabled(0, 2, 2, -2);  // line 2 of menu 2 opens the window: greyed while it is open
  }
  return 0;
}
