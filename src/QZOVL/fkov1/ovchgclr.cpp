// The change-colour command: a picked, keyed or listed member (the active
// member on a confirm) is given a keyed colour 0 to 120, or one chosen in
// the colour panel, and drawn again. The panel opens at once when the user
// keeps it in use (FKOVY3 word 5) or on a confirm at the colour prompt; it
// never stays open after the command, and COLR word 0 is put back.
//
// Workload: one member table change and one redraw per colour taken.
#include <cstdlib>
#include <vector>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzty1.h"

namespace ovl = qz::ovl;
namespace ovy3 = qz::ovy3;
namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kListWindow = 85;
constexpr int kMaskPanel = 0x20004;
constexpr int kMaskKeyed = 0x2000c;

bool panel_open() { return FKOVY3.word(ovy3::kColourPanelOpen) == 1; }

void panel_closed() {
  FKOVY3.word(ovy3::kColourPanelOpen) = 0;
  FKOVY3.word(ovy3::kUseColourPanel) = 0;
}

// The window of the pop-up event that ended the last wait.
int popup_window() {
  int window = 0, item = 0, detail = 0;
  DLM_pop_QryEventType(&window, &item, &detail);
  return window;
}

int magnitude(int n) {
  const int c = ovl::entry(n).colour;
  return c == ovl::kColourOff ? 0 : std::abs(c);
}

// Saves COLR word 0 and the panel on entry; closes the panel and puts the
// word back on leaving.
class PanelScope {
 public:
  PanelScope() : saved_(COLR.word(0)) {
    if (FKOVY3.word(ovy3::kUseColourPanel) == 1 && !panel_open()) {
      COLR.word(0) = 0;
      C_col_PanelCrtclEnabled(0);
      C_col_PanelOpen();
      FKOVY3.word(ovy3::kColourPanelOpen) = 1;
    }
  }
  ~PanelScope() {
    if (panel_open()) {
      C_col_PanelClose();
      FKOVY3.word(ovy3::kColourPanelOpen) = 0;
    }
    COLR.word(0) = saved_;
  }
  PanelScope(const PanelScope&) = delete;
  PanelScope& operator=(const PanelScope&) = delete;

 private:
  std::int32_t saved_;
};

enum class Next { member, end };

void take_colour(int n, int colour) {
  C_ovut1_utchgclr(n, colour);
  const std::vector<int> one = {n};
  cmd::redraw_coloured(one);
  const std::int32_t values[2] = {n, magnitude(n)};
  DLM_msg_pcmsgi(33, 2, values);
  DLM_msg_clrlin(2);
  if (cmd::list_open()) C_ovut1_rplovlst(n, 32);
}

// The colour prompt for member n until a colour was taken or the user went
// on.
Next ask_colour(int n, int* event) {
  bool scrolled = false;
  for (;;) {
    const std::int32_t values[2] = {n, magnitude(n)};
    DLM_msg_pcmsgi(33, 2, values);
    if (!scrolled) cmd::scroll_to(n);
    scrolled = true;
    int mask = kMaskKeyed;
    if (panel_open()) {
      COLR.word(0) = magnitude(n);
      C_col_PanelFlush();
      C_col_PanelCrtclEnabled(1);
      DLM_msg_pcmsg(32);
      mask = kMaskPanel;
    } else {
      DLM_msg_pcmsg(121);
    }
    C_ovut1_ovattn(mask, event);
    if (*event == cmd::kKeyIn) {
      int count = 0;
      std::int32_t value = -1;
      if (DLM_attn_keyint(1, &count, &value) != 0 || count < 1 || value < 0 || value > ovl::kMaxColour) {
        DLM_msg_pcmsg(34);
        continue;
      }
      take_colour(n, value);
      return Next::member;
    }
    if (*event == cmd::kConfirm) {
      COLR.word(0) = magnitude(n);
      C_col_PanelCrtclEnabled(1);
      C_col_PanelOpen();
      FKOVY3.word(ovy3::kColourPanelOpen) = 1;
      FKOVY3.word(ovy3::kUseColourPanel) = 1;
      continue;
    }
    if (*event != cmd::kPopup) return Next::end;
    if (popup_window() != kListWindow) {
      const int answer = C_col_PanelDriver(1);
      if (answer == -1) {
        panel_closed();
      } else if (answer != 0) {
        take_colour(n, answer);
        return Next::member;
      }
      continue;
    }
    const int row = cmd::picked_member(cmd::kPopup);
    if (C_ovut2_ovchkdrw(6, row) != 0) {
      DLM_msg_pcmsg(18);
      return Next::member;
    }
    n = row;
    scrolled = false;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkov1_ovchgclr(int* event) {
  int local = 0;
  int* ev = event != nullptr ? event : &local;
  cmd::CommandFrame frame(0);
  PanelScope panel;
  for (;;) {
    DLM_msg_pcmsg(27);
    if (panel_open()) {
      COLR.word(0) = 0;
      C_col_PanelFlush();
      C_col_PanelCrtclEnabled(0);
    }
    C_ovut1_ovattn(cmd::kMaskPick | cmd::kMaskKeyIn | cmd::kMaskConfirm, ev);
    int n = 0;
    if (*ev == cmd::kPopup && popup_window() != kListWindow) {
      if (C_col_PanelDriver(1) == -1) panel_closed();
      continue;
    }
    if (*ev == cmd::kPick || *ev == cmd::kKeyIn || *ev == cmd::kPopup) {
      n = cmd::picked_member(*ev);
      if (cmd::check_member(7, n) != 0) continue;
    } else if (*ev == cmd::kConfirm) {
      n = cmd::active_member();
      if (n == 0) continue;
    } else {
      break;
    }
    if (ask_colour(n, ev) == Next::end) break;
  }
}
