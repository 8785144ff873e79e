// Module entry of the window functions: opens block 22, saves and sets the
// traversal, greys the items that cannot run, runs the menu loop and undoes
// what it prepared. The loop runs the column-1 mode last chosen whenever
// nothing else is pending; column 4 fits the window to the temporary group,
// the plot frame or all elements.
//
// Workload: once per use of the function by the host; one pass of the loop
// per command or menu action; the group fit walks the temporary list twice.
#include <cmath>

#include "QZWN/internal/commands.h"
#include "QZWN/internal/target.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzincl_wn.h"
#include "qzmlt.h"
#include "qzpop1.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qzwn.h"

namespace {

constexpr int kMenu = 1;
constexpr int kModes = 1, kSavedWindows = 2, kSavedScreens = 3, kFits = 4, kEndColumn = 5;
constexpr int kDefine = 7;
constexpr int kViewItem = 6;
constexpr int kGroupItem = 1, kPlotItem = 2, kAllItem = 3;
constexpr int kMenuPending = 5, kEnd = 6;
constexpr int kRedrawFailed = 1, kWaitPrompt = 26;
constexpr int kPlotReals = 11;  // the plot doubles of the model's drawing records

// The plot reals the plot-frame fit reads.
constexpr int kCornerX = 0, kCornerY = 1, kAngle = 3, kHeight = 5, kWidth = 6;

// 1 when the target model has plot data and the current model a type-3300
// model-header element whose first data word is above 0.
int check_plot_exist() {
  int32_t flag[2] = {};  // plot integers; integer 0 non-zero while there is a plot frame
  char b = 0;
  char d[40] = {};
  double plot[kPlotReals] = {};
  C_mltmi_drmplt(0, qz::wn::target_model(), flag, &b, plot, d);
  if (flag[0] == 0) return 0;
  ElementPointer element{0, 0};
  if (C_meqry_getmdlh(3300, &element) != 0) return 0;
  int32_t first = 0;
  if (C_mgqry_retrve_l(&element, 1, 0, &first) != 0) return 0;
  return first > 0 ? 1 : 0;
}

// Calls `each` for every element of the temporary list, in list order.
template <class Each>
void walk_temporary(Each&& each) {
  ElementPointer previous{0, 0}, next{0, 0};
  for (;;) {
    C_group_nxttmp(&previous, &next);
    int status = 1;
    C_mgqry_ptrchk(&next, &status);
    if (status != 0) return;
    each(next);
    previous = next;
  }
}

// Window to the temporary group: its extent with a margin at rotation 0,
// the members shown highlighted meanwhile and afterwards as they were.
void my_wngroup() {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  int status = 1;
  WNCOM.word(qz::wn::kGroupExtent) = 1;
  C_mgqry_alelmnmx(&xmin, &xmax, &ymin, &ymax, &status);
  WNCOM.word(qz::wn::kGroupExtent) = 0;
  if (status != 0) return;
  walk_temporary([](const ElementPointer& e) {
    C_mgrpl_chgwork(&e, 0);
    if (C_mgqry_getbrtb(&e) == 1) C_mgrpl_chgwork(&e, 1);
    C_disp_bright(8, &e);
  });
  const double centre[2] = {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0};
  const double size[2] = {xmax - xmin, ymax - ymin};
  C_fkwn1_winrct(1, centre, 0.0, size);
  DWM_mwh_SetMessage();
  walk_temporary([](const ElementPointer& e) { C_disp_bright(C_mgqry_getwork(&e) == 1 ? 8 : 6, &e); });
}

// Window to the plot frame: the w by h frame at corner P turned by θ, with
// a margin, θ along the window's horizontal axis.
void window_to_plot(const double (&plot)[kPlotReals]) {
  const double theta = plot[kAngle], w = plot[kWidth], h = plot[kHeight];
  const double c = std::cos(theta), s = std::sin(theta);
  const double centre[2] = {plot[kCornerX] - (s * h + c * w) / 2.0, plot[kCornerY] + (c * h - s * w) / 2.0};
  const double size[2] = {w, h};
  if (C_fkwn1_winrct(1, centre, theta, size) == 0) DLM_msg_pcmsg(kRedrawFailed);
  DWM_mwh_SetMessage();
}

void window_to_all() {
  if (C_fkwn1_winall() == 0) DLM_msg_pcmsg(kRedrawFailed);
  DWM_mwh_SetMessage();
}

// The menu loop. A pass that would leave an event no later pass consumes
// (an unknown code such as the define's 100, a selection outside the
// menu's columns) waits next instead of taking the mode again, so the loop
// never runs without the user. A mode that comes back with 0 (the view
// command when its view shows nothing) is taken again at once: every mode
// waits for the user before it returns.
void menu_loop(const double (&plot)[kPlotReals]) {
  int event = 0;
  int last_mode = 0;
  bool hold = false;
  for (;;) {
    int column = 0, item = 0;
    bool taken = false;
    const int selected = DLM_menu_query(kModes);
    if (selected != 0 && event == 0 && !hold && qz::wn::mode_command(selected) != nullptr) {
      column = kModes;
      item = selected;
      event = kMenuPending;
      taken = true;
    }
    hold = false;
    if (event == 0) {
      DLM_msg_pcmsg(kWaitPrompt);
      C_fkwn1_mdlsiz();
      DLM_attn_attn(0, &event);
      DLM_msg_clrfld(1);
    }
    if (event == kEnd) return;
    if (!taken) DLM_attn_mnuslt(&column, &item);
    switch (column) {
      case kModes:
        if (item == kDefine) {
          event = C_fkwn1_defwst();
          if (event == 0) DLM_menu_change(-1, kModes, last_mode);
        } else if (const qz::wn::Command mode = qz::wn::mode_command(item); mode != nullptr) {
          event = mode();
          last_mode = item;
        } else {
          // An item outside the menu runs nothing.
          DLM_menu_change(-1, kModes, last_mode);
          event = 0;
        }
        break;
      case kSavedWindows:
        C_fkwn1_aplwst(item);
        event = 0;
        break;
      case kSavedScreens:
        C_fkwn1_aplsrn(item);
        event = 0;
        break;
      case kFits:
        if (item == kGroupItem) my_wngroup();
        if (item == kPlotItem) window_to_plot(plot);
        if (item == kAllItem) window_to_all();
        event = 0;
        break;
      case kEndColumn:
        return;
      default:
        event = 0;
        hold = true;
        break;
    }
    if (event != 0 && event != kMenuPending && event != kEnd) {
      event = 0;
      hold = true;
    }
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_mainwn(void) {
  DLM_menu_setblock(qz::wn::kBlock);
  DLM_msg_setblock(qz::wn::kBlock);
  DLM_menu_setid(kMenu);
  DLM_pop_AllWindowDisplay(1);
  const int current = MD.current();
  // A window left with a centre beyond the model's range, a rotation that
  // is no number or a scale outside the limits is held once here, so that
  // the commands start from a window the model holds.
  qz::wn::hold_kept_window();

  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(2, 0, 1);
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 0, 0);

  int detail = 0;
  ElementPointer holder{0, 0};
  C_meqry_getvdt(&detail, &holder);
  const int parts_model = C_parts_ckpartmd(2, 0);

  double plot[kPlotReals] = {};
  if (check_plot_exist() == 0 || detail == 1) {
    DLM_menu_enabled(0, kMenu, kFits, kPlotItem);
  } else {
    int32_t flag[2] = {};
    char b = 0;
    char d[40] = {};
    C_mltmi_drmplt(0, qz::wn::target_model(), flag, &b, plot, d);
  }
  if (parts_model != 0 || detail != 0) DLM_menu_enabled(0, kMenu, kModes, kViewItem);
  int kind = 0;
  C_group_chktmp(&kind);
  if (kind != 1) DLM_menu_enabled(0, kMenu, kFits, kGroupItem);

  menu_loop(plot);

  C_mgoper_rsttrv(2);
  C_mltmi_mistrv(2);
  C_mltmi_micrnt(current);
  DLM_pop_AllWindowDisplay(0);
  DLM_menu_enabled(1, kMenu, kFits, kPlotItem);
  DLM_menu_enabled(1, kMenu, kModes, kViewItem);
  DLM_menu_enabled(1, kMenu, kFits, kGroupItem);
  DLM_msg_clrlin(10);
  DLM_menu_endblock(qz::wn::kBlock);
  DLM_msg_endblock(qz::wn::kBlock);
  return 1;
}
