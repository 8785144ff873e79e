// Makes a text element or a leader note: the leader members first, then the
// text, then the note set that holds them (or, in mode 10, the members are
// added to an existing note).
//
// Workload: a few calls per text or note the user or a dimension makes.
#include <cmath>
#include <vector>

#include "common/model_word.h"
#include "cptxt_internal.h"
#include "qz_geom2d.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::cptxt;

namespace {

int store_reals(int type, int subtype, int line_style, const double* data, int n, ElementPointer& out) {
  const std::int32_t values[QZ_HEADER_VALUES] = {type, subtype, 1, line_style, 0, 0, 0, 0, 0, 0, 0};
  ElementPointer made{MD.current(), 0};
  int st = 0;
  C_mgcrt_stoelm(values, n, data, qz::vmi::Word{}, &made, &st);
  if (st != 0) return QZ_STORE_FULL;
  out = made;
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_cptxt_maktxt(int mode, const int* kind, const double* geometry,
                                       TextParameters* parameters, int length, char* text,
                                       ElementPointer* element, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (C_mltmi_micrnt(MD.active()) != 0 || (mode != 0 && mode != 1 && mode != 2 && mode != 10) ||
      kind == nullptr || geometry == nullptr || parameters == nullptr || element == nullptr) {
    st = 1;
    return;
  }
  const int type = kind[0], subtype = kind[1];
  const bool note = type == kNote;
  if (!(type == kText || (note && subtype >= 1 && subtype <= 4))) {
    st = 1;
    return;
  }
  // A gap note always has a text: an empty one becomes one blank.
  char blank = ' ';
  if (note && subtype == 4 && length < 1) {
    if (text != nullptr) {
      text[0] = ' ';
    } else {
      text = &blank;
    }
    length = 1;
  }
  if (length > 0 && text == nullptr) {
    st = 1;
    return;
  }
  // A double-byte text that a save and a load would change is not stored.
  if (length > 0 && !survives_common_code(KANJI.word(8), text, length)) {
    st = 1;
    return;
  }
  if (length > 0 && mode != 0) C_cptxt_txtprm(mode, parameters);

  std::vector<ElementPointer> made;
  double position[2] = {geometry[0], geometry[1]};
  if (note && subtype == 1) {
    ElementPointer leg{};
    const int s1 = store_line(&geometry[0], &geometry[2], 7, 1, 1, leg);
    if (s1 != 0) {
      st = s1 == 5 ? 5 : QZ_STORE_FULL;
      return;
    }
    made.push_back(leg);
    if (length > 0) {
      double leg_end[2];
      int ls = 1;
      C_cptxt_leader(&geometry[2], &geometry[4], parameters, length, text, leg_end, &ls);
      if (ls == 0) {
        ElementPointer second{};
        const int s2 = store_line(&geometry[2], leg_end, 11, 1, 0, second);
        if (s2 == QZ_STORE_FULL) {
          st = QZ_STORE_FULL;
          return;
        }
        if (s2 == 0) made.push_back(second);
      }
    }
    position[0] = geometry[4];
    position[1] = geometry[5];
  } else if (note && subtype == 2) {
    const double circle[5] = {geometry[0], geometry[1], geometry[2], 0.0, qz::geom::kTwoPi};
    ElementPointer c{};
    if (store_reals(kCircle, 1, 1, circle, 5, c) != 0) {
      st = QZ_STORE_FULL;
      return;
    }
    made.push_back(c);
  } else if (note && subtype == 3) {
    const double marker[5] = {geometry[0], geometry[1], 1.0, 0.0, geometry[4]};
    ElementPointer m{};
    if (store_reals(kMarker, 2, 0, marker, 5, m) != 0) {
      st = QZ_STORE_FULL;
      return;
    }
    made.push_back(m);
  } else if (note && subtype == 4) {
    const double* s = &geometry[0];
    const double* e = &geometry[2];
    double pos[2] = {geometry[4], geometry[5]};
    if (!qz::geom::within(pos[0], s[0], e[0])) {
      st = 5;
      return;
    }
    const double reals[4] = {parameters->reals[0], parameters->reals[1], parameters->reals[2],
                             parameters->reals[3]};
    double gs[2], ge[2];
    int sf = 2, ef = 2;
    C_cptxt_textln(s, pos, e, reals, length, text, gs, ge, &sf, &ef);
    if (sf != 0 || ef != 0) {
      st = 5;
      return;
    }
    ElementPointer first{}, second{};
    // The first leg may vanish (text at the start): only a full model stops.
    const int s1 = store_line(s, gs, 9, 1, 0, first);
    if (s1 == QZ_STORE_FULL) {
      st = QZ_STORE_FULL;
      return;
    }
    if (s1 == 0) made.push_back(first);
    // The second leg must be stored: any failure is a failing store.
    const int s2 = store_line(ge, e, 10, 1, 0, second);
    if (s2 != 0) {
      st = QZ_STORE_FULL;
      return;
    }
    made.push_back(second);
    parameters->ints[0] = direction_tenths(s, e);
    parameters->ints[5] = 1;
    position[0] = pos[0];
    position[1] = pos[1];
  }

  // A text is stored only with a positive length, and only a note makes a
  // set: a text of length 0 stores nothing and names no element.
  if (!note && length < 1) {
    *element = {MD.current(), 0};
    st = 0;
    return;
  }
  if (length > 0) {
    ElementPointer t{MD.current(), 0};
    int ts = 0;
    C_merpl_puttxt(1, position, parameters, length, text, &t, &ts);
    if (ts != 0) {
      st = ts == 1 ? 1 : QZ_STORE_FULL;
      return;
    }
    if (!note) {
      *element = t;
      st = 0;
      return;
    }
    made.push_back(t);
  }

  ElementPointer set = *element;
  if (mode != 10) {
    int ms = 0;
    set = {MD.current(), 0};
    C_mecrt_makset(kNote, subtype, 3, qz::vmi::NoMembers{}, &set, &ms);
    if (ms != 0) {
      st = QZ_STORE_FULL;
      return;
    }
    *element = set;
  }
  if (!made.empty()) {
    made.push_back({set.model, 0});
    int as = 0;
    C_merpl_addmem(&set, static_cast<int>(made.size()) - 1, 1 << 30, made.data(), &as);
    if (as != 0) {
      st = QZ_STORE_FULL;
      return;
    }
  }
  st = 0;
}
