// The additional text of dimensions: the text in front of the value (the
// prefix) and behind it (the suffix) copied from another dimension onto the
// dimension in hand, or the line prefix switched on and off, with undo by
// confirm; in the change mode of the edit further dimensions receive the
// same additional text one after the other. The group form does the same
// for every dimension of the temporary list.
//
// A dimension text is single-byte (text subtype 3) or two-byte cells (any
// other subtype); a two-byte text that holds only single-byte characters is
// read as single-byte. The value stands between two markers: the byte 255,
// or the cell (0, 255).
//
// Workload: one wait per user action; a few text reads and one text write
// per copy (texts of at most 512 bytes), one walk of the temporary list per
// group action.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/group_menu.h"
#include "QZDM/internal/waits.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qznls.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kChangeMode = 2;  // the edit menu's change mode
constexpr int kSingleByte = 3;  // text subtype of the single-byte dimension text
constexpr int kStoreFailed = 100;
constexpr int kTooLongMessage = 235;

// Copy results.
constexpr int kCopied = 0;
constexpr int kTooLong = 1;
constexpr int kNothingToCopy = 2;
constexpr int kNotEditable = 3;
constexpr int kMixedLanguages = 4;

constexpr std::size_t kMaxText = 512;
// Room of a text buffer: a widened text of the longest single-byte length
// and the additional text put around it before the length check.
constexpr std::size_t kRoom = 3 * kMaxText;
constexpr std::array<char, 2> kLinePrefix1 = {0x14, 0x13};
constexpr std::array<char, 4> kLinePrefix2 = {0x00, 0x14, 0x00, 0x13};

std::size_t limit(bool two_byte) { return two_byte ? kMaxText : 256; }

// ---- text helpers ----

// op 1 moves the first `length` bytes n bytes to the right and adds n to
// the length; op 2 removes the first n bytes. A move that would not fit the
// buffer changes nothing.
void C_sift_char(int op, int& length, std::span<char> text, int n) {
  if (n <= 0 || length < 0) return;
  if (op == 1) {
    if (static_cast<std::size_t>(length + n) > text.size()) return;
    std::memmove(text.data() + n, text.data(), static_cast<std::size_t>(length));
    length += n;
  } else if (op == 2) {
    n = std::min(n, length);
    std::memmove(text.data(), text.data() + n, static_cast<std::size_t>(length - n));
    length -= n;
  }
}

// The positions of the two value markers (the first byte of a marker cell
// in a two-byte text); -1 where there is none.
std::array<int, 2> markers(bool two_byte, int length, const char* text) {
  std::array<int, 2> at = {-1, -1};
  std::size_t found = 0;
  const int unit = two_byte ? 2 : 1;
  for (int i = 0; i + unit <= length && found < 2; i += unit) {
    const auto c = static_cast<unsigned char>(text[i + unit - 1]);
    if (c == qz::dm::kValueMarker && (!two_byte || text[i] == 0)) at[found++] = i;
  }
  return at;
}

// True when the part holds a character other than the blank: 0x20 in a
// single-byte text; in a two-byte text the blank cell (0, 0x20) and the
// two-byte blank of the text's code set.
bool present(bool two_byte, int length, const char* part, int subtype) {
  if (!two_byte) {
    return std::any_of(part, part + length, [](char c) { return c != ' '; });
  }
  static constexpr unsigned char kShiftJisBlank[2] = {0x81, 0x40};
  const unsigned char* blank = NLS_code_object(subtype, kShiftJisBlank);
  for (int i = 0; i + 1 < length; i += 2) {
    const auto a = static_cast<unsigned char>(part[i]), b = static_cast<unsigned char>(part[i + 1]);
    const bool cell_blank = a == 0 && b == ' ';
    const bool wide_blank = blank != nullptr && a == blank[0] && b == blank[1];
    if (!cell_blank && !wide_blank) return true;
  }
  return false;
}

// Splits a text at its value markers: the prefix (everything before the
// first marker), the suffix (everything after the second); found := 1 for
// a present prefix plus 2 for a present suffix. A text without its two
// markers is all value: no prefix, no suffix. Each part has room for
// `length` bytes.
void C_chk_sub_char(bool two_byte, int length, const char* text, int& prefix_length, char* prefix,
                    int& suffix_length, char* suffix, int subtype, int& found) {
  const std::array<int, 2> at = markers(two_byte, length, text);
  prefix_length = suffix_length = found = 0;
  if (at[1] < 0) return;
  const int after = at[1] + (two_byte ? 2 : 1);
  prefix_length = at[0];
  suffix_length = length - after;
  std::memcpy(prefix, text, static_cast<std::size_t>(prefix_length));
  std::memcpy(suffix, text + after, static_cast<std::size_t>(suffix_length));
  if (present(two_byte, prefix_length, prefix, subtype)) found += 1;
  if (present(two_byte, suffix_length, suffix, subtype)) found += 2;
}

// Puts the prefix in front of the text and the suffix behind it; the
// caller has checked that the result fits the buffer.
void C_set_sub_char(int& length, std::span<char> text, int prefix_length, const char* prefix, int suffix_length,
                    const char* suffix) {
  C_sift_char(1, length, text, prefix_length);
  std::memcpy(text.data(), prefix, static_cast<std::size_t>(prefix_length));
  if (static_cast<std::size_t>(length + suffix_length) > text.size()) return;
  std::memcpy(text.data() + length, suffix, static_cast<std::size_t>(suffix_length));
  length += suffix_length;
}

// The string of a text element with its subtype and conversion flag.
struct Text {
  std::array<char, kRoom> s{};
  int length = 0;
  int subtype = 0;  // as stored
  int flag = 0;     // the conversion flag: subtype x 256 + language
  bool two_byte = false;

  // Reads the text; with `narrow` a two-byte text of single-byte characters
  // only is narrowed and read as single-byte. False when it cannot be read.
  bool read(const ElementPointer& e, bool narrow) {
    int kind[2] = {0, 0};
    if (NLS_code_aspbrktx(3, &e, kind, nullptr, nullptr, &length, s.data(), &flag) != 0) return false;
    length = std::clamp(length, 0, static_cast<int>(kMaxText));
    subtype = kind[1];
    two_byte = subtype != kSingleByte;
    if (two_byte && narrow && only_cells()) {
      C_func1_kjchng(1, s.data(), &length);
      two_byte = false;
    }
    return true;
  }
  bool only_cells() const {
    if (length % 2 != 0) return false;
    for (int i = 0; i < length; i += 2) {
      if (s[static_cast<std::size_t>(i)] != 0) return false;
    }
    return true;
  }
  int language() const { return flag % 256; }
  void widen() {
    C_func1_kjchng(0, s.data(), &length);
    two_byte = true;
  }
};

// Writes a text's subtype and string, its image taken off the screen
// first. A refused write puts the previous subtype back, draws the text
// again and answers 100.
int write_text(const ElementPointer& e, int subtype, int flag, const char* s, int length) {
  std::array<std::int32_t, QZ_HEADER_VALUES> h{};
  int n = 0;
  if (C_mgqry_retrvh(&e, h.data(), &n) != 0) return kStoreFailed;
  const std::int32_t previous = h[1];
  C_fkdm2_dmssr1(&e);
  h[1] = subtype;
  C_mgrpl_replch(&e, h.data());
  std::array<char, kRoom> copy{};
  std::memcpy(copy.data(), s, static_cast<std::size_t>(length));
  if (NLS_code_aspmodtx(3, &e, nullptr, nullptr, nullptr, length, copy.data(), flag) == 0) return 0;
  h[1] = previous;
  C_mgrpl_replch(&e, h.data());
  C_fkdm2_dmssr0(&e);
  return kStoreFailed;
}

// Switches the line prefix of a text: taken off when the text begins with
// it, else put in front. 0, 235 when the text is too long for it, 100 when
// the write was refused; other failures 9.
int switch_line_prefix(const ElementPointer& e) {
  Text t;
  if (!t.read(e, true)) return 9;
  const bool two = t.two_byte;
  const auto* lp = two ? kLinePrefix2.data() : kLinePrefix1.data();
  const int n = two ? 4 : 2;
  const bool has = two ? t.length >= 5 && std::memcmp(t.s.data(), lp, 4) == 0
                       : t.length > 2 && std::memcmp(t.s.data(), lp, 2) == 0;
  if (has) {
    C_sift_char(2, t.length, t.s, n);
  } else {
    if (static_cast<std::size_t>(t.length + n) > limit(two)) return kTooLongMessage;
    C_sift_char(1, t.length, t.s, n);
    std::memcpy(t.s.data(), lp, static_cast<std::size_t>(n));
  }
  if (write_text(e, two ? t.subtype : kSingleByte, t.flag, t.s.data(), t.length) != 0) return kStoreFailed;
  C_fkdm2_dmssr0(&e);
  return 0;
}

// ---- the dimension in hand ----

struct Dim {
  ElementPointer set{0, 0};
  ElementPointer text{0, 0};
  int type = 0, subtype = 0, code = 0;
  double half = 0.0;  // half note height of its text

  // Loads the members of the dimension into the slots.
  void load(const ElementPointer& s) {
    set = s;
    C_fkdm2_dmprim(&set);
    text = qz::dm::slot(qz::dm::kSlotText);
    type = C_mgqry_getgt(&set);
    subtype = C_mgqry_getsgt(&set);
    code = C_utdim_gt5dimgt(&set);
    half = 0.0;
    if (text.index != 0) C_fkdm2_dmtlen(&text, &half);
  }
  bool out_of_scale() const { return C_utdim_ckoutscl(&set) != 0; }
  // Out of scale and protected: its text may only get the line prefix.
  bool locked() const { return out_of_scale() && C_pdu_pdelm(&set, 1, 1, 1) != 0; }
  bool line_prefix_offered() const {
    switch (subtype) {
      case 9: case 10: case 13: case 21: case 22: case 12: return false;
      default: break;
    }
    return !(code == 3021 && (subtype == 25 || subtype == 26 || subtype == 7 || subtype == 8));
  }
  // The dimension follows its changed text: the text clearance again, or a
  // shift by the change of the half note height; then it is shown and
  // highlighted.
  // Angles are the dimensions recorded as 3021 with subtype 7 or 8; other
  // dimensions of that code (radius, linear) are shifted like any 3015.
  bool angle() const { return code == 3021 && (subtype == 7 || subtype == 8); }
  void follow() {
    C_meers_setutl(&set, 7);
    if (type == 3016 || angle() || (type != 3015 && subtype == 12)) {
      int status = 0;
      C_fkdm2_isoans(&set, &status);
    } else {
      double now = 0.0;
      C_fkdm2_dmtlen(&text, &now);
      double delta = now - half;
      C_fkdm1_dmdlta(&set, &delta);
      half = now;
    }
    C_meers_setutl(&set, 16);
    C_meers_setutl(&set, 3);
  }
};

bool is_dimension(int type) { return type == 3015 || type == 3016; }

// The text member of a dimension; the slots are loaded again with `keep`.
ElementPointer text_of(const ElementPointer& dim, const ElementPointer& keep) {
  C_fkdm2_dmprim(&dim);
  const ElementPointer t = qz::dm::slot(qz::dm::kSlotText);
  C_fkdm2_dmprim(&keep);
  return t;
}

// The pick just read: element, type and subtype.
struct Picked {
  ElementPointer e{0, 0};
  int type = 0, subtype = 0;
};
Picked read_picked() {
  Picked p;
  ElementPointer second{0, 0};
  std::int32_t kind[2] = {0, 0}, fourth = 0;
  double at[2] = {0.0, 0.0};
  DLM_attn_select(&p.e, kind, &second, &fourth, at);
  p.type = kind[0];
  p.subtype = kind[1];
  return p;
}

// After a refused store: only a menu selection or the end is taken.
void full_wait(int& ev) {
  DLM_msg_clrlin(10);
  DLM_attn_attn(qz::dm::kFullMask, &ev);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_dmgett(const ElementPointer* text, const ElementPointer* source) {
  if (text == nullptr || source == nullptr || C_parts_modelm(text) == 0) return kNotEditable;
  Text t, s;
  if (!t.read(*text, true) || !s.read(*source, true)) return kNotEditable;
  if (t.two_byte && s.two_byte && t.language() != s.language()) return kMixedLanguages;
  const bool source_two_byte = s.two_byte;
  std::array<char, kRoom> sp{}, ss{};
  int spl = 0, ssl = 0, found = 0;
  C_chk_sub_char(s.two_byte, s.length, s.s.data(), spl, sp.data(), ssl, ss.data(), s.subtype, found);
  if (found == 0) return kNothingToCopy;
  // The code set of the result: the two-byte side's.
  const bool text_was_two_byte = t.two_byte;
  if (t.two_byte != s.two_byte) {
    if (!t.two_byte) {
      t.widen();
    } else {
      C_func1_kjchng(0, sp.data(), &spl);
      C_func1_kjchng(0, ss.data(), &ssl);
    }
  }
  std::array<char, kRoom> tp{}, ts{};
  int tpl = 0, tsl = 0, own = 0;
  C_chk_sub_char(t.two_byte, t.length, t.s.data(), tpl, tp.data(), tsl, ts.data(), t.subtype, own);
  const int value_length = t.length - tpl - tsl;
  std::array<char, kRoom> out{};
  std::memcpy(out.data(), t.s.data() + tpl, static_cast<std::size_t>(value_length));
  const char* prefix = found == 2 ? tp.data() : sp.data();
  const int prefix_length = found == 2 ? tpl : spl;
  const char* suffix = found == 1 ? ts.data() : ss.data();
  const int suffix_length = found == 1 ? tsl : ssl;
  if (static_cast<std::size_t>(prefix_length + value_length + suffix_length) > limit(t.two_byte)) return kTooLong;
  int length = value_length;
  C_set_sub_char(length, out, prefix_length, prefix, suffix_length, suffix);
  int subtype = kSingleByte, flag = t.flag;
  if (t.two_byte) {
    const bool from_source = !text_was_two_byte && source_two_byte;
    subtype = NLS_code_aspcpsgt(11, from_source ? s.subtype : t.subtype);
    if (from_source) flag = s.flag;
  }
  return write_text(*text, subtype, flag, out.data(), length) == 0 ? kCopied : kStoreFailed;
}

namespace {

// The command on one dimension (and, in the change mode, on the further
// dimensions picked).
class AdditionalText {
 public:
  AdditionalText(int mode, const ElementPointer& dim, int& ev) : mode_(mode), ev_(ev) { d_.load(dim); }
  void run();

 private:
  enum class Next { prompt, end };
  Next on_event();
  Next on_pick();
  Next on_confirm();
  Next new_source();
  // Copies the source's additional text onto the dimension in hand (state
  // 2 on success).
  Next copy();

  int mode_;
  int& ev_;
  Dim d_;
  int state_ = 1;
  bool locked_ = false;
  ElementPointer source_{0, 0};  // the source dimension's text
  Text saved_;                   // the text before the last copy
};

void AdditionalText::run() {
  DLM_msg_clrlin(3);
  locked_ = d_.locked();
  if (locked_) DLM_msg_pcmsg(243);
  for (;;) {
    int mask = 1;
    if (state_ == 1) {
      if (d_.type == 3015 && d_.line_prefix_offered()) {
        DLM_msg_pcmsg(locked_ ? 233 : 228);
        mask = locked_ ? 8 : 9;
      } else if (locked_) {
        DLM_msg_pcmsg(238);
        DLM_msg_pcmsg(239);
        C_fkdm1_dmatn(0, &ev_);
        return;
      } else {
        DLM_msg_pcmsg(229);
      }
    } else if (state_ == 2) {
      DLM_msg_pcmsg(mode_ == kChangeMode ? 230 : 231);
      mask = mode_ == kChangeMode ? 9 : 8;
    } else {
      DLM_msg_pcmsg(237);
    }
    C_fkdm1_dmatn(static_cast<short>(mask), &ev_);
    if (on_event() == Next::end) break;
  }
  if (ev_ == qz::dm::kMenuPending || ev_ == qz::dm::kEnd) C_fkdm2_dmprim(&d_.set);
}

AdditionalText::Next AdditionalText::on_event() {
  switch (ev_) {
    case qz::dm::kPick:
      return on_pick();
    case qz::dm::kConfirm:
      return on_confirm();
    case qz::dm::kMenuPending: {
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (mode_ == kChangeMode && state_ != 1 && column == 2 && item == 10) return new_source();
      return Next::end;
    }
    case qz::dm::kEnd:
      return Next::end;
    default:
      return Next::prompt;
  }
}

AdditionalText::Next AdditionalText::on_pick() {
  const Picked p = read_picked();
  if (state_ == 1) {
    if (is_dimension(p.type)) {
      if (C_utdim_ckoutscl(&p.e) != 0) {
        DLM_msg_pcmsg(234);
        return Next::prompt;
      }
      source_ = text_of(p.e, d_.set);
      return copy();
    }
    if (p.type == 3019 || p.type == 3020 || p.type == 3021) return Next::prompt;
    return mode_ == kChangeMode ? Next::prompt : Next::end;
  }
  // A further dimension in the change mode.
  if (!is_dimension(p.type) || C_parts_modelm(&p.e) == 0) return Next::prompt;
  d_.load(p.e);
  return copy();
}

AdditionalText::Next AdditionalText::copy() {
  saved_ = Text{};
  if (d_.text.index == 0 || !saved_.read(d_.text, false)) return Next::prompt;
  switch (C_fkdm2_dmgett(&d_.text, &source_)) {
    case kCopied:
      d_.follow();
      state_ = 2;
      return Next::prompt;
    case kTooLong: DLM_msg_pcmsg(kTooLongMessage); return Next::prompt;
    case kNothingToCopy: DLM_msg_pcmsg(236); return Next::prompt;
    case kMixedLanguages: DLM_msg_pcmsg(241); return Next::prompt;
    case kStoreFailed: full_wait(ev_); return Next::end;
    default: return Next::prompt;
  }
}

AdditionalText::Next AdditionalText::on_confirm() {
  if (state_ == 1) {
    const int r = switch_line_prefix(d_.text);
    if (r == kTooLongMessage) DLM_msg_pcmsg(kTooLongMessage);
    if (r == kStoreFailed) {
      full_wait(ev_);
      return Next::end;
    }
    return Next::prompt;
  }
  // Undo of the last copy.
  if (write_text(d_.text, saved_.subtype, saved_.flag, saved_.s.data(), saved_.length) != 0) {
    full_wait(ev_);
    return Next::end;
  }
  d_.follow();
  state_ = mode_ == kChangeMode ? 3 : 1;
  return Next::prompt;
}

AdditionalText::Next AdditionalText::new_source() {
  DLM_msg_pcmsg(229);
  C_meers_setutl(&d_.set, 8);
  for (;;) {
    C_fkdm1_dmatn(1, &ev_);
    if (ev_ != qz::dm::kPick) return Next::end;
    const Picked p = read_picked();
    if (!is_dimension(p.type)) continue;
    if (C_utdim_ckoutscl(&p.e) != 0) {
      DLM_msg_pcmsg(234);
      continue;
    }
    source_ = text_of(p.e, d_.set);
    state_ = 3;
    return Next::prompt;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmchge(int mode, const ElementPointer* dim, int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  // A dimension that may not be changed: nothing runs, and the caller
  // goes back to its own wait.
  if (dim == nullptr || C_parts_modelm(dim) == 0) {
    ev = 0;
    return;
  }
  AdditionalText(mode, *dim, ev).run();
}

namespace {

// The line prefix switched on every listed dimension that offers it; false
// when a write was refused (the full-model wait then ran).
bool switch_listed(int& ev) {
  int changed = 0;
  bool failed = false;
  qz::dm::for_each_listed([&](const qz::dm::ListedElement& l) {
    if (failed || l.type != 3015 || l.shown == 0) return;
    Dim d;
    d.load(l.e);
    if (!d.line_prefix_offered() || d.text.index == 0) return;
    const int r = switch_line_prefix(d.text);
    if (r == 0) ++changed;
    failed = r == kStoreFailed;
  });
  if (failed) {
    full_wait(ev);
    return false;
  }
  if (changed == 0) DLM_msg_pcmsg(99);
  return true;
}

// The source's additional text copied onto every listed dimension; false
// when a write was refused (the full-model wait then ran).
bool copy_listed(const ElementPointer& source_set, int& ev) {
  C_fkdm2_dmprim(&source_set);
  const ElementPointer source = qz::dm::slot(qz::dm::kSlotText);
  int changed = 0;
  bool stop = false, failed = false;
  qz::dm::for_each_listed([&](const qz::dm::ListedElement& l) {
    if (stop || !is_dimension(l.type) || l.shown == 0) return;
    Dim d;
    d.load(l.e);
    if (d.locked() || d.text.index == 0) return;
    switch (C_fkdm2_dmgett(&d.text, &source)) {
      case kCopied:
        d.follow();
        ++changed;
        break;
      case kNothingToCopy:
        DLM_msg_pcmsg(236);
        stop = true;
        break;
      case kStoreFailed:
        stop = failed = true;
        break;
      default:
        break;
    }
  });
  if (failed) {
    full_wait(ev);
    return false;
  }
  if (!stop && changed == 0) DLM_msg_pcmsg(kTooLongMessage);
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmchge_g(int* event) {
  int scratch = 0;
  int& ev = event != nullptr ? *event : scratch;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(228);
  for (;;) {
    C_fkdm1_dmatn(9, &ev);
    DLM_msg_clrlin(3);
    if (ev == qz::dm::kConfirm) {
      if (!switch_listed(ev)) return;
    } else if (ev == qz::dm::kPick) {
      const Picked p = read_picked();
      if (!is_dimension(p.type)) continue;
      if (C_utdim_ckoutscl(&p.e) != 0) {
        DLM_msg_pcmsg(234);
        continue;
      }
      if (!copy_listed(p.e, ev)) return;
    } else {
      return;
    }
  }
}
