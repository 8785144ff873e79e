// Location text, code reports, the password rule and the password dialog
// (see dialogs.h).
#include "QZDRM1/internal/dialogs.h"

#include <array>
#include <cstring>

#include "QZDRM1/internal/volumes.h"
#include "qzdlm.h"
#include "qzpop1.h"
#include "qzut2.h"
#include "qzut3.h"

namespace {

constexpr int kWindow = 26;
constexpr int kBlock = 25;
constexpr int kLocationLabel = 2, kNameLabel = 4, kField = 6, kConfirm = 7, kCancel = 8;
constexpr int kWrongPassword = 14, kNoWindow = 32;
constexpr int kModalMask = 0x2c0000, kStoppedMask = 0x200000;

// A buffer of keyed text that is wiped when it goes.
struct Secret {
  std::array<char, 513> b{};
  ~Secret() {
    // The volatile pointer keeps the compiler from dropping these writes as useless just before
    // the buffer's lifetime ends.
    volatile char* p = b.data();
    for (std::size_t i = 0; i < b.size(); ++i) p[i] = '\0';
  }
};

}  // namespace

// `stored` must hold eight readable bytes, padded with blanks and not necessarily terminated,
// because all eight are compared. The field starts blank so that positions the conversion leaves
// alone compare as blanks.
int C_flut_ckpasswd(const char* keyed, const char* stored) {
  if (keyed == nullptr || stored == nullptr) return 1;
  // Looking at nine characters tells a too long text from one of exactly eight: nine or more give
  // n = 9 and are refused, not cut.
  const std::size_t n = strnlen(keyed, 9);
  if (n < 1 || n > 8) return 1;
  std::array<char, 8> field;
  field.fill(' ');
  int status = 0;
  C_tool2_drmupp(keyed, static_cast<int>(n), field.data(), &status);
  const bool equal = status == 0 && std::memcmp(field.data(), stored, 8) == 0;
  field.fill('\0');
  return equal ? 0 : 1;
}

namespace qz::drm {

std::string location_text(int volume, const char* group, const char* user) {
  std::string t;
  if (family_of(volume) == Family::os_directory) {
    t = up_to_blank(IDM_idm_vvtbl_vvname(volume, 1), 512) + ":" + up_to_blank(user, 255);
  } else {
    t = up_to_blank(IDM_idm_vvtbl_vvname(volume, 0), 512) + ":" + up_to_blank(group, 4) + "," +
        up_to_blank(user, 255);
  }
  // With the limits passed above, the longest text would be 512 + 1 + 4 + 1 + 255 = 773
  // characters, hence the cut.
  if (t.size() > 512) t.resize(512);
  return t;
}

void report_code(int kind, int volume, const char* group, const char* user, const char* name, int code) {
  C_errut_dwgio_errut(kind, 0, 4, 4, volume, group, user, name, code);
}

// Null, empty and all-blank names are equal to each other. Leading blanks count, and characters
// after the twentieth are ignored.
bool same_name(const char* a, const char* b) {
  // names are blank-padded to 20: trailing blanks are no part of them
  auto trimmed = [](const char* t) {
    std::string s = t == nullptr ? std::string() : std::string(t, strnlen(t, 20));
    const std::size_t end = s.find_last_not_of(' ');
    s.resize(end == std::string::npos ? 0 : end + 1);
    return s;
  };
  return trimmed(a) == trimmed(b);
}

// Returns 0 only for a matching password. `on_end` runs while the window is still open, and each
// way out must end the message block set at the start.
int password_dialog(PasswordAsk ask, int volume, const char* group, const char* user, const char* name,
                    const char* stored, const std::function<void()>& on_end) {
  const bool callback = ask == PasswordAsk::callback;
  DLM_msg_setblock(kBlock);
  if (DLM_pop_MakeWindow(kWindow) != 0) {
    if (!callback) {
      DLM_msg_msgbox(kNoWindow, 4, 4);
      int event = 0;
      DLM_attn_attn(kStoppedMask, &event);
    }
    DLM_msg_endblock(kBlock);
    return 1;
  }
  int result = 1;
  // A 20-character name may have no terminator, so the copy is bounded.
  const std::string shown_name = name == nullptr ? std::string() : std::string(name, strnlen(name, 20));
  const bool ready = DLM_pop_DisplayWindow(kWindow) == 0 &&
                     DLM_pop_SetLabel(kWindow, kLocationLabel, location_text(volume, group, user).c_str()) == 0 &&
                     DLM_pop_SetLabel(kWindow, kNameLabel, shown_name.c_str()) == 0 &&
                     DLM_pop_SetFocus(kWindow, kField) == 0 && DLM_pop_SetKeyinText(kWindow, kField, "") == 0;
  // When the window could not be fully set up, a callback request skips the loop and returns 1;
  // the other kind still waits for input.
  if (ready || !callback) {
    while (true) {
      int event = 0;
      DLM_attn_attn(kModalMask, &event);
      if (event != 10) continue;
      int window = 0, object = 0, detail = 0;
      const int type = DLM_pop_QryEventType(&window, &object, &detail);
      if (window != kWindow) continue;
      const bool entered = (detail == 6 && type == 10 && object == kField) || (detail == 4 && object == kConfirm);
      if (entered) {
        // Declared inside the loop, so each attempt has its own zeroed buffer, wiped when the
        // round ends, also on a break.
        Secret keyed;
        if (DLM_pop_GetKeyinText(kWindow, kField, keyed.b.data()) != 0 && callback) {
          if (object == kConfirm && on_end) on_end();
          result = 1;
          break;
        }
        if (C_flut_ckpasswd(keyed.b.data(), stored) == 0) {
          if (on_end) on_end();
          result = 0;
          break;
        }
        // The number of attempts is not limited: after a wrong password the field is emptied and
        // the loop waits again.
        DLM_msg_msgbox(kWrongPassword, 4, 4);
        DLM_pop_SetKeyinText(kWindow, kField, "");
      } else if (detail == 4 && object == kCancel) {
        if (on_end) on_end();
        result = 1;
        break;
      }
    }
  }
  // For a callback request a failing close turns even an accepted password into 1, although
  // `on_end` has already run by then.
  if (DLM_pop_CloseWindow(kWindow) != 0 && callback) result = 1;
  DLM_msg_endblock(kBlock);
  return result;
}

}  // namespace qz::drm
