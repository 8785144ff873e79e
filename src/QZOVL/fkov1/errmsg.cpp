// The overlay function's report of a failed drawing operation.
//
// Workload: one message per call.
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzovl.h"
#include "qzut3.h"

// Turns the result code of a failed drawing operation into messages. Kind 0 shows message 119 for
// code 991 and the file report otherwise. Other kinds ignore code 2, name the drawing for 3 and 6,
// and follow the file report with message 5.
QZ_EXTERN_C QZ_API void C_fkov1_errmsg(int kind, int drive, const char* group, const char* subgroup,
                                       const char* name, int code) {
  constexpr int kFailedToLoad = 991;
  constexpr int kReportOptions = 0x80200;
  auto file_report = [&] { C_errut_dwgio_errut(0, kReportOptions, 4, 4, drive, group, subgroup, name, code); };
  if (kind == 0) {
    if (code == kFailedToLoad) {
      DLM_msg_pcmsg(119);
    } else {
      file_report();
    }
    return;
  }
  if (code == 2) return;
  if (code == 3 || code == 6) {
    DLM_msg_pcmsgc(130, 1, name != nullptr ? name : "");
    DLM_msg_pcmsg(code == 3 ? 132 : 134);
    return;
  }
  file_report();
  DLM_msg_pcmsg(5);
}
