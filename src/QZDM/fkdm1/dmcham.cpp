// The chamfer dimension command (item 9 of the dimension menu): a 45-degree
// chamfer line and the position of the text, with a rubber-band preview;
// then the edit menu and a quick start of the next chamfer dimension. The
// value is the chamfer size, the line's length divided by √2 and by the
// scale of the current axis system.
//
// The chamfer line and the scale are kept from one use of the command to
// the next and shared with the preview callback.
//
// Workload: one build per final dimension and per preview event, each
// reading one line.
#include <cmath>

#include "QZDM/internal/command_steps.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/pick.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

ElementPointer chamfer_line{};  // the chamfer line (cleared on entry)
double axis_scale = 1.0;        // scale of the current axis system (read on entry)
ElementPointer last_set{};      // the last dimension built

// The build: the ChamferDimensionRecord from the chamfer line and the
// position, then the construction (subtype 27 for dimension type 6, else
// 11).
void build(double x, double y, int* status) {
  double line[5] = {};
  double p[2] = {}, q[2] = {};
  C_fkdm2_dmrtrv(&chamfer_line, 5, line);
  C_fkdm1_dmendp(&chamfer_line, p, q);
  qz::dm::DimensionDefinition record{};
  record[0] = x;
  record[1] = y;
  record[2] = (line[4] - line[3]) / (std::sqrt(2.0) * axis_scale);
  C_intsc_ptxpt(p, q, &record[3]);
  record[5] = line[1];
  record[6] = -line[0];
  C_mgqry_update(1);
  const int subtype = C_utdim_gtdimtyp() == 6 ? 27 : 11;
  C_fkdm2_makdim(1, 0, subtype, record.data(), &last_set, status);
}

enum class Prompt { line, position, build, edit, next, leave };

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmcham_rb(int event, void* /*data*/, ElementPointer* out) {
  double at[2] = {};
  if (!qz::dm::preview_position(event, at)) return 0;
  int status = 1;
  build(at[0], at[1], &status);
  return qz::dm::preview_answer(status, last_set, out);
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmcham(int* out) {
  using namespace qz::dm;
  chamfer_line = {};
  C_fkdm2_dmscle(&axis_scale);
  Prompt at = Prompt::line;
  int event = 0;
  double position[2] = {};
  while (at != Prompt::leave) {
    switch (at) {
      case Prompt::line:
        DLM_msg_pcmsg(11);
        pick_classes(2);
        C_fkdm1_dmatn(1, &event);
        if (event == 1) {
          chamfer_line = read_pick().under;
          at = Prompt::position;
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::position:
        DLM_msg_pcmsg(13);
        prompt_with_word(3, dta::kLengthDecimals);
        pick_classes(1, 2, 5);
        C_fkdm1_dmelmbrt(1, &chamfer_line);
        C_fkdm1_dmatn_rb(3, &C_fkdm1_dmcham_rb, 0, 7, &event);
        if (event == 1) {
          const Pick p = read_pick();
          position[0] = p.pos[0];
          position[1] = p.pos[1];
          at = Prompt::build;
        } else {
          at = position_answer(event, position, Prompt::position, Prompt::build, Prompt::leave);
        }
        break;
      case Prompt::build: {
        C_fkdm1_dmelmbrt(2, &chamfer_line);
        int status = 1;
        build(position[0], position[1], &status);
        at = status == 0 ? Prompt::edit : status == 100 ? Prompt::line : Prompt::position;
        break;
      }
      case Prompt::edit:
        DLM_msg_pcmsg(14);
        pick_classes(2, 5);
        C_fkdm1_dmedit(1, &last_set, &event);
        if (event == 0) break;
        reselect_menu_item(9);
        if (event == 1) {
          const Pick p = read_pick();
          chamfer_line = p.under;
          at = p.under_type() == 2 ? Prompt::position : Prompt::line;
        } else {
          at = edit_answer(event, Prompt::line, Prompt::next, Prompt::leave);
        }
        break;
      case Prompt::next:
        DLM_msg_pcmsg(15);
        pick_classes(2);
        C_fkdm1_dmatn(9, &event);
        if (event == 1) {
          chamfer_line = read_pick().under;
          C_mgqry_update(0);
          at = Prompt::position;
        } else {
          at = follow_on_answer(event, last_set, Prompt::edit, Prompt::leave);
        }
        break;
      case Prompt::leave:
        break;
    }
  }
  C_fkdm1_dmelmbrt(2, &chamfer_line);
  if (out != nullptr) *out = event;
}
