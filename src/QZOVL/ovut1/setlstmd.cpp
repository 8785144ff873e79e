// The objects of the member list window for its two forms: opened from the
// overlay menu (form 0) or by another caller.
//
// Workload: a dozen calls.
#include <array>

#include "QZOVL/internal/member_list.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzpop1.h"

namespace list = qz::ovl::list;
namespace ovy3 = qz::ovy3;

namespace {

constexpr int kLabel = 17;                          // the label of the window's form
constexpr std::array<int, 4> kCallerObjects{2, 4, 5, 6};  // shown for another caller only
constexpr int kAllSlotsButton = 7, kShownButton = 8;
constexpr int kTextBlock = 9;
constexpr int kLabelChars = 14;

void show_caller_objects(int flag) {
  for (int object : kCallerObjects) DLM_pop_SetVisibleFlag(list::kWindow, object, flag);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_ovut1_setlstmd(int form) {
  if (form == 0) {
    DLM_pop_SetVisibleFlag(list::kWindow, kLabel, 1);
    show_caller_objects(0);
    C_ovut1_setovlst(FKOVY3.word(ovy3::kMultiSelect));
    DLM_pop_SetButtonFlag(list::kWindow, list::content_mode() == 0 ? kAllSlotsButton : kShownButton, 1);
    DLM_pop_SetWindowMode(list::kWindow, 0);
    return;
  }
  DLM_pop_SetVisibleFlag(list::kWindow, kLabel, 0);
  // The label names what the choose mode picks: text 1 for mode 0, text 2
  // for mode 2, nothing for the others.
  std::array<char, kLabelChars + 1> text{};
  const int choose = FKOVY3.word(ovy3::kChooseMode);
  DLM_text_setblock(kTextBlock);
  if (choose == 0 || choose == 2) DLM_text_gettext(choose == 0 ? 1 : 2, static_cast<int>(text.size()), text.data());
  DLM_text_endblock(kTextBlock);
  text.back() = '\0';
  DLM_pop_SetLabel(list::kWindow, kLabel, text.data());
  show_caller_objects(1);
  DLM_pop_SelListFlag(list::kWindow, list::kList, 4);
  DLM_pop_SetWindowMode(list::kWindow, 1);
}
