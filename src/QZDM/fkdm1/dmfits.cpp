// The fits mode of the tolerance item: the user keys a limits-and-fits class
// (or confirms the one held, or chooses one in the pop-up fit table) and
// the class with its deviations for the dimension's size range is written
// after the dimension's value. The table file is read on the first
// successful use of the run.
//
// Workload: one wait per prompt; a class look-up over at most 50 names and
// one text rewrite per accepted class.
#include <array>
#include <string>
#include <string_view>

#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/fit_table.h"
#include "QZDM/internal/tolerance_text.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace {

namespace fits = qz::dm::fits;

constexpr int kNone = 0;
constexpr int kBeyondTable = 3;
constexpr int kModelFull = 100;
constexpr int kKeyRoom = 512;
constexpr std::size_t kLongestClass = 5;  // a class text of 6 or more is refused

// The prompt: with a class text held 284 (change mode 286; with the pop-up
// in use 288, change mode 290) with the text, else 283 (285, 287, 289).
void prompt() {
  const fits::CommandState& st = fits::state();
  const int n = 283 + (st.keyin_txt.empty() ? 0 : 1) + (qz::dm::edit_change_mode != 0 ? 2 : 0) +
                (st.table_flg != 0 ? 4 : 0);
  if (st.keyin_txt.empty()) {
    DLM_msg_pcmsg(n);
  } else {
    DLM_msg_pcmsgc(n, 1, st.keyin_txt.c_str());
  }
}

double value_of(const ElementPointer& dim) {
  double v = 0.0;
  C_meqry_getsdt(&dim, 1, 0, &v);
  return v;
}

// The command's run on one dimension.
class Fits {
 public:
  Fits(const ElementPointer& dim, int& event) : dim_(dim), ev_(event), v_(value_of(dim)) {}

  int run() {
    fits::CommandState& st = fits::state();
    const int menu = fits::item_menu(DMDTA.word(qz::dm::dta::kMenuItem), false);
    if (st.read == 0) {
      const int r = C_read_table();
      if (r != 0) return r;
      st.keyin_txt.clear();
      st.saved_txt.clear();
      st.read = 1;
      st.table_flg = 0;
      st.mode = 0;
    }
    if (fits::beyond_table(st.mode, v_)) return kBeyondTable;
    if (!st.keyin_txt.empty()) st.mode = fits::sub_of(st.keyin_txt) == 0 ? 0 : 1;
    DLM_menu_setid(menu);
    DLM_menu_change(menu, 2, 2);
    DLM_menu_enabled(1, menu, 3, 1);
    bool pending = false;
    for (;;) {
      std::string chosen;
      bool from_table = false;
      if (!pending && st.table_flg != 0) {
        // The table in use: straight back into it.
        if (!table(chosen, pending)) return result_;
        from_table = !chosen.empty();
        if (!from_table && !pending) continue;
      } else if (!pending) {
        prompt();
        DLM_attn_attn(st.keyin_txt.empty() ? 5 : 13, &ev_);
        DLM_msg_clrlin(3);
      }
      if (!from_table) {
        pending = false;
        switch (ev_) {
          case fits::kPickEvent:
            if (const int m = fits::refused_pick(fits::picked_element(), st.mode); m != 0) {
              DLM_msg_pcmsg(m);
              continue;
            }
            return result_;
          case fits::kSelectionEvent: {
            int column = 0, item = 0;
            DLM_attn_mnuslt(&column, &item);
            if (column == -1 || (column == 2 && item == 1)) return result_;
            if (column != 3) continue;
            if (!table(chosen, pending)) return result_;
            from_table = !chosen.empty();
            if (!from_table) continue;
            break;
          }
          case fits::kKeyInEvent:
          case fits::kConfirmEvent:
            break;
          default:
            return result_;
        }
      }
      take_class(from_table, chosen);
    }
  }

 private:
  // The pop-up table, after its prompt. False when the command ends; else
  // `chosen` holds a chosen class name (empty: none) and `pending` tells
  // that the event that left the table is to be handled.
  bool table(std::string& chosen, bool& pending) {
    fits::CommandState& st = fits::state();
    st.table_flg = 1;
    prompt();
    int size = 0, cls = -1;
    C_fkdm1_dmfitp(&dim_, &ev_, &size, &cls);
    switch (ev_) {
      case fits::kPopupEvent:
        if (cls >= 0) {
          const std::string_view name = fits::class_name(st.mode, cls);
          chosen = std::string(name.substr(0, name.find(' ')).substr(0, 4));
          st.nosho_flg = 0;
          return true;
        }
        return true;  // left through its cancel button: back to the prompt
      case kNone:
        return true;  // the window could not be made
      case fits::kPickEvent:
      case fits::kKeyInEvent:
      case fits::kConfirmEvent:
      case fits::kSelectionEvent:
        pending = true;
        return true;
      default:
        return false;
    }
  }

  // Refuses the class text: the previous text back, message `m`.
  void refuse(int m) {
    fits::CommandState& st = fits::state();
    st.keyin_txt = st.saved_txt;
    st.input_err_flg = 1;
    DLM_msg_pcmsg(m);
  }

  // A key-in, a confirm or a class chosen in the table.
  void take_class(bool from_table, const std::string& chosen) {
    fits::CommandState& st = fits::state();
    st.input_err_flg = 0;
    std::string text;
    if (from_table) {
      text = chosen;
    } else if (ev_ == fits::kConfirmEvent) {
      text = st.keyin_txt;
    } else {
      std::array<char, kKeyRoom + 1> buf{};
      int length = 0;
      DLM_attn_keytext(kKeyRoom, &length, buf.data());
      if (length < 0) return;
      if (length == 0) {
        const qz::dm::ToleranceRecord empty{};
        report(C_fkdm1_setfits(&dim_, empty.data(), -1));
        return;
      }
      text.assign(buf.data(), static_cast<std::size_t>(std::min(length, kKeyRoom)));
    }
    st.saved_txt = st.keyin_txt;
    text = text.substr(0, text.find(' '));
    st.keyin_txt = text;
    if (text.empty() || text.size() > kLongestClass) return refuse(296);
    const int sub = fits::sub_of(text);
    if (sub < 0) return refuse(296);
    st.nosho_flg = text.find('@') != std::string::npos ? 1 : 0;
    const int cls = fits::find_class(sub, fits::without_at(text));
    if (cls < 0) return refuse(296);
    // The size range is that of the class's own sub-table.
    const int size = fits::size_index(sub, v_);
    if (size < 0) return refuse(297);
    const fits::Cell& cell =
        fits::table().sub[static_cast<std::size_t>(sub)].cells[static_cast<std::size_t>(cls)][static_cast<std::size_t>(size)];
    if (cell.upper[0] == 0 && cell.lower[0] == 0) return refuse(295);
    st.mode = sub;
    const qz::dm::ToleranceRecord rec = qz::dm::make_record(cell.upper.data(), cell.lower.data());
    report(C_fkdm1_setfits(&dim_, rec.data(), cls));
  }

  void report(int r) {
    result_ = r;
    if (r == kModelFull) {
      DLM_msg_pcmsg(98);
    } else if (r != 0) {
      DLM_msg_pcmsg(79);
    }
  }

  const ElementPointer& dim_;
  int& ev_;
  double v_;
  int result_ = 0;
};

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmfits(const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return 0;
  return Fits(*dim, ev).run();
}
