// The delete command: a picked member is deleted after a confirm; the rows
// picked in the member list are deleted at once.
//
// Workload: one member deletion per member (up to 200 from the list).
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/member_list.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzut3_mnbar.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;
namespace list = qz::ovl::list;

namespace {

// failed prompts again like again does, but leaves message 81 in place for the next prompt and
// clears the list highlight.
enum class Pass { again, failed, end };

void update_list(const std::vector<int>& members, int act) {
  if (!cmd::list_open()) return;
  // For several members in content mode 1 the list is emptied and refilled once instead of losing
  // its rows one by one.
  if (FKOVY3.word(qz::ovy3::kListContent) == 1 && members.size() > 1) {
    C_fkov1_ovdisplt();
  } else {
    for (int n : members) C_ovut1_delovlst(n);
  }
  if (act != 0) {
    // The active member may have no row yet in content mode 1, so it is added if row_of finds none
    // and rewritten otherwise. An active number of 0 is skipped.
    if (FKOVY3.word(qz::ovy3::kListContent) == 1 && list::row_of(act) == 0) {
      C_ovut1_addovlst(act);
    } else {
      C_ovut1_rplovlst(act, 22);
    }
  }
  cmd::clear_list_highlight();
}

Pass remove(const std::vector<int>& members, bool from_list, int* event) {
  const int before = cmd::active_member();
  // Erasing comes before the deletion, while the members still have something to erase.
  cmd::show_members(members, true);
  cmd::show_grid(true);
  int active_deleted = 0;
  const int rc = C_ovut1_utdel(static_cast<int>(members.size()), members.data(), &active_deleted);
  if (rc != 0) {
    // A single member that could not be deleted is simply drawn back. For list rows some may be
    // gone already, so only the active member is drawn and, unless the code is 200, the
    // bookkeeping below still runs.
    if (!from_list) {
      cmd::show_members(members, false);
      cmd::show_grid(false);
      if (rc == 200) {
        cmd::wait_full(event);
        return Pass::end;
      }
      DLM_msg_pcmsg(22);
      return Pass::failed;
    }
    const std::vector<int> act = {cmd::active_member()};
    cmd::show_members(act, false);
    if (rc == 200) {
      cmd::show_grid(false);
      cmd::wait_full(event);
      return Pass::end;
    }
  }
  DLM_msg_pcmsg(rc == 0 ? 21 : 127);
  const int act = cmd::active_member();
  if (active_deleted == 1) {
    cmd::announce_active();
    // After a failed list deletion the active member was already drawn above, so it is drawn here
    // only on success.
    if (rc == 0) {
      const std::vector<int> now = {act};
      cmd::show_members(now, false);
    }
  }
  cmd::show_grid(false);
  update_list(members, act);
  if (act != before) C_mnbar_chkorgn();
  const int count = FKOVY2.word(qz::ovy2::kMemberCount);
  // With one member or none left the command ends itself, and the event is set to kMenu so the
  // caller sees a menu event rather than the confirm or list pick.
  if (count <= 1) {
    DLM_menu_change(2, 1, 0);
    *event = cmd::kMenu;
    return Pass::end;
  }
  // Undoes the disabling that C_fkov1_ovrepl does when the member count reaches kMembers.
  if (count < ovl::kMembers) DLM_menu_enabled(1, 2, 1, 2);
  return rc == 0 ? Pass::again : Pass::failed;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovdel(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(1);
  bool failed = false;
  int remembered_row = 0;
  for (;;) {
    if (!failed) DLM_msg_clrfld(81);
    DLM_msg_pcmsg(3);
    if (failed) cmd::clear_list_highlight();
    cmd::CommandFrame::set_several(1);
    // Brings back the row the user picked instead of confirming the last deletion, so that it is
    // highlighted at this prompt.
    if (remembered_row != 0 && cmd::list_open()) {
      int cell[2] = {remembered_row, 1};
      DLM_pop_SetListPosition(list::kWindow, list::kList, 1, "", cell);
      DLM_pop_SetListHighlight(list::kWindow, list::kList, 3, cell);
    }
    remembered_row = 0;
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn, ev);
    DLM_msg_clrfld(21);
    DLM_msg_clrfld(81);
    failed = false;
    // Starting from end means that an event not handled below, at either wait, leaves the command.
    Pass pass = Pass::end;
    if (*ev == cmd::kPopup) {
      const std::vector<int> members = cmd::highlighted_members();
      if (members.empty()) continue;
      pass = remove(members, true, ev);
    } else if (*ev == cmd::kPick || *ev == cmd::kKeyIn) {
      const int n = cmd::picked_member(*ev);
      if (cmd::check_member(3, n) != 0) continue;
      const std::int32_t number = n;
      DLM_msg_pcmsgi(81, 1, &number);
      DLM_msg_pcmsg(9);
      // Picking several rows is allowed only at the first prompt; it is switched off for the
      // confirm and on again at the top of the loop.
      cmd::CommandFrame::set_several(0);
      cmd::scroll_to(n);
      C_ovut1_ovattn(cmd::kMaskConfirm, ev);
      if (*ev == cmd::kConfirm) {
        // Only a confirm deletes. A list pick at this point abandons the deletion and returns to
        // the first prompt.
        pass = remove({n}, false, ev);
      } else if (*ev == cmd::kPopup) {
        DLM_msg_pcmsg(22);
        DLM_msg_clrfld(81);
        int count = 0;
        DLM_pop_GetListHighlightCount2(list::kWindow, list::kList, &count);
        // The row is kept only if exactly one is highlighted; with several there is no single row
        // to restore.
        if (count == 1) DLM_pop_GetListHighlightPos(list::kWindow, list::kList, &remembered_row);
        pass = Pass::again;
      }
    }
    if (pass == Pass::end) break;
    failed = pass == Pass::failed;
  }
}
