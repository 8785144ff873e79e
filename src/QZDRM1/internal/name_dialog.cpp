// The duplicate-save and time-stamp dialogs: the place and the name divided
// into its fields, a key-in field for another name, and the rename of the
// drawing as soon as a valid name is confirmed.
//
// Workload: one dialog per filing question; a few waits.
#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/internal/dialogs.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzpop1.h"

namespace {

using qz::drm::NameDialog;

constexpr int kModalMask = 0x2c0000;
constexpr int kNoWindow = 44, kBadName = 45, kNoRename = 8;

// The objects of one dialog window.
struct Layout {
  int window, label, field, confirm, cancel;
};
constexpr Layout kDuplicateSave{22, 3, 6, 7, 8};
constexpr Layout kTimeStamp{14, 6, 7, 1, 2};

// Where the drawing is filed: the dialog's working copy.
struct Location {
  int volume = 0;                  // volume id
  std::array<char, 5> group{};     // 4 characters and a terminator
  std::array<char, 256> user{};    // up to 255 and a terminator
  std::array<char, 21> name{};     // 20 and a terminator
};

void copy_text(char* out, std::size_t room, const char* text) {
  if (text == nullptr) return;
  std::memcpy(out, text, strnlen(text, room - 1));
}

// Shows the place and puts the current name, divided into its fields, into
// the key-in field.
void prepare(const Layout& l, const Location& at) {
  DLM_pop_SetLabel(l.window, l.label, qz::drm::location_text(at.volume, at.group.data(), at.user.data()).c_str());
  std::array<char, QZ_FLUT_FIELD_TEXT> text{};
  if (C_flut_pnfndiv(at.volume, at.group.data(), at.name.data(), text.data()) != 0) {
    // no layout to divide it by: the name as it stands
    text.fill('\0');
    std::memcpy(text.data(), at.name.data(), strnlen(at.name.data(), 20));
  }
  DLM_pop_SetKeyinText(l.window, l.field, text.data());
  C_drm_volcut(at.volume);
}

// The name step: checks the keyed name and renames the drawing. 0 accepted
// (at.name and accepted hold the new name); 99 refused, message shown, the
// location's name as before.
int id_keyin(const Layout& l, int model, Location& at, std::array<char, 21>& accepted) {
  std::array<char, 513> text{};
  DLM_pop_GetKeyinText(l.window, l.field, text.data());
  const std::array<char, 21> before = at.name;
  const int checked = C_flut_chkpnfn(static_cast<int>(strnlen(text.data(), 512)), text.data(), at.volume,
                                     at.group.data(), before.data(), at.name.data());
  accepted = at.name;
  C_drm_volcut(at.volume);
  if (checked != 0) {
    DLM_msg_msgbox(kBadName, 4, 4);
    return 99;
  }
  const int parent = C_mltmi_miqatr(model, 2);
  const int member = parent != 0 && parent != model ? 1 : 0;
  if (C_flut_utrenam(member, model, at.volume, at.group.data(), at.user.data(), at.name.data()) != 0) {
    DLM_msg_msgbox(kNoRename, 4, 4);
    at.name = before;
    return 99;
  }
  return 0;
}

}  // namespace

namespace qz::drm {

int name_dialog(NameDialog kind, int model, int volume, const char* group, const char* user, char* name) {
  const Layout& l = kind == NameDialog::duplicate_save ? kDuplicateSave : kTimeStamp;
  const bool stamp = kind == NameDialog::time_stamp;
  if (DLM_pop_MakeWindow(l.window) != 0) {
    DLM_msg_msgbox(kNoWindow, 4, 4);
    return 80;
  }
  DLM_pop_DisplayWindow(l.window);
  DLM_pop_SetFocus(l.window, l.field);
  Location at;
  at.volume = volume;
  copy_text(at.group.data(), at.group.size(), group);
  copy_text(at.user.data(), at.user.size(), user);
  copy_text(at.name.data(), at.name.size(), name);
  if (!stamp) prepare(l, at);
  int result = 80;
  while (true) {
    if (stamp) {
      prepare(l, at);
    } else {
      DLM_pop_SetKeyinEditFlag(l.window, l.field, 3);
    }
    int event = 0;
    DLM_attn_attn(kModalMask, &event);
    if (event != 10) continue;
    int window = 0, object = 0, detail = 0;
    const int type = DLM_pop_QryEventType(&window, &object, &detail);
    if (window != l.window) continue;
    if ((detail == 6 && type == 10 && object == l.field) || (detail == 4 && object == l.confirm)) {
      std::array<char, 21> accepted{};
      if (id_keyin(l, model, at, accepted) == 0) {
        // the shown name kept: the caller's name stays as it was
        if (!qz::drm::same_name(accepted.data(), name)) std::memcpy(name, accepted.data(), accepted.size());
        result = 0;
        break;
      }
      if (!stamp) prepare(l, at);
    } else if (detail == 4 && object == l.cancel) {
      result = 80;
      break;
    }
  }
  DLM_pop_CloseWindow(l.window);
  return result;
}

}  // namespace qz::drm
