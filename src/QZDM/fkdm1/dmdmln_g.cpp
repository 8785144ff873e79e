// The dimension-line form of a group: every dimension of the temporary list
// gets the line-end mark chosen in the picture menu of pop-up window 25
// each time the user confirms. Without the window the mark is chosen
// among the items of menu 51's column 2, which stand for the same marks.
//
// Workload: one walk of the temporary list per confirm, a few header reads
// and writes per dimension; every pass of the loop waits.
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/line_marks.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzpop1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using qz::dm::kMarkArea;
using qz::dm::kMarkWindow;

constexpr int kMarkMenu = 51;  // the marks as menu items, without the window
constexpr int kHiddenLineMessage = 258;

// The header record of the member being changed: DMSPC bytes 176 on.
constexpr std::size_t kRecordByte = 176;
constexpr std::size_t kMark1 = 6, kMark2 = 7;  // its words of the two end marks

struct Header {
  std::array<std::int32_t, QZ_HEADER_VALUES> v{};
};

bool read_header(const ElementPointer& e, Header& h) {
  int length = 0;
  if (C_mgqry_retrvh(&e, h.v.data(), &length) != 0) return false;
  std::memcpy(DMSPC.bytes(kRecordByte, sizeof h.v).data(), h.v.data(), sizeof h.v);
  return true;
}
void write_header(const ElementPointer& e, Header& h) {
  std::memcpy(DMSPC.bytes(kRecordByte, sizeof h.v).data(), h.v.data(), sizeof h.v);
  C_mgrpl_replch(&e, h.v.data());
}

// The mark that replaces the chosen code c when `outward` says a tested
// mark is an outward variant.
int replacement(int c, bool outward) { return outward && qz::dm::has_outward_variant(c) ? c + 1 : c; }

// One end mark (word kMark1 or kMark2) of a member, tested on itself.
void set_one_end(const ElementPointer& e, std::size_t word, int c) {
  Header h;
  if (!qz::dm::live(e) || !read_header(e, h)) return;
  h.v[word] = replacement(c, qz::dm::is_outward(h.v[word]));
  write_header(e, h);
}
// Both marks of a member, the outward variant when either is outward.
void set_both_ends(const ElementPointer& e, int c) {
  Header h;
  if (!qz::dm::live(e) || !read_header(e, h)) return;
  const int m = replacement(c, qz::dm::is_outward(h.v[kMark1]) || qz::dm::is_outward(h.v[kMark2]));
  h.v[kMark1] = m;
  h.v[kMark2] = m;
  write_header(e, h);
}
// The two ends of a dimension line cut in two by its text: the first part
// (a) carries the line's first end, the second part (b, running on in the
// same direction) its second end; both get one mark, the outward variant
// when either is outward.
void set_part_ends(const ElementPointer& a, const ElementPointer& b, int c) {
  Header ha, hb;
  const bool has_a = qz::dm::live(a) && read_header(a, ha);
  const bool has_b = qz::dm::live(b) && read_header(b, hb);
  const bool outward = (has_a && qz::dm::is_outward(ha.v[kMark1])) || (has_b && qz::dm::is_outward(hb.v[kMark2]));
  const int m = replacement(c, outward);
  if (has_a) {
    ha.v[kMark1] = m;
    write_header(a, ha);
  }
  if (has_b) {
    hb.v[kMark2] = m;
    write_header(b, hb);
  }
}

// Rewrites the marks of one dimension (members loaded) with code c.
void remark(const ElementPointer& set, int type, int subtype, int c) {
  using qz::dm::slot;
  const ElementPointer line = slot(qz::dm::kSlotLine);
  if (subtype == 12) {
    set_one_end(slot(qz::dm::kSlotLeader2), kMark2, c);
    set_one_end(slot(qz::dm::kSlotLeader1), kMark2, c);
    return;
  }
  if (subtype == 11 || subtype == 27 || subtype == 25 || subtype == 26) {
    set_one_end(line, kMark1, c);
    return;
  }
  const bool angle_3021 = (subtype == 7 || subtype == 8) && C_utdim_gt5dimgt(&set) == 3021;
  if (type == 3015 && !angle_3021) {
    if (subtype == 14) {
      set_one_end(line, kMark2, c);
    } else {
      set_both_ends(line, c);
    }
    return;
  }
  // Cut by its text the line has two parts; with its text clear of it, or
  // beyond its end on a bridge (which carries no mark), it is one.
  const int form = C_utdim_ckanswit(&set);
  if (form == 0) {
    set_part_ends(line, slot(qz::dm::kSlotExtension), c);
  } else if (form == 1 || form == 2) {
    set_both_ends(line, c);
  }
}

// One walk of the temporary list; true when a dimension was passed over
// because its dimension line is hidden.
bool walk(int c) {
  bool passed_over = false;
  qz::dm::for_each_listed([&](const qz::dm::ListedElement& l) {
    if ((l.type != 3015 && l.type != 3016) || l.shown == 0) return;
    C_fkdm2_dmprim(&l.e);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    if (l.type == 3015 && C_mgqry_gethidb(&line) != 0) {
      passed_over = true;
      return;
    }
    C_fkdm2_dmssr1(&l.e);
    remark(l.e, l.type, l.subtype, c);
    C_fkdm2_dmssr0(&l.e);
  });
  return passed_over;
}

// A picture picked in the window: the new one highlighted, its code chosen.
void choose_picture(ElementPointer& picture, int& c) {
  ElementPointer chosen{0, 0};
  int aux = 0, number = 0;
  if (DLM_pop_VisualMenuSelect(&chosen, &aux) != 0) return;
  if (DLM_pop_VisualMenuGetNo(kMarkWindow, kMarkArea, &chosen, &number) != 0) return;
  qz::dm::brighten_picture(picture, false);
  picture = chosen;
  qz::dm::brighten_picture(picture, true);
  c = qz::dm::picture_mark(number);
}

// The group form in hand: the chosen code and the window.
class GroupLineForm {
 public:
  int run();
  // Closes the window when it is still open, its highlight removed.
  void close() { C_fkdm1_dmdmln_win_close(&picture_); }

 private:
  // Without the window: waits on menu 51 until one of its column-2 items
  // names a mark; false when the user leaves instead (event_ set).
  bool choose_from_menu();
  bool menu_ends(int column, int item);

  int c_ = 0;
  bool window_ = false;
  bool menu_marks_ = false;  // the marks come from menu 51's column 2
  ElementPointer picture_{0, 0};
  int event_ = 0;
};

bool GroupLineForm::menu_ends(int column, int item) {
  if (menu_marks_ && column == 2 && item >= 1 && item <= static_cast<int>(qz::dm::kPictureMarks.size())) {
    c_ = qz::dm::picture_mark(item);
    return false;
  }
  return column == 1 || column == 2 || column == qz::dm::kOutside;
}

bool GroupLineForm::choose_from_menu() {
  menu_marks_ = true;
  DLM_menu_setid(kMarkMenu);
  for (;;) {
    DLM_msg_pcmsg(12);
    DLM_attn_attn(0, &event_);
    if (event_ == qz::dm::kEnd) return false;
    if (event_ != qz::dm::kMenuPending) continue;
    int column = 0, item = 0;
    DLM_attn_mnuslt(&column, &item);
    if (column == 2 && item >= 1 && item <= static_cast<int>(qz::dm::kPictureMarks.size())) {
      c_ = qz::dm::picture_mark(item);
      return true;
    }
    // Only a pick outside the menus leaves; any other item waits on.
    if (column == qz::dm::kOutside) return false;
  }
}

int GroupLineForm::run() {
  window_ = qz::dm::open_mark_window(picture_);
  if (!window_ && !choose_from_menu()) return event_;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(220);
  bool passed_over = false;
  for (;;) {
    if (passed_over) DLM_msg_pcmsg(kHiddenLineMessage);
    DLM_attn_attn(window_ ? 0x49 : 0x8, &event_);
    if (passed_over) DLM_msg_clrfld(kHiddenLineMessage);
    switch (event_) {
      case qz::dm::kConfirm:
        passed_over = walk(c_);
        event_ = 0;
        break;
      case qz::dm::kPopup: {
        int window = 0, object = 0, type = 0;
        DLM_pop_QryEventType(&window, &object, &type);
        if (window != kMarkWindow || !window_) break;
        if (object == qz::dm::kPictureObject && type == qz::dm::kPictureEvent) {
          choose_picture(picture_, c_);
        } else if (object == qz::dm::kCloseObject && type == qz::dm::kCloseEvent) {
          C_fkdm1_dmdmln_win_close(&picture_);
          window_ = false;
        }
        break;
      }
      case qz::dm::kMenuPending: {
        int column = 0, item = 0;
        DLM_attn_mnuslt(&column, &item);
        if (menu_ends(column, item)) return event_;
        break;
      }
      case qz::dm::kEnd:
        return event_;
      default:
        break;
    }
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmdmln_g(int* event) {
  int scratch = 0;
  int& out = event != nullptr ? *event : scratch;
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(2, 3, 5, 1, 4, 0, 0, 0, 0);
  GroupLineForm form;
  out = form.run();
  form.close();
  C_mgoper_rsttrv(2);
}
