// The show command: a keyed member, every loaded hidden member on a
// confirm, or the picked rows of the member list are shown (a member that
// is not loaded is called first) and drawn.
//
// Workload: one show per member (up to 200 on a confirm or from the list).
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {

// Every loaded member whose show flag is 0.
std::vector<int> loaded_hidden() {
  std::vector<int> out;
  const int last = FKOVY2.word(qz::ovy2::kLastUsed);
  for (int n = 1; n <= last && n <= ovl::kMembers; ++n) {
    if (ovl::entry(n).status != ovl::kFree && ovl::load_state_of(n) == ovl::kLoaded && ovl::entry(n).show == 0) {
      out.push_back(n);
    }
  }
  return out;
}

// The member list after a show: the rows of the members whose show flag
// changed are refreshed (content mode 0) or added (content mode 1), or the
// list is redisplayed when content mode 1 gains several rows. Then, when the
// members were picked from the list, its highlight is cleared; otherwise the
// first changed member's row is scrolled into view.
void update_list(const std::vector<int>& shown, bool from_list) {
  if (!cmd::list_open()) return;
  const int content = FKOVY3.word(qz::ovy3::kListContent);
  if (content == 1 && shown.size() > 1) {
    C_fkov1_ovdisplt();
  } else {
    for (int n : shown) {
      if (content == 0) C_ovut1_rplovlst(n, 6);
      else C_ovut1_addovlst(n);
    }
  }
  if (from_list) {
    cmd::clear_list_highlight();
  } else if (!shown.empty()) {
    cmd::scroll_to(shown.front());
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovsho(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(1);
  for (;;) {
    DLM_msg_pcmsg(11);
    cmd::CommandFrame::set_several(1);
    C_ovut1_ovattn(cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    std::vector<int> members;
    bool from_list = false;
    if (*ev == cmd::kKeyIn) {
      const int n = cmd::picked_member(*ev);
      if (cmd::check_member(15, n) != 0) continue;
      members = {n};
    } else if (*ev == cmd::kConfirm) {
      members = loaded_hidden();
    } else if (*ev == cmd::kPopup) {
      members = cmd::highlighted_members();
      from_list = true;
    } else {
      break;
    }
    if (members.empty()) continue;
    // Only the members whose show flag the worker changes get their rows
    // updated; a member shown already keeps its row as it is.
    std::vector<int> hidden;
    for (int n : members) {
      if (ovl::is_member(n) && ovl::entry(n).show != 1) hidden.push_back(n);
    }
    int failed = 0;
    const int rc = C_ovut1_utsho(static_cast<int>(members.size()), members.data(), &failed);
    if (from_list || rc == 0) {
      if (failed != 0) DLM_msg_pcmsg(127);
    } else {
      const auto name = cmd::member_name(members.front());
      C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), name.data(), rc == 20 ? 1 : rc);
      if (rc == 200) {
        cmd::wait_full(ev);
        break;
      }
    }
    std::vector<int> drawn, now_shown;
    for (int n : members) {
      if (cmd::visible(n)) drawn.push_back(n);
    }
    for (int n : hidden) {
      if (cmd::visible(n)) now_shown.push_back(n);
    }
    cmd::show_members(drawn, false);
    update_list(now_shown, from_list);
  }
}
