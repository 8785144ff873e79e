// The no-show command: a picked or keyed member, every shown member but
// the active one on a confirm, or the picked rows of the member list are
// erased and hidden; a single member may then be filed and purged as the
// options of menu 3 ask (line 1 file, line 2 purge). The rows of the member
// list follow every member hidden, also when the filing ends the command.
//
// Workload: one hide per member (up to 200); one filing of a member drawing.
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kOptionsMenu = 3;

// Every shown member except the active one.
std::vector<int> shown_inactive() {
  std::vector<int> out;
  const int act = cmd::active_member();
  const int last = FKOVY2.word(qz::ovy2::kLastUsed);
  for (int n = 1; n <= last && n <= ovl::kMembers; ++n) {
    if (ovl::entry(n).status != ovl::kFree && ovl::entry(n).show == 1 && n != act) out.push_back(n);
  }
  return out;
}

void update_list(const std::vector<int>& members) {
  if (!cmd::list_open()) return;
  const int content = FKOVY3.word(qz::ovy3::kListContent);
  if (content == 1 && members.size() > 1) {
    C_fkov1_ovdisplt();
  } else {
    for (int n : members) {
      if (content == 0) C_ovut1_rplovlst(n, 6);
      else C_ovut1_delovlst(n);
    }
  }
  cmd::clear_list_highlight();
}

// Files and/or purges member n, asking the user where a filing can be
// retried. False when the command ends (*event holds why).
bool file_and_purge(int n, bool file, bool purge, int* event) {
  for (;;) {
    const int rc = C_ovut1_utflpur(n, file ? 1 : 0, purge ? 1 : 0);
    if (rc == 0) {
      DLM_msg_pcmsg(file && purge ? 76 : file ? 77 : 78);
      return true;
    }
    if (rc == 20) {
      DLM_msg_pcmsg(42);
      C_ovut1_ovattn(cmd::kMaskConfirm, event);
      if (*event == cmd::kConfirm) {
        if (C_drm_dircrt(cmd::drive(), cmd::group(), cmd::subgroup()) == 0) continue;
        DLM_msg_pcmsg(48);
        return true;
      }
      return false;
    }
    if (rc == 120) {
      // Not enough space: the wait only lets the user take note; a confirm
      // goes on with the member hidden, neither filed nor purged.
      DLM_msg_pcmsg(44);
      C_ovut1_ovattn(cmd::kMaskFull | cmd::kMaskConfirm, event);
      return *event == cmd::kConfirm;
    }
    if (rc == 200) {
      cmd::wait_full(event);
      return false;
    }
    // Another filing failure: the member keeps its model (nothing purged).
    DLM_msg_pcmsg(119);
    return true;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovnosho(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(1);
  DLM_menu_setid(kOptionsMenu);
  for (;;) {
    const bool file = DLM_menu_query(1) == 1;
    const bool purge = DLM_menu_query(2) == 1;
    DLM_msg_pcmsg(10);
    cmd::CommandFrame::set_several(1);
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    std::vector<int> members;
    bool single = false;
    if (*ev == cmd::kMenu) {
      int line = 0, value = 0;
      DLM_attn_mnuslt(&line, &value);
      if (line == 1 || line == 2) continue;
      break;
    }
    if (*ev == cmd::kPick || *ev == cmd::kKeyIn) {
      const int n = cmd::picked_member(*ev);
      const int reason = cmd::check_member(15, n);
      if (reason == 4) DLM_msg_pcmsg(75);
      if (reason != 0) continue;
      members = {n};
      single = true;
    } else if (*ev == cmd::kConfirm) {
      members = shown_inactive();
    } else if (*ev == cmd::kPopup) {
      members = cmd::highlighted_members();
    } else {
      break;
    }
    if (members.empty()) continue;
    const int act = cmd::active_member();
    std::vector<int> erase;
    for (int n : members) {
      if (n != act) erase.push_back(n);
    }
    cmd::show_members(erase, true);
    std::vector<int> were_shown;
    for (int n : members) {
      if (ovl::is_member(n) && ovl::entry(n).show == 1) were_shown.push_back(n);
    }
    C_ovut1_utnsho(static_cast<int>(members.size()), members.data());
    // Only the members the worker hid get their rows updated.
    std::vector<int> hidden;
    for (int n : were_shown) {
      if (ovl::entry(n).show == 0) hidden.push_back(n);
    }
    const bool goes_on = !(single && (file || purge)) || file_and_purge(members.front(), file, purge, ev);
    // The rows follow the hiding on every way out, also when the filing
    // ends the command: a hidden member left in the list of shown members
    // would make the row table, rebuilt by the next list change, name other
    // members than the rows the user picks from. After the filing, so that
    // a purge shows in the member's row.
    update_list(hidden);
    if (!goes_on) break;
  }
}
