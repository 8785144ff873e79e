// The overlay function: the host's entry of overlay management. Refuses a
// detail or a parts model, offers the start or call of an overlay while the
// current window's drawing belongs to no open overlay, and runs the overlay
// menu's member commands until the user ends the function.
//
// Workload: one user session of the function; each menu pass a few calls.
#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace cmd = qz::ovl::cmd;
namespace ovy2 = qz::ovy2;

namespace {

using Command = void (*)(int*);

constexpr int kStartMenu = 1;
constexpr int kOverlayMenu = 2;
constexpr int kNoSelection = 84;

// The command of menu 2 line 1 value v (1 to 11), null for none.
Command command_of(int value) {
  static const Command commands[] = {
      nullptr,         C_fkov1_ovchoose, C_fkov1_ovadd,  C_fkov1_ovrepl,    C_fkov1_ovdel,    C_fkov1_ovsho,
      C_fkov1_ovstatus, C_fkov1_ovprty,  C_fkov1_ovplot, C_fkov1_ovclrmod, C_fkov1_ovchgclr, C_fkov1_ovnosho,
  };
  if (value < 1 || value > 11) return nullptr;
  return commands[value];
}

void no_selection(int* event) {
  DLM_msg_pcmsg(kNoSelection);
  C_ovut1_ovattn(0, event);
  DLM_msg_clrfld(kNoSelection);
}

// True when the current window's drawing belongs to the overlay the tables
// hold: the overlay mode is on and the window shows the overlay drawing or
// one of its loaded members. A drawing whose overlay was given up keeps its
// parent model in the model table, so its parent alone says nothing.
bool overlay_open() {
  constexpr int kWindowModelWord = 70;
  if (FKOVY2.word(ovy2::kOverlayMode) != 1) return false;
  DwmModelInfo record{};
  DWM_mwh_QueryModelInfo(&record);
  const std::int32_t model = record.w[kWindowModelWord];
  return model > 0 && (model == qz::ovl::model_of(0) || qz::ovl::member_of_model(model) != 0);
}

// Menu 1 until an overlay is open; false when the user ended the function.
bool start_or_call(int* event) {
  for (;;) {
    DLM_menu_setid(kStartMenu);
    switch (DLM_menu_query(1)) {
      case 1: C_fkov1_ovstart(event); break;
      case 2: C_fkov1_ovcall(event); break;
      default: no_selection(event); break;
    }
    if (*event == cmd::kEnd) return false;
    // The member menu needs an open overlay: an ended start or call that
    // opened none leads back to menu 1.
    if (*event != cmd::kMenu && overlay_open()) return true;
  }
}

void overlay_menu(int* event, bool fresh) {
  FKOVY3.word(qz::ovy3::kListContent) = 0;
  while (*event != cmd::kEnd) {
    DLM_menu_setid(kOverlayMenu);
    DLM_menu_change(kOverlayMenu, 3, FKOVY2.word(ovy2::kColourMode) + 1);
    if (!fresh) DLM_msg_clrlin(3);
    fresh = false;
    cmd::show_names();
    const int count = FKOVY2.word(ovy2::kMemberCount);
    DLM_menu_enabled(count == 1 ? 0 : 1, kOverlayMenu, 1, 4);
    DLM_menu_enabled(count >= qz::ovl::kMembers ? 0 : 1, kOverlayMenu, 1, 2);
    const Command command = command_of(DLM_menu_query(1));
    if (command != nullptr) {
      command(event);
    } else {
      no_selection(event);
    }
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkov1_mainov(void) {
  DLM_menu_setblock(cmd::kBlock);
  DLM_msg_setblock(cmd::kBlock);
  int event = 0;
  const int refusal = C_ovut2_chkovin();
  if (refusal == 1 || refusal == 2) {
    DLM_msg_pcmsg(refusal == 1 ? 91 : 102);
    cmd::wait_full(&event);
    DLM_msg_clrlin(3);
  } else {
    bool go_on = true, fresh = false;
    if (!overlay_open()) {
      // The place of the overlay comes from the user settings only for a new
      // start or call: an open overlay keeps the place it was started or
      // called at, where its members are filed and looked up.
      C_ovut2_ovinitia();
      cmd::take_location();
      go_on = start_or_call(&event);
      fresh = true;
    }
    if (go_on) overlay_menu(&event, fresh);
    if (cmd::list_open()) C_fkov1_ovlstoff(0);
  }
  DLM_msg_endblock(cmd::kBlock);
  DLM_menu_endblock(cmd::kBlock);
  return 1;
}
