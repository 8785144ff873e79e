// The element transform: moves an element of the active model from one axis
// system to another, or makes a transformed copy of it, by mode code. Plain
// elements go through C_merpl_telems; a set is rebuilt member by member
// (copies of its members in a new set, then every member of the set that
// moves transformed and normalised). The host's move, copy, rotate, scale
// and mirror commands drive it, one element or set (up to some 10,000
// members) per call.
//
// Modes: 0, 2, 10 transform the element itself; 1, 11 (101, 111 with
// inheritance) copy it and transform the source, the copy keeping the old
// place; 21, 31 (121, 131) transform the copy. Codes 1000 to 1999 are the
// same modes with the header-keep flag set for the call.
//
// Texts: a copied vertical text becomes a horizontal one; a line-leader
// note gets its text laid out again beside its moved bend; the lines of a
// point-leader note are rebuilt towards their point symbol (the symbol
// library gives the end). A copied part element whose display the parts
// library takes over is not drawn here. Dimension sets are transformed
// member by member; those whose line runs in two pieces round their text
// (types 3016 and 3020 outside the subtypes 12 to 26, and angle dimensions
// made as 3021) then have their line range taken again by the dimensioning
// library (C_utdim_ansmod).
//
// A set copy that fails part way (status 100 or any other) is taken out
// again with everything added to it, so that no half-built copy remains.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "qzdm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzssr.h"
#include "qzsy.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "common/model_word.h"
#include "common/storage.h"

namespace {

constexpr int kRefused = 1;
constexpr int kSizeUnknownElements = 300;
constexpr int kSizeUnknownWords = 1000;

struct Mode {
  int code = 0;
  bool copy = false;         // a copy is made
  bool copy_moves = false;   // the copy is transformed (21, 31, 121, 131)
  bool inherit = false;      // copy with inheritance (101 and up)
};

bool my_mode(int code, Mode& out) {
  switch (code) {
    case 0:
    case 2:
    case 10:
      out = {code, false, false, false};
      return true;
    case 1:
    case 11:
      out = {code, true, false, false};
      return true;
    case 101:
    case 111:
      out = {code, true, false, true};
      return true;
    case 21:
    case 31:
      out = {code, true, true, false};
      return true;
    case 121:
    case 131:
      out = {code, true, true, true};
      return true;
    default:
      return false;
  }
}

bool my_set_type(int t) {
  return t == 3014 || t == 3015 || t == 3016 || t == 3018 || t == 3019 || t == 3020 || t == 3021 ||
         (t >= 9000 && t <= 9500);
}

// Dimension sets whose line range is taken again after a transform.
bool my_dimension_relayout(const ElementPointer& set, int type, int subtype) {
  if ((type == 3016 || type == 3020) && (subtype < 12 || subtype > 26)) return true;
  const bool dimension = type == 3015 || type == 3016 || type == 3019 || type == 3020 || type == 3021;
  return dimension && (subtype == 7 || subtype == 8) && C_utdim_gt5dimgt(&set) == 3021;
}

bool my_offset_curve(const ElementPointer& e) { return C_mgqry_getgt(&e) == 15 && C_mgqry_getsgt(&e) == 2; }

constexpr int kUserWidth = 100;  // width code of a width-table width

// Inheritance switch n (0 style, 1 width, 2 user width, 3 colour, 4
// attributes).
bool my_switch(int n) { return C_styl2_gtinhert(n) != 0; }

// Takes a half-built set copy out again: the set with every member added to
// it so far (the set-wide erase; erasing its last member erases the set).
void my_remove_copy(const ElementPointer& set) {
  ElementPointer s = set;
  int dead = 1;
  C_mgqry_ptrchk(&s, &dead);
  if (dead == 0) C_meers_setutl(&s, 4);
}

void my_draw(const ElementPointer& e) {
  std::array<std::int32_t, 16> work{};
  SSR_ssr_ssr(5, 0, &e, work.data());
}

// Draws a copy, unless it is a part element (type 2003, subtype 30) drawn
// with its box whose display the parts library takes over. The no-box bit
// is the source's (the element copy does not carry status bits over).
void my_draw_copy(const ElementPointer& source, const ElementPointer& copy) {
  if (C_mgqry_getgt(&copy) == 2003 && C_mgqry_getsgt(&copy) == 30) {
    const auto status = static_cast<std::uint32_t>(qz::store::header_word(source.index + qz::store::kHwStatus));
    const bool no_box = (status & qz::store::status_mask(qz::store::kBitNoBox)) != 0;
    if (!no_box && C_parts_chgsmsho(1, 4, &copy) == 0) return;
  }
  my_draw(copy);
}

// Transforms one member of a set that moves (second pass).
void my_member(const double* from, const double* to, int set_type, int set_subtype, const ElementPointer& m) {
  const int type = C_mgqry_getgt(&m);
  if (type == 3009) {
    C_merpl_trsdta(from, to, set_type, set_subtype, &m, C_mgqry_getdleng(&m));
  } else if (!my_offset_curve(m)) {
    C_geom_telem(from, to, &m);
    int st = 0;
    C_mgrpl_fixelm(&m, &st);
  }
}

constexpr int kVerticalText = 4;  // text subtype of vertical text
constexpr int kTextBuffer = 600;  // holds the longest text of a record

// A text element as the text services break it up (C_cptxt_brktxt) and put
// it together again (C_cptxt_modtxt), under one code set.
struct TextRecord {
  int kind[2] = {0, 0};              // text kind words
  std::array<double, 6> geometry{};  // geometry reals (of a leader note: bend x, y at 2, 3, text x, y at 4, 5)
  TextParameters parameters{};       // text parameters
  int length = 0;                    // characters of the text
  std::array<char, kTextBuffer> text{};

  // Reads element e; false when the text services refuse it.
  bool read(int code, const ElementPointer& e) {
    int st = 0;
    C_cptxt_brktxt(code, &e, kind, geometry.data(), &parameters, &length, text.data(), &st);
    return st == 0;
  }
  // Writes the record back to element e; a refusal is not looked at.
  void write(int code, const ElementPointer& e) {
    int st = 0;
    C_cptxt_modtxt(code, &e, kind, geometry.data(), &parameters, length, text.data(), &st);
  }
};

// A copied vertical text becomes a horizontal one: its text is read
// (without the padding of vertical text) and written back through the text
// services, which re-pad it, and its subtype becomes 0.
void my_unvertical(const ElementPointer& copy) {
  if (TextRecord record; record.read(3, copy)) record.write(3, copy);
  std::int32_t v[QZ_HEADER_VALUES] = {};
  int words = 0;
  if (C_mgqry_retrvh(&copy, v, &words) != 0) return;
  v[1] = 0;
  C_mgrpl_replch(&copy, v);
}

std::vector<ElementPointer> my_members(const ElementPointer& set);

// The line members of a point-leader note run from their start to the
// point symbol before them (the last earlier member of subtype 2 that is no
// line): each is rebuilt from its start P to the point the symbol library
// gives for P and the symbol. A line before any symbol, or one the library
// or the line construction refuses, stays as it is.
void my_point_leader_lines(const ElementPointer& note) {
  std::array<double, 5> symbol{};
  bool have_symbol = false;
  for (const ElementPointer& member : my_members(note)) {
    const int type = C_mgqry_getgt(&member);
    if (type != 2) {
      if (C_mgqry_getsgt(&member) == 2 && C_mgqry_retrve(&member, 5, 0, symbol.data()) == 0) have_symbol = true;
      continue;
    }
    std::array<double, 5> r{};
    if (!have_symbol || C_mgqry_retrve(&member, 5, 0, r.data()) != 0) continue;
    const double a = r[0], b = r[1], c = r[2], t = r[3];
    const std::array<double, 2> start{c * a + t * b, c * b - t * a};
    std::array<double, 2> end{};
    if (C_fksy2_ptxdlt(start.data(), symbol.data(), end.data()) != 0) continue;
    std::array<double, 5> line{};
    int st = 0;
    C_geom_ptlpt(start.data(), end.data(), line.data(), &st);
    if (st == 0) C_mgrpl_replce(&member, 5, 0, line.data());
  }
}

std::vector<ElementPointer> my_members(const ElementPointer& set) {
  int type = 0, count = 0, parents = 0, attributes = 0;
  std::vector<ElementPointer> out;
  if (C_meqry_qryset(&set, &type, &count, &parents, &attributes) != 0 || count <= 0) return out;
  out.resize(static_cast<std::size_t>(count));
  if (C_meqry_getmem(&set, count, 0, out.data()) != 0) out.clear();
  return out;
}

class Transformer {
 public:
  Transformer(const Mode& mode, const double* from, const double* to, const ElementPointer& element)
      : mode_(mode), from_(from), to_(to), element_(element) {}

  int run(ElementPointer& result);

 private:
  int plain(ElementPointer& result);
  int set(ElementPointer& result);
  int set_header(const ElementPointer& result);
  int gap_note_width(std::int32_t* v, int& code, double& width, int& attribute);
  int copy_members(const ElementPointer& result);
  void remember_leader();
  void relayout(const ElementPointer& moved);
  void finish(const ElementPointer& result, int status);

  Mode mode_;
  const double* from_;
  const double* to_;
  ElementPointer element_;
  std::int32_t values_[QZ_HEADER_VALUES] = {};
  int type_ = 0;
  int subtype_ = 0;
  ElementPointer new_set_{0, 0};  // the set copy made by this call
  ElementPointer lone_{0, 0};     // a member copy whose addition failed
  bool leader_ = false;           // a line-leader note to re-lay out
  bool dimension_ = false;        // a dimension set to re-lay out
  double offset_ = 0.0;           // its text x minus bend x before the move
  ElementPointer moving_{0, 0};   // the set that was transformed
};

int Transformer::run(ElementPointer& result) {
  int length = 0;
  if (C_mgqry_retrvh(&element_, values_, &length) != 0) return kRefused;
  type_ = values_[0];
  subtype_ = values_[1];
  result = element_;
  // An offset curve follows its base curve; it is not transformed alone.
  if (type_ == 15 && subtype_ == 2) return 0;
  int status = 0;
  if (my_set_type(type_)) {
    dimension_ = my_dimension_relayout(element_, type_, subtype_);
    status = set(result);
    if (status == 0) {
      relayout(moving_);
      if (type_ == 3018 && subtype_ == 3) my_point_leader_lines(result);
    }
  } else {
    status = plain(result);
  }
  finish(result, status);
  if (status != 0) result = {element_.model, 0};
  return status;
}

int Transformer::plain(ElementPointer& result) {
  const int m = mode_.code;
  if (mode_.copy) {
    std::array<std::int32_t, QZ_HEADER_VALUES> work{};
    int st = 0;
    if (mode_.inherit)
      C_mecrt_cpyelsi(&element_, work.data(), &result, &st);
    else
      C_mecrt_cpyels(&element_, work.data(), &result, &st);
    if (st != 0) {
      result = {element_.model, 0};
      return st;
    }
  }
  if (mode_.copy && type_ == 1000 && subtype_ == kVerticalText) my_unvertical(result);
  if (m == 1 || m == 101) my_draw_copy(element_, result);
  if (mode_.copy_moves) {
    C_merpl_telems(from_, to_, &result);
    if (m == 21 || m == 121) {
      my_draw(result);
      C_meoper_trssho(1, 1, &result);
    }
    return 0;
  }
  // The element itself moves, inside the state calls of its mode.
  if (m == 0) C_meoper_trssho(1, 0, &result);
  if (m == 1 || m == 101 || m == 11 || m == 111) C_meoper_trssho(1, 1, &result);
  C_merpl_telems(from_, to_, &element_);
  if (m == 0) C_meoper_trssho(2, 0, &element_);
  if (m == 1 || m == 101) C_meoper_trssho(2, 1, &element_);
  return 0;
}

int Transformer::set(ElementPointer& result) {
  const int m = mode_.code;
  if (!mode_.copy) {
    remember_leader();
    result = element_;
    for (const ElementPointer& member : my_members(element_)) {
      my_member(from_, to_, type_, subtype_, member);
      if (m == 0 && C_mgqry_getshob(&member) == 1) C_disp_bright(4, &member);
    }
    moving_ = element_;
    return 0;
  }
  // The size check of a set copy, before anything is made.
  if (GPCOM.word(39) == 1 && GPCOM.word(40) == 1 && GPRPT.word(1) == 0) {
    int elements = 0, words = 0;
    if (C_meqry_ckcmpsiz(&element_, &elements, &words) != 0) {
      elements = kSizeUnknownElements;
      words = kSizeUnknownWords;
    }
    int full = 0;
    C_mgqry_mfulck(elements, words, &full);
    if (full != 0) return full;
  }
  remember_leader();
  int st = 0;
  ElementPointer made{element_.model, 0};
  C_mecrt_makset(type_, subtype_, values_[2], qz::vmi::NoMembers{}, &made, &st);
  if (st != 0) return st;
  new_set_ = made;
  result = made;
  if ((st = set_header(made)) != 0) return st;
  if ((st = copy_members(made)) != 0) return st;
  // Second pass over the members of the set that moves.
  const ElementPointer moving = mode_.copy_moves ? made : element_;
  for (const ElementPointer& member : my_members(moving)) my_member(from_, to_, type_, subtype_, member);
  moving_ = moving;
  if ((leader_ || dimension_) ? (m == 1 || m == 101) : (m != 31 && m != 131)) my_draw(made);
  return 0;
}

// A line-leader note keeps its text beside the bend: the horizontal offset
// d of the text position from the bend is taken before the transform. An
// offset shorter than the text's real parameter 1 on the side away from
// its justification (left of the bend for a text that starts at its
// position, right of it for one that ends there) is replaced by 1.1
// resolutions on the justified side.
void Transformer::remember_leader() {
  if (type_ != 3018 || subtype_ != 1) return;
  TextRecord record;
  if (!record.read(0, element_)) return;
  const auto& g = record.geometry;
  const TextParameters& p = record.parameters;
  double d = g[4] - g[2];
  if (std::abs(d) < static_cast<double>(p.reals[1])) {
    const double step = 1.1 * UNITS.real(8);
    if (d < 0.0 && p.ints[5] == 0) d = step;
    if (d > 0.0 && p.ints[5] == 4) d = -step;
  }
  offset_ = d;
  leader_ = true;
}

// Re-lays out the set that moved: a dimension's line range is taken again;
// a note's text goes on the level of the moved bend at the remembered
// offset scaled by the transform, the legs rebuilt by the text services
// (code set of the text's own subtype).
void Transformer::relayout(const ElementPointer& moved) {
  if (dimension_) C_utdim_ansmod(&moved);
  if (!leader_) return;
  TextRecord record;
  if (!record.read(1, moved)) return;
  auto& g = record.geometry;
  // A first axis record of scale 0 maps nothing; the text then keeps its
  // offset rather than being sent to infinity.
  const double ratio = from_[4] != 0.0 ? to_[4] / from_[4] : 1.0;
  g[4] = g[2] + offset_ * ratio;
  g[5] = g[3];
  KANJI.word(8) = KANJI.word(7);
  record.write(1, moved);
}

// Header values and attributes of a new set from its source.
int Transformer::set_header(const ElementPointer& made) {
  std::int32_t v[QZ_HEADER_VALUES] = {};
  int length = 0;
  C_mgqry_retrvh(&made, v, &length);
  const bool gap_note = type_ == 3018 && subtype_ == 4;
  v[2] = values_[2];
  int width_code = -1;  // a width-table width to set after the header
  double width = 0.0;
  int attribute = 0;
  if (!mode_.inherit) {
    v[3] = values_[3];
    v[4] = values_[4];
    v[6] = values_[6];
    v[7] = values_[7];
    if (COLR.word(4) == 0) v[5] = values_[5];
  } else {
    v[3] = (my_switch(0) || !gap_note) ? values_[3] : 0;
    v[5] = my_switch(3) ? values_[5] : MODAL.word(0);
    if (!gap_note) {
      v[4] = values_[4];
      v[6] = values_[6];
      v[7] = values_[7];
    } else if (const int st = gap_note_width(v, width_code, width, attribute); st != 0) {
      return st;
    }
  }
  C_mgrpl_replch(&made, v);
  int st = 0;
  if (width_code == kUserWidth) {
    if ((st = C_styl2_chgwdth(&made, kUserWidth, width, attribute)) != 0) return st;
  }
  if (!mode_.inherit && gap_note) {
    C_mgcrt_cpyablk(&element_, &made, &st);
    if (st != 0) return st;
  }
  if (SETAT.word(1) == 0 && (!mode_.inherit || my_switch(4))) {
    C_mecrt_cpyatr(&element_, &made, &st);
    if (st != 0) return st;
  }
  return 0;
}

// Width and line ends of an inherited copy of a leader note with its text
// in a gap: the source's width while its switch is on (switch 2 for a
// width-table width, switch 1 for a plain code; width 0 is kept), else the
// current width (a width-table width, or width and ends 0). A width-table
// width is returned in code/width/attribute for C_styl2_chgwdth.
int Transformer::gap_note_width(std::int32_t* v, int& code, double& width, int& attribute) {
  const int source = values_[4];
  v[4] = 0;
  v[6] = 0;
  v[7] = 0;
  if (source == kUserWidth && my_switch(2)) {
    int entry = 0;
    if (const int st = C_mgqry_getwdth(&element_, &code, &entry, &attribute, &width); st != 0) return st;
    v[6] = values_[6];
    v[7] = values_[7];
    return 0;
  }
  if (source == 0 || (source != kUserWidth && my_switch(1))) {
    v[4] = source;
    v[6] = values_[6];
    v[7] = values_[7];
    return 0;
  }
  if (LWLS2.word(1) == kUserWidth) {
    code = kUserWidth;
    width = LWLS2.real(16);
    attribute = LWLS2.word(2);
  }
  return 0;
}

// First pass: a copy of every member of the source, in order, in the new
// set. An offset curve is not copied: the element its work word names
// stands in for it, and one whose work word is 0 adds nothing (it does not
// repeat the member before it). A member copy that could not join the set
// is remembered for the clean-up, which the set-wide erase would miss.
int Transformer::copy_members(const ElementPointer& made) {
  int position = 0;
  for (const ElementPointer& member : my_members(element_)) {
    ElementPointer copy{member.model, 0};
    bool made_here = false;
    if (my_offset_curve(member)) {
      const int w = C_mgqry_getwork(&member);
      if (w == 0) continue;
      copy.index = w;
    } else {
      int st = 0;
      C_mgcrt_cpyelt(&member, qz::vmi::HeaderValues{}, &copy, &st);
      if (st != 0) return st;
      made_here = true;
    }
    std::array<ElementPointer, 2> list{copy, ElementPointer{made.model, 0}};
    int st = 0;
    C_merpl_addmem(&made, 1, position, list.data(), &st);
    if (st != 0) {
      if (made_here) lone_ = copy;
      return st;
    }
    ++position;
  }
  return 0;
}

void Transformer::finish(const ElementPointer& result, int status) {
  const int m = mode_.code;
  const bool keep = C_mgrpl_gthdkeep() != 0;
  if (status == 0) {
    if (m == 0 || m == 1 || m == 2 || m == 101) {
      if (!keep) C_mgers_delhide(&element_);
      if (m != 2) my_draw(element_);
    } else if (mode_.copy_moves) {
      if (!keep) C_mgers_delhide(&result);
      if (m == 21 || m == 121) my_draw_copy(element_, result);
    }
    return;
  }
  // Clean-up: a half-built set copy goes again, whatever the failure; then
  // a member copy that did not join it (unless the set's erase took it,
  // when a failed addition had left it listed).
  if (new_set_.index != 0) my_remove_copy(new_set_);
  if (lone_.index != 0) {
    int dead = 1;
    C_mgqry_ptrchk(&lone_, &dead);
    int ignored = 0;
    if (dead == 0) C_mgers_erasee(&lone_, &ignored);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_trelem(int mode, const double* from, const double* to, const ElementPointer* element,
                                       ElementPointer* result, int* status) {
  int dummy = 0;
  int& st = status != nullptr ? *status : dummy;
  bool set_keep = false;
  if (mode >= 1000 && mode <= 1999) {
    mode -= 1000;
    C_mgrpl_sthdkeep(1);
    set_keep = true;
  }
  st = kRefused;
  Mode m;
  if (element != nullptr && result != nullptr && from != nullptr && to != nullptr && my_mode(mode, m) &&
      element->model == MD.active() && C_mltmi_micrnt(MD.active()) == 0) {
    int live = 0;
    C_mgqry_ptrchk(element, &live);
    ElementPointer owner{0, 0};
    int member = 0;
    if (live == 0) C_meqry_cmpchk(element, &owner, &member);
    if (live == 0 && member == 0) {
      const ElementPointer source = *element;
      Transformer t(m, from, to, source);
      st = t.run(*result);
    }
  }
  if (set_keep) C_mgrpl_sthdkeep(0);
}
