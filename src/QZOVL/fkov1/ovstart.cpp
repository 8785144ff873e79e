// Starting a new overlay: the user keys the new overlay drawing's name and
// the current drawing becomes its member 1.
//
// Workload: one drawing start per accepted name.
#include <array>
#include <cstring>

#include "QZOVL/internal/commands.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzovl.h"

namespace cmd = qz::ovl::cmd;

QZ_EXTERN_C QZ_API void C_fkov1_ovstart(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  DLM_msg_clrlin(10);
  bool keyed = false;  // a key-in of the confirm wait is taken as the next name
  for (;;) {
    if (!keyed) {
      DLM_msg_pcmsg(1);
      C_ovut1_ovattn(cmd::kMaskKeyIn, ev);
      DLM_msg_clrfld(2);
    }
    keyed = false;
    const auto current = cmd::current_drawing_name();
    if (*ev != cmd::kKeyIn) break;
    std::array<char, 81> text{};
    const int length = cmd::keyed_text(text);
    char name[21] = {};
    if (length == 0 || C_flut_chkpnfn(length, text.data(), cmd::drive(), cmd::group(), current.data(), name) != 0) {
      DLM_msg_pcmsg(2);
      continue;
    }
    if (std::memcmp(name, current.data(), 20) == 0) {
      DLM_msg_pcmsg(87);
      continue;
    }
    if (cmd::shown_elsewhere(name)) continue;
    if (cmd::stored(name) == 0) {
      DLM_msg_pcmsg(86);
      DLM_msg_pcmsg(87);
      C_ovut1_ovattn(cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
      if (*ev == cmd::kKeyIn) {
        keyed = true;
        continue;
      }
      if (*ev != cmd::kConfirm) break;
    }
    const int rc = C_ovut1_utstart(current.data(), name);
    if (rc == 0) {
      cmd::show_opened_overlay();
      break;
    }
    C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), name, rc);
    if (rc == 200) {
      cmd::wait_full(ev);
      break;
    }
  }
  C_drm_volcut(cmd::drive());
}
