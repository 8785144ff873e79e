// The add command: members are added by keyed name (a drawing that is not
// stored may be started new) or chosen in the selection dialog.
//
// Workload: one member load per name; the dialog's names in one buffer.
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzut1.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;
namespace ovy2 = qz::ovy2;

namespace {

constexpr int kAddMask = 0x2000c;
using Names = char[21];

// The name buffer comes from C_subcore_malloc, so the unique_ptr must release it with free; its
// default would be delete[].
struct Free {
  void operator()(void* p) const { std::free(p); }
};

// How a pass ended.
enum class Pass { again, added, end };

int member_count() { return FKOVY2.word(ovy2::kMemberCount); }

// The span must not be empty, since front() is taken from it when the list is open. *pass is
// changed only when the overlay is full.
void after_additions(std::span<const int> added, int* event, Pass* pass) {
  cmd::show_members(added, false);
  if (cmd::list_open()) {
    if (FKOVY3.word(qz::ovy3::kListContent) == 1 && added.size() > 1) {
      C_fkov1_ovdisplt();
    } else {
      for (int n : added) C_ovut1_addovlst(n);
    }
    cmd::scroll_to(added.front());
  }
  if (member_count() >= ovl::kMembers) {
    // With the overlay full, kMenu and Pass::end take the user out of the add loop and back to the
    // overlay menu, which then disables its add entry.
    DLM_menu_change(2, 1, 0);
    *event = cmd::kMenu;
    *pass = Pass::end;
    return;
  }
  if (member_count() > 1) DLM_menu_enabled(1, 2, 1, 4);
}

// One keyed name; *event may carry a new key-in for the next pass.
Pass add_keyed(int* event, bool* keyed_again) {
  std::array<char, 81> text{};
  const int length = cmd::keyed_text(text);
  // Without an active member the reference name for the check is all zeros.
  const int act = cmd::active_member();
  const auto current = act != 0 ? ovl::name_of(act) : std::array<char, 21>{};
  char name[1][21] = {};
  if (length == 0 || C_flut_chkpnfn(length, text.data(), cmd::drive(), cmd::group(), current.data(), name[0]) != 0) {
    DLM_msg_pcmsg(2);
    return Pass::again;
  }
  char failed[21] = {};
  int members[1] = {0}, added = 0;
  int rc = C_ovut1_utadd(1, 1, name, failed, members, &added);
  // Result 1 is a question, not yet a failure: after messages 6 and 13 only a confirm repeats the
  // call with first argument 0, to start the drawing new.
  if (rc == 1) {
    DLM_msg_pcmsg(6);
    DLM_msg_pcmsg(13);
    C_ovut1_ovattn(kAddMask, event);
    // A name keyed instead of an answer is taken as the next name. *event still holds kKeyIn, so
    // with the flag set the command loop skips its prompt and comes straight back here.
    if (*event == cmd::kKeyIn) {
      *keyed_again = true;
      return Pass::again;
    }
    if (*event == cmd::kPopup) {
      cmd::clear_list_highlight();
      return Pass::again;
    }
    if (*event != cmd::kConfirm) return Pass::end;
    rc = C_ovut1_utadd(0, 1, name, failed, members, &added);
    if (rc != 0) {
      C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), failed, rc);
      // Code 200, handled as out of memory in add_chosen, ends the command; after other failures
      // the user may key another name.
      if (rc == 200) {
        cmd::wait_full(event);
        return Pass::end;
      }
      return Pass::again;
    }
  } else if (rc == 3) {
    DLM_msg_pcmsg(60);
    return Pass::again;
  } else if (rc == 6) {
    DLM_msg_pcmsg(119);
    return Pass::again;
  } else if (rc != 0) {
    C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), failed, rc);
    if (rc == 200) {
      cmd::wait_full(event);
      return Pass::end;
    }
    return Pass::again;
  }
  DLM_msg_pcmsgi(80, 1, members);
  Pass pass = Pass::added;
  after_additions(std::span<const int>(members, 1), event, &pass);
  return pass;
}

// Names from the selection dialog.
Pass add_chosen(int* event) {
  const int room = ovl::kMembers + 1 - member_count();
  if (room <= 0) return Pass::again;
  std::unique_ptr<Names[], Free> names(static_cast<Names*>(C_subcore_malloc(static_cast<std::size_t>(room) * sizeof(Names))));
  if (!names) {
    cmd::wait_full(event);
    return Pass::end;
  }
  std::memset(names.get(), 0, static_cast<std::size_t>(room) * sizeof(Names));
  // Goes in as the capacity of the buffer and comes back as the number of names chosen.
  int count = room;
  const int rc = C_ovut1_mqzdgmdl(4, 1, cmd::drive_byte(), cmd::group_field(), cmd::subgroup_field(), names.get(), &count);
  if (rc == 200) {
    cmd::out_of_memory(event);
    return Pass::end;
  }
  if (rc != 0 || count <= 0) return Pass::again;
  std::vector<int> members(static_cast<std::size_t>(count), 0);
  char failed[21] = {};
  int added = 0;
  const int r = C_ovut1_utadd(1, count, names.get(), failed, members.data(), &added);
  if (r != 0) {
    // Code 90 is passed as kind 0 and gets just the file report; as kind 1, codes 3 and 6 name the
    // failed drawing and code 2 shows nothing.
    C_fkov1_errmsg(r == 90 ? 0 : 1, cmd::drive(), cmd::group(), cmd::subgroup(), failed, r);
    if (r == 200) {
      cmd::wait_full(event);
      return Pass::end;
    }
  }
  // A failure partway does not undo the members counted in added, so they are still shown below.
  // With none added the pass ends here, which also keeps the span non-empty.
  if (added == 0) return Pass::again;
  Pass pass = Pass::added;
  after_additions(std::span<const int>(members.data(), static_cast<std::size_t>(added)), event, &pass);
  return pass;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovadd(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(0);
  bool keyed_again = false;
  for (;;) {
    if (!keyed_again) {
      DLM_msg_pcmsg(4);
      C_ovut1_ovattn(kAddMask, ev);
      DLM_msg_clrlin(2);
      DLM_msg_clrlin(3);
      cmd::show_names();
    }
    keyed_again = false;
    // An event other than the three handled below leaves the command, with *ev kept for the caller
    // to act on.
    Pass pass = Pass::end;
    if (*ev == cmd::kKeyIn) {
      pass = add_keyed(ev, &keyed_again);
    } else if (*ev == cmd::kConfirm) {
      pass = add_chosen(ev);
    } else if (*ev == cmd::kPopup) {
      cmd::clear_list_highlight();
      pass = Pass::again;
    }
    if (pass == Pass::end) break;
  }
}
