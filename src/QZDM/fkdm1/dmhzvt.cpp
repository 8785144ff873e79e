// The horizontal and vertical dimension command: single dimensions,
// baseline, chain and overall sequences and datum dimensioning, with the
// rubber-band preview at the dimension-line prompt, the edit menu after
// each dimension and take back of the last one. The automatic command
// calls it with mode 0, the parallel command with modes 3 to 5.
//
// Workload: one command per menu selection, a few dozen user actions; each
// step is constant work apart from the construction it calls.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/hzvt.h"
#include "QZDM/internal/pick.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qz_tolerance.h"

namespace {

namespace hzvt = qz::dm::hzvt;

// |w . n| below this makes a line a reference line (it runs along the
// witness lines).
constexpr double kReferenceBound = 0.0001;

// States of the command's loop. The plain path runs from first_element to take_back, the datum
// path from datum_base to datum_take_back. Both share dimension_line, geometry, create and
// after_create, and the datum field of the state decides which path after_create returns to.
enum class Step {
  first_element,
  first_analysis,
  second_element,
  second_analysis,
  reference_side,
  dimension_line,
  geometry,
  create,
  after_create,
  edit,
  take_back,
  datum_base,
  datum_point,
  datum_analysis,
  datum_edit,
  datum_take_back,
  leave,
  done,
};

// The counterpart of the C_mgqry_update(1) that create() issues just before it builds a dimension.
// Analysis steps call this late, once the new pick has proved usable, so that a useless pick
// leaves the last dimension in place.
void take_back_last() { C_mgqry_update(0); }

// Reads the last pick: the set it names with its type, the element under
// it, its class and its location.
void read_last_pick(ElementPointer& element, double* at) {
  // The set, its type pair and the element's type pair are cleared before the read, so values of
  // an earlier pick cannot be taken for this one. A class of 0 then falls into the callers' last
  // branch, which asks again.
  hzvt::State& s = hzvt::state();
  s.cmpptr = {};
  s.cmpgt[0] = s.cmpgt[1] = 0;
  s.elmgt[0] = s.elmgt[1] = 0;
  C_fkdm2_seldet(&s.cmpptr, s.cmpgt, &element, s.elmgt, at);
}

// w runs along the witness lines, so a line is a reference line when its normal is perpendicular
// to w. With w = (0,1), a vertical line with normal (1,0) gives 0 and qualifies, while a
// horizontal line with normal (0,1) gives 1 and does not.
bool is_reference(const ElementPointer& line) {
  const auto n = hzvt::line_normal(line);
  return std::fabs(hzvt::w()[0] * n[0] + hzvt::w()[1] * n[1]) < kReferenceBound;
}

// The extreme point of a circle along the measuring direction on the side
// of `near`.
void extreme_point(const ElementPointer& circle, const double* near, double* out) {
  // The two candidates lie one radius from the centre at right angles to w. For centre (10,5),
  // radius 2 and w = (0,1) they are (12,5) and (8,5), and the one nearer to the pick is returned.
  // `near` is copied first, so `out` may be the same array.
  double c[3] = {};
  C_mgqry_retrve(&circle, 3, 0, c);
  const double a[2] = {c[0] + c[2] * hzvt::w()[1], c[1] - c[2] * hzvt::w()[0]};
  const double b[2] = {c[0] - c[2] * hzvt::w()[1], c[1] + c[2] * hzvt::w()[0]};
  const double ref[2] = {near[0], near[1]};
  C_geom_ptnear(a, b, ref, out);
}

// Automatic mode: a horizontal or vertical normal fixes the direction.
void direction_lock(const double* n) {
  // The normal is turned into the axis system before it is tested, so horizontal and vertical
  // refer to the dimension axes. A turned normal of (0,1) gives mode 1 and (1,0) gives mode 2. An
  // oblique normal changes nothing, and mode, lock and direction stay as they were.
  hzvt::State& s = hzvt::state();
  double v[2] = {n[0], n[1]};
  C_geom_t2dvc(2, s.axis, n, v);
  const double tol = UNITS.real(24);
  if (std::fabs(v[0]) <= tol) {
    s.lock = 1;
    s.mode = 1;
    hzvt::set_direction(1);
  } else if (std::fabs(v[1]) <= tol) {
    s.lock = 1;
    s.mode = 2;
    hzvt::set_direction(2);
  }
}

// The sub-menu put back to a single dimension: column 1 item 1 selected,
// item 4 (overall) greyed.
void reset_submenu() {
  const int m = hzvt::submenu();
  DLM_menu_change(m, 1, 1);
  DLM_menu_enabled(0, m, 1, 4);
}

// Reads the pending selection; column 1 makes its item the current one.
void read_selection() {
  int column = 0, item = 0;
  DLM_attn_mnuslt(&column, &item);
  if (column == 1) DMDTA.word(qz::dm::dta::kMenuItem) = item;
}

// The edit menu on the dimension made last; 0 while it asks to be called
// again.
int edit_menu(int mode) {
  // event starts at 0, the value edit_loop() takes as a request for another round.
  hzvt::State& s = hzvt::state();
  int event = 0;
  C_fkdm1_dmedit(mode, &s.iptrdm, &event);
  return event;
}

// Makes `dim` the dimension in hand again: its members in the slots, the
// chain's second witness line and its start as P1.
void reload_previous() {
  // The members must be loaded first, because slot() below reads the second witness line of
  // whichever dimension was loaded last. For a baseline (w0 of 1) the witness line hidden by the
  // last dimension becomes the current shared one again. For a chain (w0 of 2) the next dimension
  // must start where the previous one ended.
  hzvt::State& s = hzvt::state();
  C_fkdm2_dmprim(&s.olddim);
  s.iptrdm = s.olddim;
  if (hzvt::w0() == 1) s.oldext = s.backup;
  if (hzvt::w0() == 2) {
    s.savepr = qz::dm::slot(qz::dm::kSlotWitness2);
    const auto a = hzvt::start_point(s.savepr);
    hzvt::p1()[0] = a[0];
    hzvt::p1()[1] = a[1];
  }
}

// A witness line of an earlier dimension hidden (its image kept aside
// first) or shown again; an empty pointer is let be.
void hide(const ElementPointer& e) {
  // The order matters: the image is kept aside while the line is still visible, and unhide() runs
  // the two steps in reverse.
  if (e.index == 0) return;
  C_fkdm2_dmssr1(&e);
  C_mgrpl_sethidb(1, &e);
}
void unhide(const ElementPointer& e) {
  if (e.index == 0) return;
  C_mgrpl_sethidb(0, &e);
  C_fkdm2_dmssr0(&e);
}

// The witness lines hidden for the last dimension (shown again before a
// take-back question, hidden again when the user keeps it).
void hidden_lines(bool show) {
  // A baseline hides an older witness line from its second dimension on, hence the test for w1
  // above 1; an overall dimension hides two. A chain needs nothing here, since the line it hides
  // belongs to the new dimension itself.
  hzvt::State& s = hzvt::state();
  void (*const apply)(const ElementPointer&) = show ? unhide : hide;
  if (hzvt::w0() == 1 && hzvt::w1() > 1) apply(s.backup);
  if (hzvt::w0() == 3) {
    apply(s.oldext);
    apply(s.savepr);
  }
}

// The dimension made last, made current: its text position (words 3 to 6
// of the text's payload).
void last_text_position(double* out) {
  // The four 32-bit words hold two doubles, so `out` needs room for two. They are copied as bytes
  // because the word array is not an array of doubles. If the read fails, `out` keeps its former
  // content, which callers then go on using.
  const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
  std::int32_t words[4] = {};
  if (C_mgqry_retrve_l(&text, 4, 3, words) == 0) std::memcpy(out, words, sizeof words);
}

// One call of the command as a state machine. The object itself holds little: picks, counters and
// pointers live in hzvt::state(), which outlasts the call. That is how a call with mode 3 or
// higher can continue from values prepared before it.
class Command {
 public:
  Command(int mode, int* out) : s_(hzvt::state()), out_(out) { enter(mode); }

  // Each handler does one step and names the next in step_. A handler that returns without
  // changing step_ is run again, which is how an unusable pick or a key-in brings the same prompt
  // back.
  void run() {
    while (step_ != Step::done) {
      switch (step_) {
        case Step::first_element: first_element(); break;
        case Step::first_analysis: first_analysis(); break;
        case Step::second_element: second_element(); break;
        case Step::second_analysis: second_analysis(); break;
        case Step::reference_side: reference_side(); break;
        case Step::dimension_line: dimension_line(); break;
        case Step::geometry: geometry(); break;
        case Step::create: create(); break;
        case Step::after_create: after_create(); break;
        case Step::edit: edit(); break;
        case Step::take_back: take_back_step(); break;
        case Step::datum_base: datum_base(); break;
        case Step::datum_point: datum_point(); break;
        case Step::datum_analysis: datum_analysis(); break;
        case Step::datum_edit: datum_edit(); break;
        case Step::datum_take_back: datum_take_back(); break;
        case Step::leave: leave(); break;
        case Step::done: break;
      }
    }
  }

 private:
  // Ends the loop with the value the caller receives. leave() has one exit that bypasses this,
  // where C_fkdm1_dmhzvt3 has been handed out_ itself.
  void finish(int value) {
    *out_ = value;
    step_ = Step::done;
  }
  bool automatic() const { return s_.auto_mode != 0; }
  bool continuation() const { return s_.entry_mode >= 3; }

  // Modes 0 to 2 start afresh: sequence counters, datum flags and lock are cleared and a direction
  // is set before the first pick is judged against it. Modes from 3 up keep all of these and go
  // straight to create(), so the caller must have filled the construction values and counters
  // beforehand.
  void enter(int mode) {
    C_fkdm1_dmaxis(s_.axis);
    // A zero scale in the axis record is read as 1, because the baseline spacing is multiplied by
    // it and would otherwise vanish.
    s_.scale = s_.axis[4] != 0.0 ? s_.axis[4] : 1.0;
    s_.axis_origin = {s_.axis[0], s_.axis[1]};
    s_.type = C_utdim_gtdimtyp();
    s_.entry_mode = mode;
    s_.mode = mode;
    s_.dmpara_call = 1;
    if (mode <= 2) {
      s_.datum = s_.datum2 = 0;
      hzvt::w0() = hzvt::w1() = 0;
      s_.lock = 0;
      s_.auto_mode = mode == 0 ? 1 : 0;
      if (mode != 0) qz::dm::global_ioptrb = mode;
      hzvt::set_direction(mode == 2 ? 2 : 1);
      step_ = Step::first_element;
    } else {
      s_.auto_mode = 0;
      qz::dm::global_ioptrb = mode;
      step_ = Step::create;
    }
  }

  // Returns to the step whose pick turned out unusable: igoto is 2 after an edit step, 3 after a
  // take-back question, else 1. The analysis steps later put the kind of the picked pair in the
  // same field, so igoto must be set again before an analysis step is entered with a new first
  // pick.
  void by_igoto(Step one, Step two, Step three) {
    step_ = s_.igoto == 2 ? two : s_.igoto == 3 ? three : one;
  }

  // Waits for a pick of a point, line or circle; any other event leaves.
  bool picked() {
    qz::dm::pick_classes(1, 2, 3);
    s_.event = hzvt::wait(1);
    if (s_.event == qz::dm::kPick) return true;
    step_ = Step::leave;
    return false;
  }

  // Automatic mode, a pick at a take-back prompt: it found a point, a line
  // or a circle.
  bool usable_pick() {
    // Reading the pick overwrites the set and class fields of the shared state; the element and
    // its location are dropped here.
    ElementPointer e{};
    double at[2] = {0.0, 0.0};
    read_last_pick(e, at);
    return s_.elmgt[0] >= 1 && s_.elmgt[0] <= 3;
  }

  // Drops the picks of the previous dimension. The sub-menu is put back outside a sequence, that
  // is with w0 at 0, since a running baseline or chain must keep its selected item.
  void first_element() {
    s_.elptr1 = s_.elptr2 = brt1_ = brt2_ = s_.chain_head = {};
    s_.noshow = 0;
    // The automatic command arrives with its pick already made, so there is no prompt and no wait;
    // the analysis step reads that pick.
    if (automatic()) {
      s_.igoto = 1;
      step_ = Step::first_analysis;
      return;
    }
    const int m = hzvt::submenu();
    // The same condition governs the extra message, the wait mask and the acceptance of a confirm,
    // so that datum dimensioning cannot start where it was not offered.
    const bool datum_offered = hzvt::w0() == 0 && s_.type != 5;
    if (hzvt::w0() == 0) {
      DLM_menu_setid(m);
      DLM_menu_enabled(0, m, 1, 4);
      DLM_menu_change(m, 1, 1);
      DLM_menu_enabled(1, m, 1, 2);
      DLM_menu_enabled(1, m, 1, 3);
      DLM_menu_change(m, 2, 0);
      DLM_menu_enabled(s_.type == 3 || s_.type == 5 ? 1 : 0, m, 2, 1);
    }
    DLM_msg_pcmsg(22);
    if (datum_offered) DLM_msg_pcmsg(23);
    qz::dm::pick_classes(1, 2, 3);
    s_.event = hzvt::wait(datum_offered ? 9 : 1);
    if (s_.event == qz::dm::kPick) {
      s_.igoto = 1;
      step_ = Step::first_analysis;
    } else if (s_.event == qz::dm::kConfirm && datum_offered) {
      s_.datum = 1;
      step_ = Step::datum_base;
    } else {
      step_ = Step::leave;
    }
  }

  // Classifies the first pick. A point or circle gives P1 and still needs a second element, a
  // reference line needs a partner on its other side, and another line supplies both points by
  // itself. The pick may come from the first prompt, the edit step or the take-back question, as
  // igoto tells.
  void first_analysis() {
    read_last_pick(s_.elptr1, s_.tcloc.data());
    const int cls = s_.elmgt[0];
    if (cls >= 1 && cls <= 3) {
      brt1_ = s_.elptr1;
      hzvt::bright(brt1_);
      s_.first_class = cls;
    }
    if (cls == 1) {
      hzvt::p1()[0] = s_.tcloc[0];
      hzvt::p1()[1] = s_.tcloc[1];
      // igoto 3 means the pick answered the take-back question. The old dimension goes only now
      // that the pick is known to be usable; the same test stands in the line and circle branches.
      if (s_.igoto == 3) take_back_last();
      step_ = Step::second_element;
    } else if (cls == 2) {
      s_.cmpgt[0] = s_.cmpgt[1] = 0;
      if (s_.igoto == 3) take_back_last();
      s_.first_normal = hzvt::line_normal(s_.elptr1);
      if (is_reference(s_.elptr1) && !automatic()) {
        step_ = Step::reference_side;
      } else if (hzvt::w0() != 0) {
        // A baseline, chain or overall sequence cannot start from a line that fixes both ends
        // itself, so the pick is refused and its highlight removed.
        DLM_msg_pcmsg(99);
        hzvt::normal(brt1_);
        step_ = Step::first_element;
      } else {
        // The line's two ends serve as P1 and P2, so the second prompt is skipped and igoto 1
        // treats them like two picked points.
        C_fkdm1_dmendp(&s_.elptr1, hzvt::p1(), hzvt::p2());
        if (automatic()) direction_lock(s_.first_normal.data());
        s_.igoto = 1;
        step_ = Step::dimension_line;
      }
    } else if (cls == 3) {
      s_.cmpgt[0] = s_.cmpgt[1] = 0;
      if (s_.igoto == 3) take_back_last();
      extreme_point(s_.elptr1, s_.tcloc.data(), hzvt::p1());
      step_ = Step::second_element;
    } else {
      by_igoto(Step::first_element, Step::edit, Step::take_back);
    }
  }

  // Automatic mode accepts points alone here. Its pending menu selection is handed back unread
  // with the highlights off, while other events pass through leave().
  void second_element() {
    DLM_msg_pcmsg(automatic() ? 20 : 88);
    if (automatic()) {
      qz::dm::pick_classes(1);
    } else {
      qz::dm::pick_classes(1, 2, 3);
    }
    s_.event = hzvt::wait(1);
    if (s_.event != qz::dm::kPick) {
      if (automatic() && s_.event == qz::dm::kMenuPending) {
        hzvt::unbright_both();
        finish(qz::dm::kMenuPending);
      } else {
        step_ = Step::leave;
      }
      return;
    }
    step_ = Step::second_analysis;
  }

  void second_analysis() {
    read_last_pick(s_.elptr2, hzvt::p2());
    const int cls = s_.elmgt[0];
    if (cls >= 1 && cls <= 3) {
      // A baseline keeps its first element, so the old second highlight is simply switched off. In
      // a chain the old second element becomes the first element of the next dimension, and its
      // highlight moves over with it. The check that brt2_ is still bright avoids shifting the
      // pair when the highlight has already been removed.
      if (hzvt::w1() > 0 && hzvt::w0() == 1) hzvt::normal(brt2_);
      if (hzvt::w1() > 0 && hzvt::w0() == 2 && brt2_.index != 0 && C_mgqry_getbrtb(&brt2_) == 1) {
        hzvt::normal(brt1_);
        brt1_ = brt2_;
      }
      brt2_ = s_.elptr2;
      hzvt::bright(brt2_);
    }
    if (cls == 1) {
      if (automatic()) {
        // The line through both points supplies the normal that fixes the direction. When no such
        // line can be formed, st is not 0 and the direction stays as it was.
        double rec[5] = {};
        int st = 0;
        C_geom_ptlpt(hzvt::p1(), hzvt::p2(), rec, &st);
        if (st == 0) direction_lock(rec);
      }
      s_.igoto = 1;
      step_ = Step::dimension_line;
    } else if (cls == 2) {
      s_.igoto = 4;
      step_ = Step::dimension_line;
    } else if (cls == 3) {
      // P2 holds the pick location and also receives the result, hence the copy.
      const double at[2] = {hzvt::p2()[0], hzvt::p2()[1]};
      extreme_point(s_.elptr2, at, hzvt::p2());
      s_.igoto = 1;
      step_ = Step::dimension_line;
    } else {
      step_ = Step::second_element;
    }
  }

  // The first element was a reference line. A point or a circle's extreme point gives igoto 5, and
  // a second reference line gives igoto 2. A line that does not run along the witness lines, or
  // anything else, leaves step_ alone, so the prompt returns.
  void reference_side() {
    DLM_msg_pcmsg(88);
    if (!picked()) return;
    read_last_pick(s_.elptr2, hzvt::p2());
    const int cls = s_.elmgt[0];
    if (cls == 1 || cls == 3) {
      brt2_ = s_.elptr2;
      hzvt::bright(brt2_);
    }
    if (cls == 1) {
      s_.igoto = 5;
      step_ = Step::dimension_line;
    } else if (cls == 3) {
      s_.cmpgt[0] = s_.cmpgt[1] = 0;
      const double at[2] = {hzvt::p2()[0], hzvt::p2()[1]};
      extreme_point(s_.elptr2, at, hzvt::p2());
      s_.igoto = 5;
      step_ = Step::dimension_line;
    } else if (cls == 2) {
      s_.cmpgt[0] = s_.cmpgt[1] = 0;
      if (is_reference(s_.elptr2)) {
        brt2_ = s_.elptr2;
        hzvt::bright(brt2_);
        s_.igoto = 2;
        step_ = Step::dimension_line;
      }
    }
  }

  // Finds where the dimension line goes, with a rubber-band preview during the wait. A key-in or a
  // confirm changes settings and returns here with a new prompt; a pointed position, a picked
  // point or a picked dimension leads on to geometry().
  void dimension_line() {
    s_.position_from_cursor = false;
    // From the second dimension of a baseline or chain on, the place follows from the previous
    // one. edit_pick() has already put it in position(), so the user is not asked.
    if (s_.datum == 0 && (hzvt::w0() == 1 || hzvt::w0() == 2) && hzvt::w1() >= 1) {
      step_ = Step::geometry;
      return;
    }
    // Stacked datum dimensions continue at the end of the previous dimension line, which
    // datum_edit() left in xynew.
    if (s_.datum != 0 && hzvt::w0() == 2 && hzvt::w1() >= 1) {
      hzvt::position()[0] = s_.xynew[0];
      hzvt::position()[1] = s_.xynew[1];
      step_ = Step::geometry;
      return;
    }
    const bool datum_lines = s_.type >= 2 && s_.type <= 5;
    if (s_.datum == 0) {
      DLM_msg_pcmsg(24);
    } else if (datum_lines) {
      DLM_msg_pcmsg(31);
      if (DMDTA.word(qz::dm::dta::kDatumSwitch) == 0) {
        DLM_msg_pcmsg(254);
        DLM_msg_pcmsg(255);
      } else {
        DLM_msg_pcmsg(252);
        DLM_msg_pcmsg(253);
      }
    } else {
      DLM_msg_pcmsg(24);
      DLM_msg_pcmsg(31);
    }
    qz::dm::prompt_with_word(3, qz::dm::dta::kLengthDecimals);
    // direction_lock() may have changed the mode since entry, so the shared option is refreshed
    // before the preview runs. dmpara_call is 0 just for the duration of that wait.
    qz::dm::global_ioptrb = s_.mode;
    s_.dmpara_call = 0;
    qz::dm::pick_classes(1, 2, 5, 3);
    const int mask = DMDTA.word(qz::dm::dta::kTypeStyle) == 1 || s_.datum == 0 ? 7 : 15;
    int event = 0;
    C_fkdm1_dmatn_rb(3, C_fkdm1_dmhzvt_rb, 0, static_cast<short>(mask), &event);
    s_.dmpara_call = 1;
    s_.event = event;
    switch (event) {
      case qz::dm::kPick: {
        // read_last_pick() overwrites the class of the earlier pick. It is kept so that it can be
        // put back when this pick is neither a point nor a dimension.
        const int earlier = s_.elmgt[0];
        read_last_pick(s_.elptrx, hzvt::position());
        if (s_.elmgt[0] == 1) {
          s_.position_from_cursor = true;
          step_ = Step::geometry;
        } else if (qz::dm::is_dimension_type(s_.cmpgt[0])) {
          if (automatic()) take_direction_of(s_.cmpptr);
          step_ = Step::geometry;
        } else {
          s_.elmgt[0] = earlier;
        }
        break;
      }
      case qz::dm::kIndicate:
        DLM_attn_ind(hzvt::position());
        s_.position_from_cursor = true;
        step_ = Step::geometry;
        break;
      case qz::dm::kKeyIn:
        C_fkdm1_dmkey1();
        break;
      case qz::dm::kConfirm:
        hzvt::toggle_datum_line();
        break;
      default:
        if (event == qz::dm::kMenuPending && automatic()) {
          read_selection();
          hzvt::unbright_both();
          finish(qz::dm::kMenuPending);
        } else {
          step_ = Step::leave;
        }
        break;
    }
  }

  // Automatic mode: the direction of a picked dimension: the normal of its
  // last member line of kind 1 becomes w, its subtype 1 to 3 the mode.
  void take_direction_of(const ElementPointer& set) {
    // The picked dimension overrides a direction locked earlier. The loop ends at the first failed
    // read or empty pointer, and if several members match, the last one sets w. A subtype outside
    // 1 to 3 changes w but leaves the menu item and option as they are.
    s_.lock = 0;
    ElementPointer m{};
    for (int i = 0; C_meqry_getmem(&set, 1, i, &m) == 0 && m.index != 0; ++i) {
      if (C_mgqry_getgt(&m) == 2 && C_mgqry_getsgt(&m) == 1) {
        const auto n = hzvt::line_normal(m);
        hzvt::w()[0] = n[0];
        hzvt::w()[1] = n[1];
      }
    }
    const int subtype = C_mgqry_getsgt(&set);
    if (subtype >= 1 && subtype <= 3) {
      qz::dm::global_ioptrb = subtype;
      DMDTA.word(qz::dm::dta::kMenuItem) = subtype;
    }
  }

  // A finished single dimension loses its highlights, but with a datum the base stays bright
  // because further points are measured from it. Baseline and chain keep both highlights for their
  // next dimension.
  void geometry() {
    if (hzvt::w0() == 0) {
      if (s_.datum == 0) hzvt::normal(brt1_);
      hzvt::normal(brt2_);
    } else if (hzvt::w0() == 3) {
      hzvt::normal(s_.chain_head);
      hzvt::normal(brt2_);
    }
    hzvt::geometry(s_.position_from_cursor);
    step_ = Step::create;
  }

  // Both the update call and the saving of olddim must precede C_fkdm2_makdim: the first pairs
  // with take_back_last(), and the second would be too late once iptrdm has been overwritten with
  // the new dimension. olddim is what reload_previous() falls back on.
  void create() {
    hzvt::choose_subtype();
    C_mgqry_update(1);
    if (hzvt::w0() != 0 && hzvt::w1() != 0) s_.olddim = s_.iptrdm;
    if (s_.type == 1 || s_.type == 6 || s_.datum == 0) {
      if (s_.type == 6) {
        qz::dm::global_u1_y[9] = qz::dm::global_u1_y[0];
        qz::dm::global_u1_y[10] = qz::dm::global_u1_y[1];
      }
      C_fkdm2_makdim(1, 0, s_.itype, qz::dm::global_u1_y.data(), &s_.iptrdm, &s_.iret);
    } else if (DMDTA.word(qz::dm::dta::kDatumSwitch) == 0) {
      DLM_msg_pcmsg(255);
      C_fkdm2_makdim(11, 0, s_.itype, qz::dm::global_u1_y.data(), &s_.iptrdm, &s_.iret);
    } else {
      DLM_msg_pcmsg(253);
      C_fkdm2_makdim(1, 0, s_.itype, qz::dm::global_u1_y.data(), &s_.iptrdm, &s_.iret);
    }
    step_ = Step::after_create;
  }

  // A refused construction returns 100 to the automatic command and 1000 to a caller that entered
  // with mode 3 or higher. Otherwise the user is sent back to the nearest useful prompt: a
  // baseline or chain asks just for its second element again, while an overall dimension ends its
  // sequence. w1 is not raised, so it does not count the refused dimension.
  void after_create() {
    if (s_.iret != 0) {
      s_.noshow = 0;
      if (automatic()) return finish(100);
      if (continuation()) return finish(1000);
      if (s_.datum != 0) {
        step_ = Step::datum_point;
      } else if (hzvt::w0() == 0) {
        step_ = Step::first_element;
      } else if (hzvt::w0() == 3) {
        hzvt::w0() = hzvt::w1() = 0;
        step_ = Step::first_element;
      } else {
        step_ = Step::second_element;
      }
      return;
    }
    if (s_.datum == 0) {
      after_plain_create();
    } else {
      after_datum_create();
    }
  }

  // Prepares the next dimension of a sequence, with w1 still holding the count before this one.
  // Adjacent dimensions share a witness line, so one of each coinciding pair is hidden, and P1 is
  // set to the point the next dimension starts from.
  void after_plain_create() {
    using qz::dm::slot;
    if (hzvt::w0() == 0) {
      qz::dm::hide_named_witness(s_.noshow);
      step_ = Step::edit;
      return;
    }
    const ElementPointer wit1 = slot(qz::dm::kSlotWitness1), wit2 = slot(qz::dm::kSlotWitness2);
    if (hzvt::w1() == 0) {
      if (hzvt::w0() == 3) {
        // An overall dimension covers the chain from its first to its last witness line, which
        // oldext and savepr still hold from the chain's own steps. Both are hidden in favour of
        // the new ones.
        hide(s_.oldext);
        hide(s_.savepr);
      } else {
        s_.oldext = wit1;
        if (hzvt::w0() == 1) {
          // A baseline measures again from the same first witness line. A chain goes on from the
          // second one and also remembers its very first point and element, which an overall
          // dimension needs later.
          set_p1(hzvt::start_point(wit1));
        } else {
          set_p1(hzvt::start_point(wit2));
          s_.oldpt = hzvt::start_point(wit1);
          s_.savepr = wit2;
          s_.chain_head = s_.elptr1;
        }
      }
    } else if (hzvt::w0() == 2) {
      // The new dimension's first witness line falls on the previous one's second, so the new one
      // is hidden.
      C_mgrpl_sethidb(1, &wit1);
      s_.savepr = wit2;
    } else if (hzvt::w0() == 1) {
      // The new witness line replaces the older shared one. backup keeps the hidden line so that
      // hidden_lines() and reload_previous() can bring it back; it must be saved before oldext is
      // overwritten.
      hide(s_.oldext);
      s_.backup = s_.oldext;
      s_.oldext = wit1;
    }
    ++hzvt::w1();
    s_.igoto = 1;
    if (hzvt::w0() == 2) set_p1(hzvt::start_point(s_.savepr));
    s_.noshow = 0;
    step_ = Step::edit;
  }

  static void set_p1(const hzvt::Point& p) {
    hzvt::p1()[0] = p[0];
    hzvt::p1()[1] = p[1];
  }

  // Adjusts the witness and dimension lines of a datum dimension. In a stacked sequence (w0 of 2)
  // the first dimension is set up as the start and later ones are joined to it. A join that fails
  // returns to the datum point prompt without raising w1.
  void after_datum_create() {
    using qz::dm::slot;
    const bool stacked = hzvt::w0() == 2;
    if (stacked && hzvt::w1() == 0) {
      if (qz::dm::global_u1_y[2] <= qz::geom::resolution()) {
        mark_datum_end(slot(qz::dm::kSlotLine));
      } else if (C_fkdm1_dtmfln() != 0) {
        hzvt::unbright_both();
        step_ = Step::first_element;
        return;
      }
      C_fkdm1_dmhzvt_datum_wit(1, &s_.iptrdm);
    } else if (stacked) {
      s_.iret = C_fkdm1_dmhzvt_datum_wit(2, &s_.iptrdm);
      if (s_.iret != 0) {
        DLM_msg_pcmsg(240);
        step_ = Step::datum_point;
        return;
      }
      if (s_.datum2 != 0) second_form_text();
    }
    C_meers_setutl(&s_.iptrdm, 3);
    if (stacked && hzvt::w1() == 0) C_fkdm2_dmssr0(&qz::dm::DM_prptr);
    if (stacked) {
      ++hzvt::w1();
      step_ = Step::datum_edit;
      return;
    }
    // Options above 3 count their dimensions even outside a sequence, because datum_take_back()
    // uses w1 to recognise that the first one is being taken back.
    if (hzvt::w0() == 0 && qz::dm::global_ioptrb > 3) ++hzvt::w1();
    if (DMDTA.word(qz::dm::dta::kTypeStyle) == 1) {
      step_ = Step::datum_edit;
      return;
    }
    datum_move_loop();
  }

  // The header is read whole, one value is changed and the whole is written back, so the other
  // header values survive. A failed read leaves the line untouched.
  static void mark_datum_end(const ElementPointer& line) {
    std::int32_t values[QZ_HEADER_VALUES] = {};
    int n = 0;
    if (C_mgqry_retrvh(&line, values, &n) != 0) return;
    values[6] = 3;
    C_mgrpl_replch(&line, values);
  }

  void second_form_text() {
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine), text = qz::dm::slot(qz::dm::kSlotText);
    C_fkdm2_dt2pos(C_utdim_gt5dimgt(&s_.iptrdm), &line, &text);
  }

  // Moves the new datum dimension where the user points until a confirm.
  void datum_move_loop() {
    // The line is fetched again in each round. A dimension whose line is hidden refuses the move
    // with message 258. A confirm accepts the place, and an event that neither points nor confirms
    // switches the highlight off and leaves the command.
    for (;;) {
      DLM_msg_pcmsg(29);
      DLM_msg_pcmsg(31);
      qz::dm::pick_classes(1, 2, 3, 5);
      s_.event = hzvt::wait(11);
      const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
      const bool line_hidden = C_mgqry_gethidb(&line) == 1;
      if (s_.event == qz::dm::kPick) {
        ElementPointer picked{};
        std::int32_t pt[2] = {0, 0};
        std::int32_t cls[2] = {0, 0};
        C_fkdm2_seldet(&picked, pt, &s_.elmptr, cls, s_.xynew.data());
        if (line_hidden) {
          DLM_msg_pcmsg(258);
          continue;
        }
        // To line up with another datum dimension, the picked point is projected onto that
        // dimension's witness line. This loads the other dimension's members into the slots, so
        // the own dimension must be loaded again before move_datum().
        if (s_.datum2 != 0 && pt[0] == 3015 && (pt[1] == 17 || pt[1] == 18)) {
          C_fkdm2_dmprim(&picked);
          const ElementPointer wit = qz::dm::slot(qz::dm::kSlotWitness1);
          double rec[5] = {};
          C_mgqry_retrve(&wit, 3, 0, rec);
          C_intsc_ptxln(s_.xynew.data(), rec, s_.xynew.data());
          C_fkdm2_dmprim(&s_.iptrdm);
        }
        move_datum();
      } else if (s_.event == qz::dm::kIndicate) {
        if (line_hidden) {
          DLM_msg_pcmsg(258);
          continue;
        }
        DLM_attn_ind(s_.xynew.data());
        move_datum();
      } else if (s_.event == qz::dm::kConfirm) {
        step_ = Step::datum_edit;
        return;
      } else {
        C_disp_bright(1, &s_.iptrdm);
        step_ = Step::leave;
        return;
      }
    }
  }

  void move_datum() {
    s_.igoto = 4;
    int chars[2] = {0, 0};
    C_fkdm1_chgdim(s_.datum2 != 0 ? 19 : 9, &s_.iptrdm, s_.xynew.data(), chars, &s_.iret);
  }

  // Calls the edit menu until it reports an event other than 0. Prompt, pick classes and menu
  // items are set again in each round. The edit menu's mode is 2 * w0 + 1, giving 1, 3, 5 or 7 for
  // w0 from 0 to 3, and 11 in automatic mode.
  int edit_loop(bool datum_step) {
    const int m = hzvt::submenu();
    int event = 0;
    do {
      if (datum_step) {
        hzvt::datum_prompt(32, s_.type);
      } else {
        // The overall item becomes available with the chain's second dimension; with just one, an
        // overall dimension would repeat it.
        if (!automatic() && hzvt::w0() == 2 && hzvt::w1() == 2) DLM_menu_enabled(1, m, 1, 4);
        DLM_msg_pcmsg(25);
      }
      // The classes a pick may find at the edit step's wait: dimensions
      // among them, for a re-alignment or the next datum point.
      if (datum_step) {
        qz::dm::pick_classes(1, 2, 3, 5);
      } else {
        qz::dm::pick_classes(1, 2, 5, 3);
      }
      if (automatic()) {
        // While the edit menu runs, the menu item is that of the direction in use, so that the
        // menu treats the dimension like one made by hand. Item 15 is put back afterwards.
        DMDTA.word(qz::dm::dta::kMenuItem) = qz::dm::global_ioptrb == 1 ? 1 : qz::dm::global_ioptrb == 2 ? 2 : 3;
        event = edit_menu(11);
        DMDTA.word(qz::dm::dta::kMenuItem) = 15;
      } else {
        event = edit_menu(2 * hzvt::w0() + 1);
      }
      if (datum_step || hzvt::w0() == 0) {
        if (automatic()) {
          // The selection is read before the menus are switched back, and kept in two fields that
          // edit() and datum_edit() look at.
          if (event == qz::dm::kMenuPending) DLM_attn_mnuslt(&edit_column_, &edit_item_);
          DLM_menu_setid(1);
          DLM_menu_change(1, 1, 15);
        } else {
          DLM_menu_setid(m);
        }
      }
    } while (event == 0);
    return event;
  }

  // A confirm at the edit menu asks for a take back, so the highlights go off while the question
  // stands; take_back_step() lights the same ones again if the dimension is kept. A menu selection
  // restarts a single dimension but leaves a sequence.
  void edit() {
    s_.event = edit_loop(false);
    switch (s_.event) {
      case qz::dm::kPick:
        edit_pick();
        break;
      case qz::dm::kConfirm:
        if (hzvt::w0() != 0) {
          hzvt::normal(brt2_);
          if (hzvt::w1() == 1 && hzvt::w0() != 3) hzvt::normal(brt1_);
          if (hzvt::w0() == 3) hzvt::normal(s_.chain_head);
        }
        step_ = Step::take_back;
        break;
      case qz::dm::kMenuPending:
        if (automatic()) {
          if (edit_column_ == -1) return finish(qz::dm::kMenuPending);
          step_ = Step::first_element;
        } else {
          step_ = hzvt::w0() == 0 ? Step::first_element : Step::leave;
        }
        break;
      case qz::dm::kEnd:
        step_ = Step::leave;
        break;
      default:
        step_ = Step::reference_side;
        break;
    }
  }

  void edit_pick() {
    using qz::dm::slot;
    const ElementPointer line = slot(qz::dm::kSlotLine);
    // Text position and line data are saved before anything is rebuilt, since realign() needs the
    // old values. With a leader the text may stand off its line, so its position is first
    // projected onto the line.
    last_text_position(s_.old_text_ctr.data());
    double rec[5] = {};
    C_mgqry_retrve(&line, 5, 0, rec);
    if (DMSPC.word(qz::dm::spc::kLeaderIndexWord) != 0) C_intsc_ptxln(s_.old_text_ctr.data(), rec, s_.old_text_ctr.data());
    s_.old_wit1_dt[0] = rec[2];
    s_.old_wit1_dt[1] = rec[3];
    s_.old_wit1_dt[2] = rec[4];
    read_last_pick(s_.elmptr, hzvt::position());
    const bool dimension = qz::dm::is_dimension_type(s_.cmpgt[0]);
    // Outside a sequence, a picked dimension realigns the new one, and any other pick starts the
    // next dimension. Automatic mode returns such a pick to its caller.
    if (hzvt::w0() == 0) {
      if (!dimension) {
        if (automatic()) return finish(qz::dm::kPick);
        s_.igoto = 1;
        step_ = Step::first_analysis;
        return;
      }
      realign();
      return;
    }
    const int cls = s_.elmgt[0];
    bool usable = cls == 1 || cls == 3;
    if (cls == 2) {
      const auto n = hzvt::line_normal(s_.elmptr);
      usable = std::fabs(hzvt::w()[0] * n[0] + hzvt::w()[1] * n[1]) <= kReferenceBound;
    }
    if (!usable) {
      DLM_msg_pcmsg(99);
      step_ = Step::edit;
      return;
    }
    // An overall dimension ends its sequence, so the pick begins a new single dimension. A caller
    // that entered with mode 3 or higher gets the event instead and goes on from there.
    if (hzvt::w0() == 3) {
      hzvt::normal(s_.chain_head);
      hzvt::normal(brt2_);
      hzvt::w0() = hzvt::w1() = 0;
      reset_submenu();
      if (continuation()) return finish(s_.event);
      s_.igoto = 2;
      step_ = Step::first_analysis;
      return;
    }
    // The next line starts from the last text's place, replacing the pick location that
    // read_last_pick() put there. A baseline then steps one spacing along the witness line: with
    // normal (1,0) and a spacing of 10 at scale 2, the offset is (0,-20). After the first
    // dimension a spacing of 0 reuses the offset held before.
    last_text_position(hzvt::position());
    if (hzvt::w0() == 1) {
      const double step = DMQCK.real(qz::dm::qck::kSpacingByte) * s_.scale;
      if (hzvt::w1() == 1 || step > 0.0) {
        const ElementPointer wit = slot(qz::dm::kSlotWitness1);
        double ab[2] = {0.0, 0.0};
        C_mgqry_retrve(&wit, 2, 0, ab);
        DMSPC.set_real(qz::dm::spc::kScratchPairByte, ab[0]);
        DMSPC.set_real(qz::dm::spc::kScratchPairByte + 8, ab[1]);
        s_.xdel1 = ab[1] * step;
        s_.ydel1 = -(ab[0] * step);
      }
      hzvt::position()[0] += s_.xdel1;
      hzvt::position()[1] += s_.ydel1;
    }
    step_ = Step::second_analysis;
  }

  // The new single dimension lined up with a picked dimension.
  void realign() {
    // jstang is set just while the rebuild runs. The picked dimension lends its position, and also
    // its direction when its type and subtype allow it. Afterwards the own members are loaded
    // again, because the rebuild and the move work on the slots.
    s_.jstang = 1;
    C_meers_setutl(&s_.iptrdm, 7);
    if ((s_.cmpgt[0] == 3015 || s_.cmpgt[0] == 3019) && (s_.cmpgt[1] < 4 || s_.cmpgt[1] == 7)) {
      if (s_.datum == 0 && qz::dm::global_ioptrb < 4) {
        s_.noshow = C_fkdm2_jstang(qz::dm::global_ioptrb, &s_.cmpptr, hzvt::p1(), hzvt::p2(), hzvt::w(), hzvt::w(),
                                   hzvt::position());
      }
      C_fkdm2_dmprim(&s_.iptrdm);
    }
    C_fkdm2_makdim(9, 0, s_.itype, qz::dm::global_u1_y.data(), &s_.iptrdm, &s_.iret);
    if (s_.iret == 0) {
      move_after_rebuild();
    } else {
      // A refused rebuild skips the move, whose exits would have shown the
      // set again: it is shown here, so that the dimension never stays in
      // the model unshown. The status goes on to the after-create step.
      C_meers_setutl(&s_.iptrdm, 6);
    }
    s_.jstang = 0;
    step_ = Step::after_create;
  }

  // The rebuilt dimension keeps its line's range and its text's place
  // across the line; the move's status is the one the after-create step
  // reads, so a refused move is no success.
  void move_after_rebuild() {
    using qz::dm::slot;
    // Keeps the text's place along the line and carries it across by the change in the line's
    // distance. With normal (0,1), an old distance of 50 and a new one of 80, a text at (30,50)
    // moves to (30,80). The old range is restored first.
    const ElementPointer line = slot(qz::dm::kSlotLine);
    const double range[2] = {s_.old_wit1_dt[1], s_.old_wit1_dt[2]};
    C_mgrpl_replce(&line, 2, 3, range);
    double nc[3] = {};
    C_mgqry_retrve(&line, 3, 0, nc);
    const double shift = nc[2] - s_.old_wit1_dt[0];
    double at[2] = {s_.old_text_ctr[0] + shift * nc[0], s_.old_text_ctr[1] + shift * nc[1]};
    double work[11] = {};
    C_fkdm2_movdim(1, &s_.iptrdm, at, work, &s_.iret);
  }

  // Asks whether the last dimension should go. A pick takes it back and also serves as the first
  // input for its replacement, a confirm keeps it, and other events take it back and leave. Hidden
  // witness lines are shown first, so the drawing looks as it will after the take back.
  void take_back_step() {
    hidden_lines(true);
    DLM_msg_pcmsg(automatic() ? 279 : 26);
    qz::dm::pick_classes(1, 2, 3);
    s_.event = hzvt::wait(9);
    if (s_.event == qz::dm::kPick) {
      if (automatic()) {
        if (!usable_pick()) return;  // the question again
        take_back_last();
        return finish(qz::dm::kPick);
      }
      if (hzvt::w0() == 3) {
        hzvt::w0() = hzvt::w1() = 0;
        reset_submenu();
        if (continuation()) {
          take_back_last();
          return finish(s_.event);
        }
      }
      // w1 goes down just inside a sequence, because the test stops early when w0 is 0. If no
      // dimension remains, the pick is analysed as a first element and the take back waits until
      // it proves usable. Options above 2 return to their caller instead.
      if (hzvt::w0() == 0 || --hzvt::w1() == 0) {
        if (qz::dm::global_ioptrb > 2) {
          take_back_last();
          return finish(s_.event);
        }
        s_.igoto = 3;
        step_ = Step::first_analysis;
        return;
      }
      // Earlier dimensions remain in the sequence, so the previous one is put in hand before the
      // last one goes, and the pick becomes the second element of its replacement.
      reload_previous();
      take_back_last();
      step_ = Step::second_analysis;
      return;
    }
    if (s_.event == qz::dm::kConfirm) {
      if (hzvt::w0() != 0) {
        hzvt::bright(brt2_);
        if (hzvt::w1() == 1 && hzvt::w0() != 3) hzvt::bright(brt1_);
        if (hzvt::w0() == 3) hzvt::bright(s_.chain_head);
      }
      hidden_lines(false);
      hzvt::show_kept();
      step_ = Step::edit;
      return;
    }
    if (s_.event == qz::dm::kMenuPending && automatic()) {
      take_back_last();
      read_selection();
      return finish(qz::dm::kMenuPending);
    }
    // Counts the last dimension out and, if others remain, makes the previous one current, so that
    // a later continuation starts from a dimension that still exists.
    if (hzvt::w0() != 0 && hzvt::w1() > 0 && --hzvt::w1() > 0) reload_previous();
    take_back_last();
    step_ = Step::leave;
  }

  // Takes the base from a picked point or a reference line; other picks repeat the prompt. A
  // confirm uses the origin of the dimension axes, with an empty elptr1 because no element stands
  // behind it.
  void datum_base() {
    s_.event = hzvt::datum_base_prompt(hzvt::submenu(), s_.type);
    if (s_.event == qz::dm::kPick) {
      read_last_pick(s_.elptr1, s_.tcloc.data());
      if (s_.elmgt[0] == 1) {
        hzvt::p1()[0] = s_.tcloc[0];
        hzvt::p1()[1] = s_.tcloc[1];
        brt1_ = s_.elptr1;
        hzvt::bright(brt1_);
        step_ = Step::datum_point;
      } else if (s_.elmgt[0] == 2 && is_reference(s_.elptr1)) {
        s_.cmpgt[0] = s_.cmpgt[1] = 0;
        C_fkdm1_dmendp(&s_.elptr1, hzvt::p1(), hzvt::p2());
        // A stacked sequence remembers that P1 and P2 are both ends of the base line, so that
        // datum_analysis() can choose between them.
        if (hzvt::w0() == 2) s_.first_is_line = 1;
        brt1_ = s_.elptr1;
        hzvt::bright(brt1_);
        step_ = Step::datum_point;
      }
      return;
    }
    if (s_.event == qz::dm::kConfirm) {
      hzvt::p1()[0] = s_.axis_origin[0];
      hzvt::p1()[1] = s_.axis_origin[1];
      s_.elptr1 = {};
      step_ = Step::datum_point;
      return;
    }
    step_ = Step::leave;
  }

  void datum_point() {
    hzvt::datum_prompt(28, s_.type);
    if (!picked()) return;
    s_.igoto = 1;
    step_ = Step::datum_analysis;
  }

  // Pairs the base with the picked point, circle or reference line. As in first_analysis(), a last
  // dimension in question is removed after the pick has proved usable, and a useless pick goes
  // back to the step it came from.
  void datum_analysis() {
    read_last_pick(s_.elptr2, s_.tcloc.data());
    const int cls = s_.elmgt[0];
    const bool stacked = hzvt::w0() == 2;
    if (cls == 1 || cls == 3) {
      if (stacked) hzvt::normal(brt2_);
      brt2_ = s_.elptr2;
      hzvt::bright(brt2_);
    }
    if (cls == 1) {
      if (s_.first_is_line != 0) {
        s_.first_is_line = 0;
        // P1 and P2 still hold the base line's ends. With (0,0) and (0,40), the swap makes (0,40)
        // the new P1, and the pick then replaces P2, so the measurement starts from the second
        // end.
        for (int i = 0; i < 2; ++i) std::swap(hzvt::p1()[i], hzvt::p2()[i]);
      }
      hzvt::p2()[0] = s_.tcloc[0];
      hzvt::p2()[1] = s_.tcloc[1];
      if (s_.igoto == 3) take_back_last();
      s_.igoto = 3;
      step_ = Step::dimension_line;
    } else if (cls == 2 && is_reference(s_.elptr2)) {
      if (s_.igoto == 3) {
        take_back_last();
        if (stacked) C_fkdm2_dmprim(&s_.olddim);
      }
      s_.igoto = s_.first_is_line != 0 ? 2 : 6;
      s_.first_is_line = 0;
      if (stacked) hzvt::normal(brt2_);
      brt2_ = s_.elptr2;
      hzvt::bright(brt2_);
      step_ = Step::dimension_line;
    } else if (cls == 3) {
      s_.first_is_line = 0;
      if (s_.igoto == 3) take_back_last();
      extreme_point(s_.elptr2, s_.tcloc.data(), hzvt::p2());
      s_.igoto = 3;
      step_ = Step::dimension_line;
    } else {
      by_igoto(Step::datum_point, Step::datum_edit, Step::datum_take_back);
    }
  }

  void datum_edit() {
    s_.event = edit_loop(true);
    switch (s_.event) {
      case qz::dm::kPick:
        // The end of this dimension line is stored before the next pick is analysed, because
        // dimension_line() places the next stacked dimension there without asking.
        if (hzvt::w0() == 2) {
          const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
          double a[2], b[2];
          C_fkdm1_dmendp(&line, a, b);
          s_.xynew = {b[0], b[1]};
        }
        if (automatic()) return finish(qz::dm::kPick);
        s_.igoto = 2;
        step_ = Step::datum_analysis;
        break;
      case qz::dm::kConfirm:
        // The dimension is counted out while the take-back question stands, and its witness lines
        // are changed with code 3. datum_take_back() reverses both on a confirm, with code 4.
        if (hzvt::w0() == 2) --hzvt::w1();
        if (hzvt::w0() == 0 && qz::dm::global_ioptrb >= 4) --hzvt::w1();
        if (hzvt::w0() != 0) hzvt::normal(brt2_);
        C_fkdm1_dmhzvt_datum_wit(3, &s_.iptrdm);
        step_ = Step::datum_take_back;
        break;
      case qz::dm::kMenuPending:
        if (automatic()) {
          if (edit_column_ == 1) DMDTA.word(qz::dm::dta::kMenuItem) = edit_item_;
          return finish(qz::dm::kMenuPending);
        }
        // With type style 1 a menu selection keeps the command going and asks for a new base; with
        // other styles it leaves.
        if (DMDTA.word(qz::dm::dta::kTypeStyle) != 1) {
          step_ = Step::leave;
        } else {
          hzvt::normal(brt1_);
          step_ = Step::datum_base;
        }
        break;
      case qz::dm::kEnd:
        step_ = Step::leave;
        break;
      default:
        step_ = Step::datum_take_back;
        break;
    }
  }

  void datum_take_back() {
    hzvt::datum_prompt(33, s_.type);
    qz::dm::pick_classes(1, 2, 3);
    s_.event = hzvt::wait(9);
    if (s_.event == qz::dm::kPick) {
      if (automatic()) {
        if (usable_pick()) return finish(qz::dm::kPick);
        return;
      }
      // w1 has already been lowered by datum_edit(), so 0 means that no earlier dimension is left.
      // Entry modes 4 and 5 then give the pick back to their caller, since a fresh start is not
      // handled here.
      if ((s_.entry_mode == 4 || s_.entry_mode == 5) && hzvt::w1() == 0) {
        take_back_last();
        hzvt::normal(brt2_);
        return finish(s_.event);
      }
      s_.igoto = 3;
      step_ = Step::datum_analysis;
      return;
    }
    if (s_.event == qz::dm::kConfirm) {
      if (hzvt::w0() == 2) ++hzvt::w1();
      if (hzvt::w0() == 0 && qz::dm::global_ioptrb >= 4) ++hzvt::w1();
      C_fkdm1_dmhzvt_datum_wit(4, &s_.iptrdm);
      hzvt::show_kept();
      if (hzvt::w0() != 0) hzvt::bright(brt2_);
      step_ = Step::datum_edit;
      return;
    }
    if (s_.event == qz::dm::kMenuPending && automatic()) {
      read_selection();
      return finish(qz::dm::kMenuPending);
    }
    take_back_last();
    step_ = Step::leave;
  }

  // Switches the highlights off and returns the event, unless a menu selection is pending.
  // C_fkdm1_dmhzvt3 then receives the shared values by address and answers in kgo where to go on:
  // 0 ends the call, 310 lights the chain's ends again and asks for a dimension line, and 91000
  // comes back here with the event as it now stands.
  void leave() {
    if (hzvt::w0() == 3) {
      hzvt::normal(s_.chain_head);
    } else {
      hzvt::normal(brt1_);
    }
    hzvt::normal(brt2_);
    if (s_.event != qz::dm::kMenuPending) return finish(s_.event);
    int spare = 0;
    C_fkdm1_dmhzvt3(qz::dm::global_ioptrb, &s_.event, &s_.datum, &s_.datum2, &spare, s_.oldpt.data(), hzvt::p2(),
                    &s_.igoto, out_, &s_.kgo);
    switch (s_.kgo) {
      case 0:
        step_ = Step::done;
        break;
      case 100:
        step_ = Step::first_element;
        break;
      case 115:
        s_.igoto = 1;
        step_ = Step::first_analysis;
        break;
      case 310:
        hzvt::bright(s_.chain_head);
        hzvt::bright(brt2_);
        step_ = Step::dimension_line;
        break;
      case 1000:
        step_ = Step::datum_base;
        break;
      case 91000:
        step_ = Step::leave;
        break;
      default:
        finish(s_.event);
        break;
    }
  }

  hzvt::State& s_;
  int* out_;
  Step step_ = Step::done;
  // The highlighted first and second pick.
  ElementPointer& brt1_ = s_.brt_elm_ptr1;
  // Both highlight members are references into the shared state, so a later call can still switch
  // off or reuse what this one lit. They are initialised through s_, which must therefore stay
  // declared before them.
  ElementPointer& brt2_ = s_.brt_elm_ptr2;
  int edit_column_ = 0, edit_item_ = 0;  // automatic mode: the selection read after the edit menu
};

}  // namespace

// A null `out` is allowed, and the result is then dropped. The rest of the outcome stays in
// hzvt::state() for the next call.
QZ_EXTERN_C QZ_API void C_fkdm1_dmhzvt(int mode, int* out) {
  int scratch = 0;
  if (out == nullptr) out = &scratch;
  Command(mode, out).run();
  // The automatic mode lasts for its call: the parallel command's preview
  // calls the rubber band between calls and must find the record of a
  // parallel dimension, not an automatic direction to classify.
  hzvt::state().auto_mode = 0;
}
