// The tolerance item of the group edit menu: one keyed tolerance written
// into every dimension of the temporary list that can take it (no angles,
// nothing marked out of scale).
//
// Workload: one walk of the temporary list per accepted key-in, one text
// rewrite per dimension.
#include "QZDM/internal/tolerance_text.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

constexpr int kMenu = 70;
constexpr int kModelFull = 100;

// Writes the tolerance into the dimensions of the temporary list, in list
// order; a full model or another failure (message 79) stops the walk.
void write_all(int count, const qz::dm::ToleranceRecord& rec) {
  ElementPointer e{MD.current(), 0};
  for (;;) {
    ElementPointer next{0, 0};
    C_group_nxttmp(&e, &next);
    if (next.index == 0) return;
    e = next;
    const int type = C_mgqry_getgt(&e);
    if (type != 3015 && type != 3016) continue;
    double v = 0.0;
    C_meqry_getsdt(&e, 1, 0, &v);
    if (v < 0.0 || C_mgqry_getsgt(&e) == 7) continue;
    const int r = C_fkdm1_settole(&e, count, rec.data());
    if (r == kModelFull) return;
    if (r != 0) {
      DLM_msg_pcmsg(79);
      return;
    }
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmtole_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  DLM_menu_setid(kMenu);
  DLM_menu_change(kMenu, 2, 1);
  DLM_menu_enabled(0, kMenu, 2, 2);
  DLM_menu_enabled(0, kMenu, 3, 1);
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(276);
  for (;;) {
    DLM_attn_attn(4, &ev);
    DLM_msg_clrlin(3);
    if (ev == qz::dm::fits::kKeyInEvent) {
      qz::dm::ToleranceRecord rec{};
      const int count = qz::dm::read_tolerance(rec);
      if (count > 0) write_all(count, rec);
      continue;
    }
    if (ev == qz::dm::fits::kSelectionEvent) {
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column != -1) continue;
      ev = 0;
    }
    break;
  }
  DLM_menu_enabled(1, kMenu, 2, 2);
  DLM_menu_enabled(1, kMenu, 3, 1);
}
