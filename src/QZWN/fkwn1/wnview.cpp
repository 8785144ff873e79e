// The view command: the window fitted to all elements of a picked, keyed
// or the active view.
//
// Workload: one pass per user action while the command runs; one extent
// query per chosen view.
#include <cctype>

#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzwn.h"

namespace {

// Undoes the two saves made at the start of the command, in reverse order. Each return after those
// saves has to call this first, or the caller's traversal stays changed.
void restore_traversal() {
  C_mgoper_rsttrv(2);
  C_mltmi_mistrv(2);
}

// The view of a keyed identifier; false (message 23) when there is none.
bool keyed_view(ElementPointer& view) {
  constexpr int kNoSuchView = 23;
  char text[3] = {' ', ' ', '\0'};
  int length = 0;
  DLM_attn_keychar(2, &length, text);
  for (int i = 0; i < 2; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    // The query gets exactly two upper-case characters, padded with blanks: a keyed "a" becomes "A
    // ". The unsigned cast above keeps toupper within its valid argument range.
    text[i] = i < length && ch != '\0' ? static_cast<char>(std::toupper(ch)) : ' ';
  }
  int status = 1;
  C_meqry_vuid(1, text, &view, &status);
  if (status == 0) return true;
  DLM_msg_pcmsg(kNoSuchView);
  return false;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_wnview(void) {
  constexpr int kPrompt = 22, kRefused = 28;
  // Event n has bit n - 1, so 1 + 4 + 8 = 13 leaves out indications (2).
  constexpr int kViewMask = 13;  // picks, key-ins, confirmations
  constexpr std::size_t kOverlayMode = 3;
  qz::wn::start_command(kPrompt);
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(2, 0, 1);
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 0, 0, 1);
  for (;;) {
    DwmModelInfo r{};
    const int event = qz::wn::wait_pass(kViewMask, r);
    if (qz::wn::ends_command(event)) {
      restore_traversal();
      return event;
    }
    ElementPointer view{0, 0};
    if (event == qz::wn::kPick) {
      ElementPointer element{0, 0};
      std::int32_t kind = 0;
      DLM_attn_selpart(&element, &kind);
      view = {element.model, C_mgqry_getvwptr(&element)};
    } else if (event == qz::wn::kKeyIn) {
      if (!keyed_view(view)) continue;
    } else if (event == qz::wn::kConfirm) {
      int flag = 0;
      C_meqry_getvdt(&flag, &view);
    } else {
      continue;
    }
    // A confirmation takes the view that is already active, so only a picked or keyed view is
    // checked, and only in overlay mode.
    if (event != qz::wn::kConfirm && FKOVY2.word(kOverlayMode) != 0) {
      int status = 0;
      C_meqry_chkvu_mlt(&view, &status);
      if (status != 0) {
        DLM_msg_pcmsg(kRefused);
        continue;
      }
    }
    int flag = 0;
    ElementPointer saved{0, 0};
    // The extent query works on the active view. The chosen view is therefore made active just for
    // the query, and the saved one comes back before the status is looked at, so that a failure
    // also leaves the active view as it was.
    C_meqry_getvdt(&flag, &saved);
    C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 0, 0, 0);
    C_mgoper_activv(&view);
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    int status = 1;
    C_mgqry_alelmnmx(&xmin, &xmax, &ymin, &ymax, &status);
    C_mgoper_activv(&saved);
    C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 0, 0, 1);
    // Without an extent there is nothing to fit, and the command ends with 0 instead of an event.
    if (status != 0) {
      restore_traversal();
      return 0;
    }
    // An extent of x from 10 to 50 gives centre 30 and width 40; the rotation passed below is 0,
    // whatever the window had before.
    const double centre[2] = {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0};
    const double size[2] = {xmax - xmin, ymax - ymin};
    if (C_fkwn1_winrct(1, centre, 0.0, size) == 0) DLM_msg_pcmsg(qz::wn::kRedrawFailedMessage);
    DWM_mwh_SetMessage();
  }
}
