// The replace command: the user picks a member (or a free slot) and names
// the drawing that takes its place; a drawing that is not stored may be
// started new.
//
// Workload: one member load per accepted name.
#include <array>
#include <cstring>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzut3_mnbar.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kNameMask = 0x2000c;

// What the name prompt leads to.
enum class Step { ask_name, pick_member, end };

bool name_taken(const char* name) {
  // Entry 0 is skipped, as it holds command settings rather than a member. The comparison covers
  // exactly kNameBytes and does not stop at a terminator, so the name must be padded the same way
  // as the table's names.
  for (int n = 1; n <= ovl::kMembers; ++n) {
    if (ovl::entry(n).status != ovl::kFree && std::memcmp(ovl::entry(n).name, name, ovl::kNameBytes) == 0) return true;
  }
  return false;
}

// A list row named during the name prompt: it becomes the member when it
// passes the checks, else message 18 and back to picking.
Step row_as_member(int* member) {
  const int row = cmd::picked_member(cmd::kPopup);
  // On failure *member is left untouched; it changes only when the row passes.
  if (C_ovut2_ovchkdrw(4, row) != 0) {
    DLM_msg_pcmsg(cmd::kNoSuchMember);
    return Step::pick_member;
  }
  *member = row;
  return Step::ask_name;
}

// Replaces member n by `name` in `mode` and reports it.
Step replace(int n, const char* name, int mode, int* event) {
  // Read before C_ovut1_utrepl, which can fill the slot; the list update below needs the earlier
  // state to choose between adding and rewriting a row.
  const bool was_free = ovl::entry(n).status == ovl::kFree;
  const bool active = n == cmd::active_member();
  const std::array<int, 1> one = {n};
  const bool erased = cmd::visible(n);
  if (erased) {
    cmd::show_members(one, true);
    if (active) cmd::show_grid(true);
  }
  const int rc = C_ovut1_utrepl(mode, n, name);
  // Runs on failure as well, so an erased member is drawn again. The second test covers a slot
  // that was not visible before but is after the replacement.
  if (erased || cmd::visible(n)) {
    cmd::show_members(one, false);
    if (active) cmd::show_grid(false);
  }
  // ask_name keeps the user on the same member, which is also the result of a success, so another
  // name can follow at once. Code 6 goes back to picking a member, and 200 ends the command.
  switch (rc) {
    case 0: {
      if (active) cmd::announce_active();
      if (cmd::list_open()) {
        if (was_free) {
          C_ovut1_addovlst(n);
        } else {
          C_ovut1_rplovlst(n, 1);
        }
        cmd::clear_list_highlight();
      }
      DLM_msg_clrfld(13);
      if (active) C_mnbar_chkorgn();
      const int count = FKOVY2.word(qz::ovy2::kMemberCount);
      // At kMembers members the menu entry is disabled; C_fkov1_ovdel enables it again once the
      // count drops below that.
      if (count >= ovl::kMembers) DLM_menu_enabled(0, 2, 1, 2);
      if (count > 1) DLM_menu_enabled(1, 2, 1, 4);
      return Step::ask_name;
    }
    case 3: DLM_msg_pcmsg(37); return Step::ask_name;
    case 6: DLM_msg_pcmsg(38); return Step::pick_member;
    case 991: DLM_msg_pcmsg(39); return Step::ask_name;
    default:
      C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), name, rc);
      if (rc == 200) {
        cmd::wait_full(event);
        return Step::end;
      }
      return Step::ask_name;
  }
}

// The name prompt for member *n, repeated until the user leaves it.
Step ask_names(int* n, int* event) {
  // scrolled limits the list scrolling to once per member. keyed marks a name typed at the
  // start-new prompt, which is then processed without asking again.
  bool scrolled = false, keyed = false;
  for (;;) {
    if (!keyed) {
      DLM_msg_pcmsg(14);
      const std::int32_t number = *n;
      DLM_msg_pcmsgi(12, 1, &number);
      if (!scrolled) cmd::scroll_to(*n);
      scrolled = true;
      C_ovut1_ovattn(kNameMask, event);
      DLM_msg_clrfld(37);
      DLM_msg_clrlin(2);
    }
    keyed = false;
    char name[21] = {};
    if (*event == cmd::kKeyIn) {
      std::array<char, 81> text{};
      const int length = cmd::keyed_text(text);
      // Falls back to member 1's name when *n does not pass is_member, so name_of is not called
      // with such a number.
      const auto current = ovl::name_of(ovl::is_member(*n) ? *n : 1);
      if (length == 0 ||
          C_flut_chkpnfn(length, text.data(), cmd::drive(), cmd::group(), current.data(), name) != 0) {
        DLM_msg_pcmsg(15);
        continue;
      }
    } else if (*event == cmd::kConfirm) {
      char names[1][21] = {};
      int count = 1;
      const int rc =
          C_ovut1_mqzdgmdl(4, 0, cmd::drive_byte(), cmd::group_field(), cmd::subgroup_field(), names, &count);
      if (rc == 200) {
        cmd::out_of_memory(event);
        return Step::end;
      }
      if (rc != 0) continue;
      // The chosen name is padded with blanks to 20 characters, which name_taken's fixed-length
      // comparison relies on; the 21st byte stays zero from the initialisation.
      std::memset(name, ' ', 20);
      std::memcpy(name, names[0], strnlen(names[0], 20));
    } else if (*event == cmd::kPopup) {
      if (row_as_member(n) == Step::pick_member) return Step::pick_member;
      // *n is now another member, so the next prompt must scroll the list to it.
      scrolled = false;
      continue;
    } else {
      return Step::end;
    }
    // Checked before looking in storage, so the user is not asked about starting a drawing whose
    // name a member already has.
    if (name_taken(name)) {
      DLM_msg_pcmsg(37);
      continue;
    }
    // Mode 1 takes a stored drawing. Mode 0 starts a new one and is reached only through the
    // confirm below.
    int mode = 1;
    if (cmd::stored(name) != 0) {
      DLM_msg_pcmsg(17);
      DLM_msg_pcmsg(36);
      C_ovut1_ovattn(kNameMask, event);
      if (*event == cmd::kKeyIn) {
        // The event still says kKeyIn, so the next turn reads the typed text as a fresh name and
        // runs every check on it.
        keyed = true;
        continue;
      }
      if (*event == cmd::kPopup) {
        if (row_as_member(n) == Step::pick_member) return Step::pick_member;
        scrolled = false;
        continue;
      }
      if (*event != cmd::kConfirm) return Step::end;
      mode = 0;
    }
    const Step next = replace(*n, name, mode, event);
    if (next != Step::ask_name) return next;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovrepl(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(0);
  for (;;) {
    DLM_msg_pcmsg(7);
    cmd::clear_list_highlight();
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn, ev);
    DLM_msg_clrfld(18);
    if (*ev != cmd::kPick && *ev != cmd::kKeyIn && *ev != cmd::kPopup) break;
    // Not const: a list row picked during the name prompt changes n through the pointer passed to
    // ask_names.
    int n = cmd::picked_member(*ev);
    if (cmd::check_member(5, n) != 0) continue;
    // Both other outcomes, a failed row check and code 6, come back here to pick a member again.
    if (ask_names(&n, ev) == Step::end) break;
  }
}
