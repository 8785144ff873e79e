// The parallel dimension command (item 3 of the dimension menu): the
// distance between two points, two parallel lines or a line and a point,
// along any direction, with the dimension line parallel to the measured
// segment at a position shown with rubber-band preview; its sub-menu starts
// baseline, chain and overall sequences and the two datum forms, which the
// horizontal and vertical command carries on once the first dimension is
// defined (its modes 3 to 5). Also the rubber-band callback of its waits.
//
// The command and its callback share the state below and the definition
// record global_u1_y with the horizontal and vertical command; the state
// lives from one use of the command to the next and is set up at entry.
//
// Workload: one command per menu selection, a few dozen user actions; each
// step is constant work apart from the construction it calls.
#include <cmath>
#include <cstdint>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/hzvt.h"
#include "QZDM/internal/pick.h"
#include "QZDM/internal/preview_copy.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace hzvt = qz::dm::hzvt;

constexpr int kSubMenu = 12;
constexpr int kFullStatus = 100;
// |w . v| below this accepts a second line as parallel to the first.
constexpr double kParallelBound = 0.0001;

// The pick-handling origins: from the first or the datum-base prompt, after
// the edit step, after the take-back prompt, and a first point picked at the
// line-position prompt (it lies on the line's direction).
constexpr int kFromFirst = 1, kFromEdit = 2, kFromTakeBack = 3, kOnLineDirection = 10;

// The command state shared with the callback.
struct ParaState {
  ElementPointer elmptr{};          // the element under the last pick (a picked line or point element)
  ElementPointer elptr1{}, elptr2{};  // the first and the second picked line
  int line = 0;                     // P1 lies on elptr1 and follows the position along it
  int line2 = 0;                    // P2 lies on elptr2 likewise
  ElementPointer iptrdm{};          // the dimension set made last
  int datum = 0;                    // datum form (confirm at the first prompt)
  int datum2 = 0;                   // second datum form (column 2 of the sub-menu)
  int irbflg = 0;                   // 1: the preview takes P1 and P2 as the end points of elmptr
  int noshow = 0;                   // witness line to hide after an alignment: 1 first, 2 second
  double scale = 1.0;               // scale of the current view
  int type = 0;                     // dimension type 1 to 6, read at entry
};

ParaState para;

ElementPointer& brt1() { return hzvt::state().brt_elm_ptr1; }
ElementPointer& brt2() { return hzvt::state().brt_elm_ptr2; }

bool any_datum() { return para.datum != 0 || para.datum2 != 0; }
bool in_sequence() { return hzvt::w0() > 0; }
bool same(const ElementPointer& a, const ElementPointer& b) { return a.index != 0 && a.model == b.model && a.index == b.index; }

// The distance between two points.
double C_dmlng(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The defining points of lines that follow the position, and the measured
// value: the distance from P1 to the foot of P2 on the line through P1
// along the measured direction, in view units.
void measure() {
  if (para.line != 0) hzvt::point_on_line(para.elptr1, hzvt::p1());
  if (para.line2 != 0) hzvt::point_on_line(para.elptr2, hzvt::p2());
  const double t = C_geom_v2dot(hzvt::w(), hzvt::p2()) - C_geom_v2dot(hzvt::w(), hzvt::p1());
  const double f[2] = {hzvt::p2()[0] - t * hzvt::w()[0], hzvt::p2()[1] - t * hzvt::w()[1]};
  qz::dm::global_u1_y[2] = C_dmlng(f, hzvt::p1()) / para.scale;
}

void hide_noshow() { qz::dm::hide_named_witness(para.noshow); }

void message_pair(int n, int a, int b) {
  const std::int32_t v[2] = {a, b};
  DLM_msg_pcmsgi(n, 2, v);
}

// A dimension set that a new parallel dimension can be lined up with.
bool linear_dimension(const qz::dm::Pick& p) {
  return qz::dm::is_dimension_type(p.type[0]) && (p.type[1] <= 3 || p.type[1] == 7);
}

// The pick just made; its position becomes the definition's position.
qz::dm::Pick pick_at_position() {
  const qz::dm::Pick q = qz::dm::read_pick();
  hzvt::position()[0] = q.pos[0];
  hzvt::position()[1] = q.pos[1];
  return q;
}

enum class Step {
  first,
  first_event,
  pick_handling,
  line_position,
  second_point,
  second_pick,
  dimension_line,
  build,
  zero_length,
  edit,
  take_back,
  datum_base,
  leave,
  done,
};

class Command {
 public:
  explicit Command(int* out) : out_(out) {}

  void run() {
    enter();
    while (at_ != Step::done) {
      switch (at_) {
        case Step::first: first(); break;
        case Step::first_event: first_event(); break;
        case Step::pick_handling: pick_handling(); break;
        case Step::line_position: line_position(); break;
        case Step::second_point: second_point(); break;
        case Step::second_pick: second_pick(); break;
        case Step::dimension_line: dimension_line(); break;
        case Step::build: build(); break;
        case Step::zero_length: zero_length(); break;
        case Step::edit: edit(); break;
        case Step::take_back: take_back(); break;
        case Step::datum_base: datum_base(); break;
        case Step::leave: leave(); break;
        case Step::done: break;
      }
    }
  }

 private:
  void enter() {
    hzvt::position()[0] = hzvt::position()[1] = 0.0;
    C_fkdm2_dmscle(&para.scale);
    if (para.scale == 0.0) para.scale = 1.0;
    para.line = para.line2 = 0;
    hzvt::w0() = hzvt::w1() = 0;
    para.type = C_utdim_gtdimtyp();
    brt1() = brt2() = para.iptrdm = {};
    para.irbflg = 0;
    at_ = Step::first;
  }

  void first() {
    para.noshow = para.datum = para.datum2 = 0;
    if (hzvt::w0() == 0) {
      DLM_menu_setid(kSubMenu);
      DLM_menu_enabled(1, kSubMenu, 1, 2);
      if (para.type == 1 || para.type == 6) DLM_menu_enabled(1, kSubMenu, 1, 3);
      DLM_menu_change(kSubMenu, 1, 1);
      DLM_menu_change(kSubMenu, 2, 0);
      DLM_menu_enabled(0, kSubMenu, 1, 4);
      DLM_menu_enabled(para.type == 3 || para.type == 5 ? 1 : 0, kSubMenu, 2, 1);
    }
    qz::dm::pick_classes(1, 2);
    if (in_sequence()) {
      message_pair(64, 1, 1);
      event_ = hzvt::wait(1);
    } else {
      DLM_msg_pcmsg(40);
      if (para.type == 5) {
        event_ = hzvt::wait(1);
      } else {
        DLM_msg_pcmsg(23);
        event_ = hzvt::wait(9);
      }
    }
    at_ = Step::first_event;
  }

  // The event of the first prompt (or the pick the sub-menu reader hands
  // back).
  void first_event() {
    if (event_ == qz::dm::kPick) {
      pick_from(kFromFirst);
    } else if (event_ == qz::dm::kConfirm) {
      para.datum = 1;
      DLM_msg_pcmsg(31);
      if (para.type >= 2 && para.type <= 4) hzvt::datum_line_message(para.type);
      at_ = Step::datum_base;
    } else {
      at_ = Step::leave;
    }
  }

  // The pick just made handled, coming from `origin`.
  void pick_from(int origin) {
    origin_ = origin;
    at_ = Step::pick_handling;
  }

  void back_by_origin() {
    at_ = origin_ == kFromEdit ? Step::edit : origin_ == kFromTakeBack ? Step::take_back : Step::first;
  }

  void pick_handling() {
    const qz::dm::Pick p = qz::dm::read_pick();
    para.elmptr = p.under;
    if (same(para.iptrdm, p.item)) {
      at_ = Step::edit;
      return;
    }
    if (origin_ == kFromEdit && linear_dimension(p)) {
      replace_last(p);
      at_ = Step::edit;
      return;
    }
    const int second = p.under_class;
    if (second != 1 && second != 2) {
      back_by_origin();
      return;
    }
    brt1() = p.under;
    hzvt::bright(brt1());
    if (origin_ == kFromTakeBack) C_mgqry_update(0);
    // A new dimension: no defining point follows an earlier line.
    para.line = para.line2 = 0;
    if (second == 1) {
      hzvt::p1()[0] = p.pos[0];
      hzvt::p1()[1] = p.pos[1];
      at_ = Step::second_point;
      return;
    }
    para.elptr1 = p.under;
    const auto n = hzvt::line_normal(para.elptr1);
    hzvt::w()[0] = n[0];
    hzvt::w()[1] = n[1];
    if (in_sequence() || any_datum()) {
      DMSPC.set_real(qz::dm::spc::kScratchPairByte, n[0]);
      DMSPC.set_real(qz::dm::spc::kScratchPairByte + 8, n[1]);
      hzvt::w()[0] = n[1];
      hzvt::w()[1] = -n[0];
      para.line = 1;
      at_ = Step::second_point;
    } else {
      at_ = Step::line_position;
    }
  }

  // The last dimension re-placed in line with the picked linear dimension.
  void replace_last(const qz::dm::Pick& p) {
    hzvt::position()[0] = p.pos[0];
    hzvt::position()[1] = p.pos[1];
    para.noshow = C_fkdm2_jstang(3, &p.item, hzvt::p1(), hzvt::p2(), hzvt::w(), hzvt::w(), hzvt::position());
    C_fkdm2_dmprim(&para.iptrdm);
    C_meers_setutl(&para.iptrdm, 7);
    hide_noshow();
    int status = 0;
    C_fkdm2_makdim(9, 0, 3, qz::dm::global_u1_y.data(), &para.iptrdm, &status);
  }

  void line_ends() { C_fkdm1_dmendp(&para.elmptr, hzvt::p1(), hzvt::p2()); }

  void line_position() {
    DLM_msg_pcmsg(41);
    qz::dm::prompt_with_word(42, qz::dm::dta::kLengthDecimals);
    qz::dm::pick_classes(1, 2, 3, 5);
    para.irbflg = 1;
    C_fkdm1_dmatn_rb(3, &C_fkdm2_dmpara_rb, 0, 15, &event_);
    switch (event_) {
      case qz::dm::kPick: {
        const qz::dm::Pick q = pick_at_position();
        if (q.under_class == 1) {
          hzvt::p1()[0] = q.pos[0];
          hzvt::p1()[1] = q.pos[1];
          origin_ = kOnLineDirection;
          hzvt::normal(brt1());
          brt1() = q.under;
          hzvt::bright(brt1());
          at_ = Step::second_point;
        } else if (qz::dm::is_dimension_type(q.type[0])) {
          line_ends();
          at_ = Step::build;
        } else {
          at_ = Step::leave;
        }
        break;
      }
      case qz::dm::kIndicate:
        DLM_attn_ind(hzvt::position());
        line_ends();
        at_ = Step::build;
        break;
      case qz::dm::kKeyIn:
        C_fkdm1_dmkey1();
        break;
      case qz::dm::kConfirm:
        line_ends();
        start_form_ = hzvt::w1() == 0 && (in_sequence() || any_datum());
        at_ = Step::dimension_line;
        break;
      default:
        at_ = Step::leave;
        break;
    }
  }

  void second_point() {
    if (!any_datum() && !in_sequence()) {
      qz::dm::pick_classes(1);
      DLM_msg_pcmsg(20);
    } else {
      if (any_datum()) {
        DLM_msg_pcmsg(31);
        hzvt::datum_line_message(para.type);
      }
      qz::dm::pick_classes(1, 2);
      message_pair(64, 2, 2);
    }
    event_ = hzvt::wait(1);
    at_ = event_ == qz::dm::kPick ? Step::second_pick : Step::leave;
  }

  // A pick at the second-point prompt (or the one the horizontal and
  // vertical command hands back in a datum series).
  void second_pick() {
    const qz::dm::Pick q = pick_at_position();
    hzvt::p2()[0] = q.pos[0];
    hzvt::p2()[1] = q.pos[1];
    start_form_ = hzvt::w1() == 0 && (in_sequence() || any_datum());
    if (q.under_class == 2) {
      para.elptr2 = q.under;
      const auto v = hzvt::line_normal(para.elptr2);
      if (para.line != 0) {
        if (std::fabs(C_geom_v2dot(hzvt::w(), v.data())) >= kParallelBound) {
          at_ = Step::second_point;  // not parallel: the prompt again
          return;
        }
      } else {
        hzvt::w()[0] = v[1];
        hzvt::w()[1] = -v[0];
      }
      para.line2 = 1;
      brt2() = para.elptr2;
      hzvt::bright(brt2());
      at_ = Step::dimension_line;
      return;
    }
    brt2() = q.under;
    hzvt::bright(brt2());
    if (para.line == 0 && origin_ != kOnLineDirection) {
      const double length = C_dmlng(hzvt::p2(), hzvt::p1());
      if (length == 0.0) {
        at_ = Step::zero_length;
        return;
      }
      hzvt::w()[0] = (hzvt::p2()[1] - hzvt::p1()[1]) / length;
      hzvt::w()[1] = (hzvt::p1()[0] - hzvt::p2()[0]) / length;
    }
    at_ = Step::dimension_line;
  }

  void dimension_line_messages() {
    const bool types = para.type >= 2 && para.type <= 5;
    const bool shown_line = DMDTA.word(qz::dm::dta::kDatumSwitch) != 0;
    if (!any_datum()) {
      DLM_msg_pcmsg(start_form_ ? 227 : 24);
      return;
    }
    if (!types) {
      DLM_msg_pcmsg(start_form_ ? 227 : 24);
    } else if (start_form_) {
      DLM_msg_pcmsg(shown_line ? 256 : 257);
      DLM_msg_pcmsg(shown_line ? 253 : 255);
    } else {
      DLM_msg_pcmsg(shown_line ? 252 : 254);
      DLM_msg_pcmsg(shown_line ? 253 : 255);
    }
    DLM_msg_pcmsg(31);
  }

  void dimension_line() {
    dimension_line_messages();
    qz::dm::prompt_with_word(3, qz::dm::dta::kLengthDecimals);
    qz::dm::pick_classes(1, 2, 3, 5);
    para.irbflg = 0;
    C_fkdm1_dmatn_rb(3, &C_fkdm2_dmpara_rb, 0, any_datum() ? 15 : 7, &event_);
    switch (event_) {
      case qz::dm::kPick: {
        const qz::dm::Pick q = pick_at_position();
        const bool dimension = qz::dm::is_dimension_type(q.type[0]);
        if (start_form_ && !dimension && q.under_class == 2) {
          const auto n = hzvt::line_normal(q.under);
          hzvt::w()[0] = n[0];
          hzvt::w()[1] = n[1];
          start_form_ = false;
        } else if (q.under_class == 1 && !dimension) {
          at_ = Step::build;
        } else if (dimension) {
          if (linear_dimension(q)) {
            para.noshow = C_fkdm2_jstang(3, &q.item, hzvt::p1(), hzvt::p2(), hzvt::w(), hzvt::w(), hzvt::position());
          }
          at_ = Step::build;
        }
        break;
      }
      case qz::dm::kIndicate:
        DLM_attn_ind(hzvt::position());
        at_ = Step::build;
        break;
      case qz::dm::kKeyIn:
        C_fkdm1_dmkey1();
        break;
      case qz::dm::kConfirm:
        hzvt::toggle_datum_line();
        start_form_ = false;
        break;
      default:
        at_ = Step::leave;
        break;
    }
  }

  void build() {
    measure();
    C_mgqry_update(1);
    if (!in_sequence()) {
      if (!any_datum()) hzvt::normal(brt1());
      hzvt::normal(brt2());
    }
    if (in_sequence() || any_datum()) {
      const int mode = para.datum != 0 ? 4 : para.datum2 != 0 ? 5 : 3;
      int code = 0;
      C_fkdm1_dmhzvt(mode, &code);
      if (code == 1000) {
        para.line2 = 0;
        at_ = Step::second_point;
      } else if (code == qz::dm::kPick && any_datum()) {
        para.line2 = 0;
        at_ = Step::second_pick;
      } else if (code == qz::dm::kPick) {
        para.line = para.line2 = 0;
        pick_from(kFromFirst);
      } else {
        para.line = para.line2 = 0;
        event_ = code;
        at_ = Step::leave;
      }
      return;
    }
    int status = 0;
    C_fkdm2_makdim(1, 0, 3, qz::dm::global_u1_y.data(), &para.iptrdm, &status);
    if (status == 0) {
      hide_noshow();
      at_ = Step::edit;
    } else if (status == kFullStatus) {
      at_ = Step::first;
    } else {
      para.noshow = 0;
      at_ = Step::line_position;
    }
  }

  void zero_length() {
    hzvt::unbright_both();
    DLM_msg_pcmsg(99);
    at_ = Step::first;
  }

  void edit() {
    DLM_msg_pcmsg(43);
    qz::dm::pick_classes(1, 2, 3, 5);
    C_fkdm1_dmedit(1, &para.iptrdm, &event_);
    if (!in_sequence()) {
      DLM_menu_setid(kSubMenu);
      DLM_menu_enabled(0, kSubMenu, 1, 4);
      if (para.type == 3 || para.type == 5) DLM_menu_enabled(0, kSubMenu, 2, 1);
    }
    switch (event_) {
      case 0:
        para.datum = para.datum2 = 0;
        break;
      case qz::dm::kPick:
        pick_from(kFromEdit);
        break;
      case qz::dm::kMenuPending:
        at_ = Step::first;
        break;
      case qz::dm::kEnd:
        at_ = Step::leave;
        break;
      default:
        at_ = Step::take_back;
        break;
    }
  }

  void take_back() {
    DLM_msg_pcmsg(44);
    qz::dm::pick_classes(1, 2);
    event_ = hzvt::wait(9);
    if (event_ == qz::dm::kPick) {
      pick_from(kFromTakeBack);
    } else if (event_ == qz::dm::kConfirm) {
      hzvt::show_kept();
      at_ = Step::edit;
    } else {
      C_mgqry_update(0);
      at_ = Step::leave;
    }
  }

  void datum_base() {
    event_ = hzvt::datum_base_prompt(kSubMenu, para.type);
    if (event_ == qz::dm::kPick) {
      pick_from(kFromFirst);
    } else if (event_ == qz::dm::kConfirm) {
      double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
      C_fkdm1_dmaxis(axis);
      hzvt::p1()[0] = axis[0];
      hzvt::p1()[1] = axis[1];
      para.line = para.line2 = 0;
      origin_ = kFromFirst;
      at_ = Step::second_point;
    } else {
      at_ = Step::leave;
    }
  }

  void leave() {
    hzvt::unbright_both();
    if (event_ == qz::dm::kMenuPending) {
      C_mgqry_update(1);
      para.line = para.line2 = 0;
      int status = 0;
      C_fkdm2_dmpara2(&para.datum, &para.datum2, &event_, &status);
      switch (status) {
        case 100:
          at_ = Step::first;
          return;
        case 115:
          at_ = Step::first_event;
          return;
        case 10000:
          at_ = Step::datum_base;
          return;
        case 91000:
          return;  // leaving again with the new event
        default:
          break;
      }
    }
    if (para.datum != 0 && (para.type == 1 || para.type == 6)) DLM_menu_enabled(1, kSubMenu, 1, 3);
    *out_ = event_;
    at_ = Step::done;
  }

  int* out_;
  Step at_ = Step::first;
  int event_ = 0;
  int origin_ = kFromFirst;
  bool start_form_ = false;  // the dimension-line prompt opens a sequence or datum series
};

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_dmpara_rb(int event, void* data, ElementPointer* shown) {
  if (!qz::dm::preview_position(event, hzvt::position())) return 0;
  if (para.irbflg == 1) C_fkdm1_dmendp(&para.elmptr, hzvt::p1(), hzvt::p2());
  measure();
  if (in_sequence() || any_datum()) {
    qz::dm::global_ioptrb = para.datum != 0 ? 4 : para.datum2 != 0 ? 5 : 3;
    const int r = C_fkdm1_dmhzvt_rb(event, data, shown);
    if (r >= qz::dm::kPreviewFull) return r;
    para.line2 = 0;
    if (r == 1 || r == 2) {
      if (!any_datum()) para.line = 0;
      return r;
    }
    return 0;
  }
  // The preview keeps its own pointer: the command's last dimension stays
  // named for its edit step.
  ElementPointer preview{};
  int status = 0;
  C_fkdm2_makdim(1, 0, 3, qz::dm::global_u1_y.data(), &preview, &status);
  if (shown != nullptr) shown[0] = preview;
  if (status == 0) {
    hide_noshow();
    return 1;
  }
  if (status == kFullStatus) return qz::dm::kPreviewFull;
  para.noshow = 0;
  return 0;
}

QZ_EXTERN_C QZ_API void C_fkdm2_dmpara(int* event) {
  int scratch = 0;
  Command(event != nullptr ? event : &scratch).run();
}
