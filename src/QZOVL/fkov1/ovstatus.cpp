// The status-set command of the overlay menu: in store mode a set number
// picked from menu 4 stores the overlay's state as that set, in restore mode
// it restores that set; confirm switches the store option (file the overlay
// drawing after storing) in store mode.
//
// Workload: one set stored or restored per user action.
#include <array>
#include <cstring>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/member_list.h"
#include "QZOVL/internal/ovl_tables.h"
#include "QZOVL/internal/status_sets.h"
#include "qzbar.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzut3_mnbar.h"

namespace ovl = qz::ovl;
namespace sets = qz::ovl::sets;
namespace cmd = qz::ovl::cmd;
namespace ovy3 = qz::ovy3;

namespace {

constexpr int kMenu = 4;
constexpr int kListItem = 41;  // menu-bar item of the member list
constexpr std::array<int, 2> kStorePrompt = {114, 115};  // by store option 0 or 1
constexpr int kRestorePrompt = 84, kStored = 117, kNotStored = 123, kFailedMember = 116, kOverlayFailure = 119;
constexpr int kOverlayName = 19, kActiveName = 20;

bool list_open() { return FKOVY2.word(qz::ovy2::kListWindow) == 1; }

int store_option() { return FKOVY3.word(ovy3::kStoreOption) == 1 ? 1 : 0; }

void clear_highlight() {
  if (!list_open()) return;
  int none[2] = {0, 0};
  DLM_pop_SetListHighlight(ovl::list::kWindow, ovl::list::kList, 5, none);
}

void show_names() {
  DLM_msg_pcmsgc(kOverlayName, 1, reinterpret_cast<const char*>(FKOVY2.bytes(qz::ovy2::kOverlayNameByte, 21).data()));
  int active = 0;
  C_ovut2_getact(&active);
  const auto name = ovl::name_of(active);
  DLM_msg_pcmsgc(kActiveName, 1, name.data());
}

// The messages after a restore.
void report_restore(int result, int failed) {
  DWM_mwh_SetMessage();
  if (result == 0) {
    DLM_msg_pcmsg(kRestorePrompt);
    return;
  }
  if (result == 2) {
    DLM_msg_pcmsg(kNotStored);
    DLM_msg_pcmsg(kRestorePrompt);
    return;
  }
  const std::int32_t member = failed;
  DLM_msg_pcmsgi(kFailedMember, 1, &member);
  if (result == 4 || result == 80) {
    DLM_msg_pcmsg(kOverlayFailure);
  } else {
    const auto name = cmd::member_name(failed);
    C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), name.data(), result);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovstatus(int* event) {
  int none = 0;
  int& ev = event != nullptr ? *event : none;
  cmd::CommandFrame frame(0);
  if (!list_open()) DLM_mbar_atchange(kListItem, 1, 0);
  FKOVY3.word(ovy3::kStatusSetRuns) = 1;
  int count = 0;
  if (C_getovnum(&count) == 0) FKOVY2.word(qz::ovy2::kMemberCount) = count;
  DLM_menu_setid(kMenu);
  DLM_menu_change(kMenu, 1, 0);
  bool store = DLM_menu_query(1) == 1;
  bool prompt = true;
  bool have_event = false;  // ev already holds the next event to handle
  for (;;) {
    if (!have_event) {
      if (prompt) DLM_msg_pcmsg(store ? kStorePrompt[static_cast<std::size_t>(store_option())] : kRestorePrompt);
      show_names();
      C_ovut1_ovattn(store ? cmd::kMaskConfirm : 0, &ev);
      DLM_msg_clrlin(2);
      DLM_msg_clrfld(13);
    }
    have_event = false;
    prompt = false;
    if (store && ev == cmd::kConfirm) {
      FKOVY3.word(ovy3::kStoreOption) = 1 - store_option();
      prompt = true;
      continue;
    }
    if (ev == cmd::kPopup) {
      clear_highlight();
      continue;
    }
    if (ev != cmd::kMenu) break;
    int line = 0, value = 0;
    DLM_attn_mnuslt(&line, &value);
    if (line != 1) {
      DLM_msg_clrlin(2);
      if (!list_open()) DLM_mbar_atchange(kListItem, 1, 1);
      break;
    }
    if (value == 1) {
      store = true;
      prompt = true;
      continue;
    }
    if (value < 2 || value > sets::kSets + 1) {
      prompt = true;
      continue;
    }
    const int set = value - 1;
    if (store) {
      store = false;
      DLM_menu_change(kMenu, 1, 0);
      // The event word then tells only of a wait inside the store; the
      // selection that chose the set is handled already and must not be
      // taken a second time.
      ev = 0;
      const int r = C_fkov1_statkeep(set, &ev);
      if (r == QZ_STORE_FULL || r == 200 || (r == 10 && (ev == cmd::kMenu || ev == cmd::kEnd))) {
        have_event = true;
        continue;
      }
      if (r == 0 || r == 10) DLM_msg_pcmsg(kStored);
      prompt = true;
      continue;
    }
    int failed = 0;
    const int r = C_fkov1_statrstr(set, &failed);
    report_restore(r, failed);
    if (r == 200) cmd::wait_full(&ev);
    prompt = r != 0 && r != 2;
  }
  FKOVY3.word(ovy3::kStatusSetRuns) = 0;
  if (!list_open()) C_mnbar_chkovly();
}
