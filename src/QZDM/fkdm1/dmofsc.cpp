// The out-of-scale mark: one picked dimension marked and unmarked by
// confirm, every dimension of the temporary list marked at once, and new
// decimal places for every dimension of the temporary list. A mark makes the
// stored value negative (through the text change) and frames the text by
// the two mark texts of the system parameters.
//
// Workload: one wait per prompt; one text rewrite per marked dimension, one
// walk of the temporary list per group run.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzvmi1.h"

namespace {

namespace dta = qz::dm::dta;

constexpr int kModelFull = 100;
constexpr int kSingleByteKind = 3;  // text subtype of the single-byte dimension text
constexpr std::size_t kLeadMarkByte = 300;   // QZPF3: leading mark text
constexpr std::size_t kLeadMarkMax = 10;
constexpr std::size_t kTrailMarkByte = 313;  // QZPF3: trailing mark text
constexpr std::size_t kTrailMarkMax = 16;

// A zero-terminated mark text of the system parameters, at most `max` bytes.
std::string mark_text(std::size_t byte, std::size_t max) {
  const auto raw = QZPF3.bytes(byte, max);
  std::string s;
  for (unsigned char c : raw) {
    if (c == 0) break;
    s += static_cast<char>(c);
  }
  return s;
}

// The two marks, in single-byte form or widened to two-byte cells.
struct Marks {
  std::string lead, trail;
};
Marks marks(bool two_byte) {
  Marks m{mark_text(kLeadMarkByte, kLeadMarkMax), mark_text(kTrailMarkByte, kTrailMarkMax)};
  if (!two_byte) return m;
  for (std::string* s : {&m.lead, &m.trail}) {
    std::string wide(s->size() * 2, '\0');
    std::memcpy(wide.data(), s->data(), s->size());
    int length = static_cast<int>(s->size());
    C_func1_kjchng(2, wide.data(), &length);
    wide.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(wide.size()))));
    *s = wide;
  }
  return m;
}

// The string of the dimension's text member and its kind (text subtype).
struct DimText {
  ElementPointer element{0, 0};
  std::string text;
  int kind = 0;
  bool present = false;
  std::size_t limit() const { return kind == kSingleByteKind ? 256u : 512u; }
};
DimText read_text() {
  DimText t;
  t.element = qz::dm::slot(qz::dm::kSlotText);
  if (t.element.index == 0) return t;
  char buf[520] = {};
  int kind[2] = {0, 0}, length = 0, status = 1;
  C_cptxt_brktxt(3, &t.element, kind, nullptr, nullptr, &length, buf, &status);
  if (status != 0) return t;
  t.kind = kind[1];
  t.text.assign(buf, static_cast<std::size_t>(std::clamp(length, 0, 512)));
  t.present = true;
  return t;
}

// Writes `s` as the text's string, its image erased and drawn again. The
// status of the write (0 done; no text: 3).
int write_text(const DimText& t, std::string s) {
  if (!t.present) return 3;
  C_fkdm2_dmssr1(&t.element);
  int status = 1;
  C_cptxt_modtxt(3, &t.element, nullptr, nullptr, nullptr, static_cast<int>(s.size()), s.data(), &status);
  C_fkdm2_dmssr0(&t.element);
  return status;
}

// The framed form of a text: the leading mark, the string without its value
// markers, the trailing mark; without the marks when they would push the
// text past its limit.
std::string framed(const DimText& t, const Marks& m) {
  std::string s = t.text;
  int length = static_cast<int>(s.size());
  if (length > 0) C_tool1_delff(4, t.kind, &length, s.data());
  s.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(s.size()))));
  if (m.lead.size() + s.size() + m.trail.size() > t.limit()) return s;
  return m.lead + s + m.trail;
}

// The stored measured value (special double 0).
double measured_value(const ElementPointer& dim) {
  double v = 0.0;
  C_fkdm1_dminfo(4, &dim, &v);
  return v;
}

bool is_dimension(int type) { return type == 3015 || type == 3016; }

// Walks the temporary list: `visit(e, type, subtype)` for each shown element
// (third value of its header summary non-zero) until it answers false.
template <typename Visit>
void walk_shown(Visit visit) {
  bool going = true;
  qz::dm::for_each_listed([&](const qz::dm::ListedElement& l) {
    if (going && l.shown != 0) going = visit(l.e, l.type, l.subtype);
  });
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmofsc(const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  if (dim == nullptr) return;
  const DimText start = read_text();
  const Marks m = marks(start.kind != kSingleByteKind);
  int state = 1;
  for (;;) {
    DLM_msg_pcmsg(state == 1 ? 69 : 70);
    C_fkdm1_dmatn(9, &ev);
    if (ev != qz::dm::kConfirm) return;
    const double before = measured_value(*dim);
    int status = 0;
    C_fkdm1_chgtxt(state + 3, dim, static_cast<int>(start.text.size()), static_cast<int>(start.text.size()), &status);
    if (status != 0) continue;
    const int next = state == 1 ? 2 : 1;
    if (write_text(start, next == 2 ? framed(start, m) : start.text) != 0) {
      // The text could not be written: the value goes back as it was read,
      // so that the mark and the text never disagree, and the state stays.
      qz::dm::put_measured_value(*dim, before);
      continue;
    }
    state = next;
  }
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmofsc_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(69);
  C_fkdm1_dmatn(8, &ev);
  if (ev != qz::dm::kConfirm) return;
  const Marks single = marks(false), wide = marks(true);
  int done = 0;
  walk_shown([&](const ElementPointer& e, int type, int) {
    if (C_pdu_pdelm(&e, 1, 1, 1) != 0) return true;
    if (!is_dimension(type) || C_utdim_ckoutscl(&e) != 0) return true;
    C_fkdm2_dmprim(&e);
    const DimText t = read_text();
    const double before = measured_value(e);
    int status = 0;
    C_fkdm1_chgtxt(4, &e, static_cast<int>(t.text.size()), static_cast<int>(t.text.size()), &status);
    if (status != 0) return true;
    if (write_text(t, framed(t, t.kind == kSingleByteKind ? single : wide)) != 0) {
      // The framed text could not be written: the value goes back exactly
      // as it was read (a zero stays zero), so that a dimension never
      // counts as marked while its text shows no marks.
      qz::dm::put_measured_value(e, before);
      return true;
    }
    ++done;
    return true;
  });
  if (done == 0) DLM_msg_pcmsg(99);
  ev = 0;
}

namespace {

bool accepted_length_code(int d) { return (d >= 102 && d <= 10100) || (d >= -10000 && d <= 8); }

// One walk of the temporary list with decimals code d, counting into
// `done`; false when the model filled up on the way.
bool change_decimals(std::int32_t d, std::int32_t d2, int& done) {
  bool complete = true;
  walk_shown([&](const ElementPointer& e, int type, int subtype) {
    if (!is_dimension(type)) return true;
    const bool takes = subtype == 7 ? (d >= -3 && d <= 3) : accepted_length_code(d);
    if (!takes) return true;
    C_fkdm2_dmprim(&e);
    int status = 0;
    C_fkdm1_chgtxt(3, &e, d, d2, &status);
    if (status == 0) ++done;
    complete = status != kModelFull;
    return complete;
  });
  return complete;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmdcpl_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  DLM_msg_clrlin(10);
  std::int32_t d = DMDTA.word(dta::kLengthDecimals);
  const std::int32_t d2 = DMDTA.word(dta::kSecondaryDecimals);
  // One count for the whole command: a walk that changes nothing after an
  // earlier one did shows no message 99.
  int done = 0;
  for (;;) {
    DLM_msg_pcmsgi(224, 1, &d);
    C_fkdm1_dmatn(12, &ev);
    DLM_msg_clrlin(3);
    if (ev == qz::dm::kKeyIn) {
      std::int32_t keyed[2] = {0, 0};
      int count = 0;
      DLM_attn_keyint(2, &count, keyed);
      if (count < 1 || !accepted_length_code(keyed[0])) {
        DLM_msg_pcmsg(79);
        continue;
      }
      d = keyed[0];
    } else if (ev == 5 || ev == 6) {
      return;
    }
    if (!change_decimals(d, d2, done)) continue;
    if (done == 0) DLM_msg_pcmsg(99);
    ev = 0;
  }
}
