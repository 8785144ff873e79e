// Detail renumbering of the data compaction: when an entry of the detail
// table goes, the details after it move down one place, so the current
// detail number and the detail pages of the saved screens follow.
//
// Workload: once per removed detail during a drawing save.
#include "QZVMI2/internal/pack.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
// Payload words of a work-station element that holds the four saved
// screens (seven windows and four screens, 120 reals).
constexpr int kScreenPayloadWords = 240;
// Reals holding the page number of the first viewport of each screen.
constexpr int kScreenPages[] = {31, 54, 77, 100};
constexpr int kMessageDetail = 138;
}  // namespace

extern "C" int C_mgrpl_pack_detail_number(int n) {
  if (DTCOM.word(3) >= n) DTCOM.word(3) -= 1;
  ElementPointer ws{};
  int status = 1;
  C_mecrt_getwst(&ws, &status);
  if (status == 0) {
    std::int32_t length[1] = {0};
    // Only an element that holds the screens has pages to renumber.
    if (C_mgqry_retrve_l(&ws, 1, -2, length) == 0 && length[0] - 2 >= kScreenPayloadWords) {
      for (int real : kScreenPages) {
        double page = 0.0;
        if (C_mgqry_retrve(&ws, 1, real, &page) != 0 || page < n) continue;
        page -= 1.0;
        C_mgrpl_replce(&ws, 1, real, &page);
      }
    }
  }
  return n > 0 ? 1 : 0;
}

extern "C" void C_mgrpl_pack_detail_disp(int flag) {
  if (flag != 0) {
    const std::int32_t number = DTCOM.word(3);
    DLM_msg_pcmsgi(kMessageDetail, 1, &number);
  }
  DWM_mwh_TitleString(MD.active());
}
