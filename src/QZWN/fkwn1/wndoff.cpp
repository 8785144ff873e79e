// The update question of the offset function: keep or take back what the
// offset stored.
//
// Workload: once per offset command.
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzvmi1.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_wndoff(void) {
  constexpr int kQuestion = 29;
  DLM_msg_setblock(qz::wn::kBlock);
  const int button = DLM_msg_msgbox(kQuestion, 3, 1);
  DLM_msg_endblock(qz::wn::kBlock);
  if (button == 1) {
    C_mgqry_update(1);
  } else if (button == 2) {
    C_mgqry_update(0);
  }
  return button;
}
