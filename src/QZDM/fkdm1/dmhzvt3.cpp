// The sub-menu of the horizontal and vertical command: single, baseline,
// chain and overall dimensions (column 1) and the second datum form
// (column 2 item 1); the baseline choice asks for its spacing.
//
// Workload: one call per menu selection of the command.
#include <cstdint>

#include "QZDM/internal/hzvt.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

QZ_EXTERN_C QZ_API void C_fkdm1_dmhzvt3(int mode, int* event, int* datum, int* datum2, int* /*spare*/, double* oldpt,
                                        double* p2, int* igoto, int* out, int* verdict) {
  namespace hz = qz::dm::hzvt;
  int& w0 = hz::w0();
  int& w1 = hz::w1();
  const int m = hz::submenu();
  int column = 0;
  DLM_attn_mnuslt(&column, &w0);
  const int item = w0;
  auto leave_with_event = [&] {
    *out = *event;
    *verdict = 0;
  };
  auto finish = [&] {
    if (w0 == 0) DLM_menu_change(m, 1, 1);
    *verdict = 1000;
  };
  if (mode >= 3 && !(column == 1 && item == 4)) return leave_with_event();
  if (column != 1 && column != 2) return leave_with_event();
  const int type = C_utdim_gtdimtyp();
  if (*datum != 0 && (type == 1 || type == 6)) {
    w0 = w1 = 0;
    return finish();
  }
  if (column == 2 && item == 1) {
    w0 = 0;
    *datum2 = 1;
    *datum = 1;
    return finish();
  }
  if (*datum != 0 && ((column == 1 && (item == 2 || item == 4)) || column == 2)) {
    if (column == 1) w0 = w1 = 0;
    return finish();
  }
  w0 = item - 1;
  w1 = 0;
  if (w0 == 1) {
    DLM_menu_enabled(0, m, 1, 4);
    DLM_msg_pcmsg(22);
    const double spacing = DMQCK.real(qz::dm::qck::kSpacingByte);
    DLM_msg_pcmsgd(86, 1, &spacing);
    C_fkdm1_dmatn(13, event);
    if (*event == 3) {
      hz::key_spacing();
    } else if (*event == 1) {
      *verdict = 115;
      return;
    } else {
      *verdict = 91000;
      return;
    }
  } else if (w0 == 3) {
    *igoto = 1;
    p2[0] = oldpt[0];
    p2[1] = oldpt[1];
    *verdict = 310;
    return;
  }
  if (*datum == 0) {
    *verdict = 100;
    return;
  }
  finish();
}
