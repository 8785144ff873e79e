// Shared frame of the interactive window commands (see command.h).
#include "QZWN/internal/command.h"

#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qzwn.h"

namespace qz::wn {

void set_rotation(DwmModelInfo& r, double rotation) { dwm::set_real(r, dwm::kRotationWord, rotation); }
void set_scale(DwmModelInfo& r, double scale) { dwm::set_real(r, dwm::kScaleWord, scale); }

void start_command(int prompt) {
  DLM_msg_clrlin(2);
  DLM_msg_pcmsg(prompt);
  C_fkwn1_mdlsiz();
}

int wait_pass(int mask, DwmModelInfo& record) {
  int event = 0;
  DLM_attn_attn(mask, &event);
  DLM_msg_clrlin(3);
  C_fkwn1_mdlsiz();
  // Read only after the wait, so the command starts from the window as it is when the action
  // arrives, not as it was before.
  record = read_record();
  return event;
}

void apply_and_redraw(const DwmModelInfo& r) {
  // A refused record ends the step here, with no redraw and no message.
  if (!write_record(r)) return;
  if (redraw(r) == 0) DLM_msg_pcmsg(kRedrawFailedMessage);
  DWM_mwh_SetMessage();
}

std::array<double, 5> view_axis() {
  // These defaults describe an unturned view at the origin with scale 1, and stand if the query
  // writes nothing.
  std::array<double, 5> axis{0.0, 0.0, 1.0, 0.0, 1.0};
  int n = 0;
  C_meqry_getax(&n, axis.data());
  return axis;
}

Pick read_pick() {
  Pick p;
  DLM_attn_select(&p.picked, p.type, &p.element, &p.kind, p.position);
  return p;
}

bool displayed_middle(const ElementPointer& line, double middle[2]) {
  double d[5] = {};
  if (C_mgqry_retrve(&line, 5, 0, d) != 0) return false;
  int type = 2;
  double rectangle[4] = {};
  // The line's reals go in, and two opposite corners of its displayed part come back; their
  // average is the middle. Both failure returns come before middle is written.
  if (SSR_ssr_GetDisplayInfo(&type, d, rectangle) != 0) return false;
  middle[0] = (rectangle[0] + rectangle[2]) / 2.0;
  middle[1] = (rectangle[1] + rectangle[3]) / 2.0;
  return true;
}

}  // namespace qz::wn
