// Automatic dimensioning (item 15 of the dimension menu): the kind of
// dimension follows from what the user picks. A point or a line starts the
// horizontal and vertical command in its automatic form, a circle or arc
// the radius and diameter command, a dimension the change command; after
// each the next pick, already made, is taken at once.
//
// Workload: one pick per dimension made; the loop runs only while picks
// are pending.
#include <cstdint>

#include "QZDM/internal/event_codes.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace {

constexpr int kChangeItem = 11, kAutomaticItem = 15;

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmauto(int* out) {
  int scratch = 0;
  int& result = out != nullptr ? *out : scratch;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(278);
  C_mgoper_sttrvs(1, 2, 3, 5, 0, 0, 0, 0, 0);
  int event = 0;
  DLM_attn_attn(1, &event);
  if (event != qz::dm::kPick) {
    result = event == qz::dm::kMenuPending ? qz::dm::kMenuPending : qz::dm::kEnd;
    return;
  }
  for (;;) {
    ElementPointer picked{0, 0}, second{0, 0};
    std::int32_t type[2] = {0, 0};
    std::int32_t pick_class = 0;
    double at[2] = {0.0, 0.0};
    DLM_attn_select(&picked, type, &second, &pick_class, at);
    if (type[0] == 3015 || type[0] == 3016) {
      DMDTA.word(qz::dm::dta::kMenuItem) = kChangeItem;
      C_fkdm1_dmchng(2, &result);
      DMDTA.word(qz::dm::dta::kMenuItem) = kAutomaticItem;
      if (result != 0) return;
      continue;  // the element picked in the change command is pending
    }
    if (pick_class == 1 || pick_class == 2) {
      C_fkdm1_dmhzvt(0, &result);
    } else if (pick_class == 3) {
      C_fkdm2_dmrdia(0, &result);
    } else {
      // A pick this command does not take: it ends as a command that ended
      // on such an element.
      result = 0;
      return;
    }
    if (result != qz::dm::kPick) return;
  }
}
