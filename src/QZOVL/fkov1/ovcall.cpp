// Calling a stored overlay: the user keys its name (or a wildcard pattern)
// or picks it in the selection dialog, and the current drawing joins it.
//
// Workload: one overlay call per accepted name.
#include <array>
#include <cstring>

#include "QZOVL/internal/commands.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzovl.h"

namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kOverlayAttribute = 0x2;  // existence flag: attribute byte 'O'
constexpr int kCounterpartClass = 4;    // C_drm_dcgethv(2, ...) of a counterpart volume

int volume_class() {
  char out1[QZ_DRM_TEXT_OUT] = {}, out2[QZ_DRM_TEXT_OUT] = {};
  return C_drm_dcgethv(2, cmd::drive(), out1, out2);
}

// What a prompt pass gave.
enum class Got { name, again, end };

// The selection dialog for one overlay drawing name.
Got choose(int kind, char (&name)[21], int* event) {
  char names[1][21] = {};
  int count = 1;
  const int rc = C_ovut1_mqzdgmdl(kind, 0, cmd::drive_byte(), cmd::group_field(), cmd::subgroup_field(), names, &count);
  if (rc == 3) {
    DLM_msg_pcmsg(84);
    DLM_msg_pcmsg(40);
    DLM_attn_attn(0, event);
    return Got::end;
  }
  if (rc == 200) {
    cmd::out_of_memory(event);
    return Got::end;
  }
  if (rc != 0) return Got::again;
  std::memcpy(name, names[0], sizeof name);
  return Got::name;
}

Got read_name(int kind, const std::array<char, 21>& current, char (&name)[21], int* event) {
  if (*event == cmd::kConfirm) return choose(kind, name, event);
  if (*event != cmd::kKeyIn) return Got::end;
  std::array<char, 81> text{};
  const int length = cmd::keyed_text(text);
  if (length > 0 && C_flut_drwwldgt() != 0) {
    char pattern[82] = {};
    if (C_flut_wildck(length, text.data(), cmd::drive(), cmd::group(), pattern) == 0) {
      if (C_drm_cfgsys() == 1) {
        C_flut_drwwld_os(kind, pattern);
      } else {
        C_flut_drwwld(kind, pattern);
      }
      return choose(kind, name, event);
    }
  }
  if (length == 0 || C_flut_chkpnfn(length, text.data(), cmd::drive(), cmd::group(), current.data(), name) != 0) {
    DLM_msg_pcmsg(2);
    return Got::again;
  }
  return Got::name;
}

// The checks of a called name; true when it may be called.
bool callable(const char* name, const std::array<char, 21>& current) {
  std::int32_t flags = 0;
  if (cmd::stored(name, &flags) != 0) {
    DLM_msg_pcmsg(13);
    return false;
  }
  if ((flags & kOverlayAttribute) == 0 && volume_class() != kCounterpartClass) {
    DLM_msg_pcmsg(151);
    return false;
  }
  if (std::memcmp(name, current.data(), 20) == 0) {
    DLM_msg_pcmsg(87);
    return false;
  }
  return !cmd::shown_elsewhere(name);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovcall(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  DLM_msg_clrlin(10);
  for (;;) {
    DLM_msg_pcmsg(C_flut_drwwldgt() != 0 ? 149 : 150);
    C_ovut1_ovattn(cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    DLM_msg_clrlin(3);
    DLM_msg_clrlin(2);
    const auto current = cmd::current_drawing_name();
    const int kind = volume_class() == kCounterpartClass ? 17 : 16;
    char name[21] = {};
    const Got got = read_name(kind, current, name, ev);
    if (got == Got::end) break;
    if (got == Got::again || !callable(name, current)) continue;
    const int rc = C_ovut1_utcallov(current.data(), name);
    if (rc == 0 || rc == 1) {
      if (rc == 1) DLM_msg_pcmsg(95);
      cmd::show_opened_overlay();
      break;
    }
    if (rc == 2) {
      DLM_msg_pcmsg(109);
    } else if (rc == 55) {
      DLM_msg_pcmsg(151);
    } else if (rc == 80) {
      DLM_msg_clrlin(3);
      DLM_msg_pcmsg(5);
    } else {
      C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), name, rc);
      if (rc == 200) {
        cmd::wait_full(ev);
        break;
      }
    }
  }
  C_drm_volcut(cmd::drive());
}
