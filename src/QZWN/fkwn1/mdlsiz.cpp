// The model-size message shown before each wait of the window functions.
//
// Workload: one message per wait.
#include "qzcvt.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API void C_fkwn1_mdlsiz(void) {
  constexpr int kCurrentType = 3;
  constexpr std::size_t kSizeFlagWord = 24036 / 4;  // V2V3MD byte 24036
  constexpr int kFullList = 10000;
  int code = 0;
  if (C_sgldbl_qrymtype() == kCurrentType) {
    code = V2V3MD.word(kSizeFlagWord) != 0 ? 1 : 2;
  } else {
    code = C_mgqry_chkaplst() == kFullList ? 3 : 4;
  }
  int32_t values[2] = {0, 0};
  C_sgldbl_wndsp(code, values);
  DLM_msg_pcmsgi(code == 1 ? 31 : 30, 2, values);
}
