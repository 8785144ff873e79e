// The pop-up fit table (window 116): the classes of the sub-table in use
// with their deviations for the dimension's size range; the user chooses a
// class by its row, switches between the hole and the shaft classes with
// the radio buttons, or leaves the table.
//
// Workload: one wait per user action; a list of at most 50 rows rebuilt on
// a switch of the sub-table.
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/tolerance_text.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzdrm1.h"
#include "qzincl_dim.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace {

namespace fits = qz::dm::fits;

constexpr int kListAction = 17;  // pop-up event type of an action on a list row
constexpr int kChangeItem = 11;  // DMDTA word 14 while the change command edits

// The row of the held class text in the sub-table in use, 0 none (also
// after a refused text).
int held_row() {
  const fits::CommandState& st = fits::state();
  if (st.input_err_flg != 0 || st.keyin_txt.empty()) return 0;
  return fits::find_class(st.mode, fits::without_at(st.keyin_txt)) + 1;
}

int button_of(int mode) { return mode == 0 ? fits::kHoleButton : fits::kShaftButton; }

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmfitp(const ElementPointer* dim, int* event, int* size, int* cls) {
  int scratch = 0, scratch_size = 0, scratch_cls = 0;
  int& ev = event != nullptr ? *event : scratch;
  int& sz = size != nullptr ? *size : scratch_size;
  int& chosen = cls != nullptr ? *cls : scratch_cls;
  chosen = -1;
  if (dim == nullptr) return;
  fits::CommandState& st = fits::state();
  const int menu = fits::item_menu(DMDTA.word(qz::dm::dta::kMenuItem), false);
  double v = 0.0;
  C_meqry_getsdt(dim, 1, 0, &v);

  bool build = false;
  if (DLM_pop_QryWindowOpen(fits::kWindow) != 1) {
    if (DLM_pop_MakeWindow(fits::kWindow) != 0) {
      // Without the window the table is not in use; the command prompts
      // again instead of selecting the table over and over.
      st.table_flg = 0;
      ev = 0;
      return;
    }
    build = true;
  }
  DLM_menu_enabled(0, menu, 3, 1);
  const auto close = [&] {
    DLM_pop_CloseWindow(fits::kWindow);
    DLM_menu_enabled(1, menu, 3, 1);
  };
  st.highlighted_row = held_row();
  if (DLM_pop_QryRadioButton(fits::kWindow, fits::kRadioGroup) != button_of(st.mode)) {
    DLM_pop_DelListItem(fits::kWindow, fits::kList, 0, nullptr);
    build = true;
  }
  for (;;) {
    C_fkdm1_dmfitp_setpop(build ? 0 : 1, dim, &sz, st.highlighted_row);
    build = false;
    C_dwgut_DisplayWindow(fits::kWindow);
    DLM_attn_attn(st.keyin_txt.empty() ? 69 : 77, &ev);
    switch (ev) {
      case fits::kPickEvent: {
        const ElementPointer e = fits::picked_element();
        if (const int m = fits::refused_pick(e, -1); m != 0) {
          DLM_msg_pcmsg(m);
          continue;
        }
        const int type = C_mgqry_getgt(&e);
        const bool dimension = type == 3015 || type == 3016;
        if (!(DMDTA.word(qz::dm::dta::kMenuItem) == kChangeItem && dimension)) close();
        return;
      }
      case fits::kKeyInEvent:
      case fits::kConfirmEvent:
        return;
      case fits::kSelectionEvent: {
        int column = 0, item = 0;
        DLM_attn_mnuslt(&column, &item);
        if (column == -1 || (column == 2 && item == 1)) {
          close();
          return;
        }
        continue;
      }
      case fits::kEndEvent:
        close();
        return;
      case fits::kPopupEvent:
        break;
      default:
        continue;
    }
    int window = 0, object = 0, detail = 0;
    const int type = DLM_pop_QryEventType(&window, &object, &detail);
    if (window != fits::kWindow) continue;
    if ((object == fits::kSelectButton && detail == 4) ||
        (type == kListAction && object == fits::kList && detail == 7)) {
      int row = 0;
      if (DLM_pop_GetListHighlightPos(fits::kWindow, fits::kList, &row) != 0) row = 0;
      // No row highlighted, or a row past the last class: nothing chosen.
      if (fits::class_name(st.mode, row - 1).empty()) continue;
      chosen = row - 1;
      sz = fits::size_index(st.mode, v);
      return;
    }
    if (object == fits::kCancelButton) {
      st.table_flg = 0;
      close();
      return;
    }
    if (object == fits::kHoleButton || object == fits::kShaftButton) {
      const int to = object == fits::kHoleButton ? 0 : 1;
      if (fits::beyond_table(to, v)) {
        DLM_msg_pcmsg(97);
        DLM_pop_SetButtonFlag(fits::kWindow, button_of(st.mode), 1);
        continue;
      }
      if (to != st.mode) {
        st.mode = to;
        st.highlighted_row = held_row();
        DLM_pop_DelListItem(fits::kWindow, fits::kList, 0, nullptr);
        build = true;
      }
    }
  }
}
