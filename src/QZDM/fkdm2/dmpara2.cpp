// The sub-menu reader of the parallel dimension command: single, baseline,
// chain and overall (column 1 of sub-menu 12) and the second datum form
// (column 2); the baseline choice asks for its spacing.
//
// Workload: one call per menu selection of the command.

#include "QZDM/internal/hzvt.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace {

constexpr int kSubMenu = 12;
constexpr int kRestart = 100, kPickPending = 115, kDatumBase = 10000, kOtherEvent = 91000;

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmpara2(int* datum, int* datum2, int* event, int* status) {
  int& w0 = qz::dm::hzvt::w0();
  w0 = qz::dm::hzvt::w1() = 0;
  int column = 0, item = 0;
  DLM_attn_mnuslt(&column, &item);
  if (column == 1) {
    w0 = item - 1;
    if (*datum != 0 || *datum2 != 0) {
      if (w0 == 1) w0 = 0;
      *status = kDatumBase;
      return;
    }
    if (w0 != 1) {
      *status = kRestart;
      return;
    }
    DLM_msg_pcmsg(226);
    const double spacing = DMQCK.real(qz::dm::qck::kSpacingByte);
    DLM_msg_pcmsgd(86, 1, &spacing);
    C_fkdm1_dmatn(13, event);
    if (*event == 1) {
      *status = kPickPending;
    } else if (*event == 3) {
      qz::dm::hzvt::key_spacing();
      *status = kRestart;
    } else if (*event == 4) {
      *status = kRestart;
    } else {
      *status = kOtherEvent;
    }
  } else if (column == 2) {
    *datum = 0;
    *datum2 = 1;
    *status = kDatumBase;
    DLM_menu_change(kSubMenu, 1, 1);
    DLM_menu_enabled(1, kSubMenu, 1, 2);
  }
}
