// The fits command's process-wide values, the look-ups of the limits-and-
// fits table, the tolerance records and the rewrite of a dimension text's
// suffix (see tolerance_text.h).
#include "QZDM/internal/tolerance_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/fit_table.h"
#include "qz_tolerance.h"
#include "qzdm.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qznls.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"

namespace qz::dm::fits {

CommandState& state() {
  static CommandState s;
  return s;
}

int item_menu(int item, bool with_chamfer) {
  switch (item) {
    case 1: return 59;
    case 2: return 61;
    case 3: return 62;
    case 4: return 63;
    case 5: return 64;
    case 6: return 65;
    case 8: return 67;
    case 9: return with_chamfer ? 40 : 70;
    case 10: return 68;
    default: return 70;
  }
}

namespace {
const SubTable* sub_table(int sub) {
  return sub == 0 || sub == 1 ? &table().sub[static_cast<std::size_t>(sub)] : nullptr;
}
int bound_count(int sub) {
  return sub_table(sub) == nullptr ? 0 : std::clamp(table().dim_cnt[static_cast<std::size_t>(sub)], 0, kSizes);
}
int last_class(int sub) {
  return sub_table(sub) == nullptr ? -1 : std::clamp(table().tol_cnt[static_cast<std::size_t>(sub)], -1, kClasses - 1);
}
}  // namespace

double bound_value(int sub, int k) {
  const SubTable* s = sub_table(sub);
  if (s == nullptr || k < 0 || k >= kSizes) return 0.0;
  const auto& b = s->bounds[static_cast<std::size_t>(k)];
  std::array<char, kBoundBytes> copy = b;
  copy.back() = 0;
  return std::atof(copy.data());
}

double largest_bound(int sub) {
  const int n = bound_count(sub);
  if (n == 0) return -1.0e300;
  double m = bound_value(sub, 0);
  for (int k = 1; k < n; ++k) m = std::max(m, bound_value(sub, k));
  return m;
}

bool above_bound(double v, double bound) { return v - bound > qz::geom::resolution(); }

int size_index(int sub, double v) {
  const int n = bound_count(sub);
  for (int k = 0; k < n; ++k) {
    if (!above_bound(v, bound_value(sub, k))) return k;
  }
  return -1;
}

bool beyond_table(int sub, double v) { return above_bound(v, largest_bound(sub)); }

std::string_view class_name(int sub, int cls) {
  const SubTable* s = sub_table(sub);
  if (s == nullptr || cls < 0 || cls > last_class(sub)) return {};
  const auto& n = s->names[static_cast<std::size_t>(cls)];
  return {n.data(), strnlen(n.data(), n.size())};
}

int find_class(int sub, std::string_view name) {
  for (int c = 0; c <= last_class(sub); ++c) {
    if (class_name(sub, c) == name) return c;
  }
  return -1;
}

int sub_of(std::string_view text) {
  if (text.empty()) return -1;
  if (text[0] >= 'A' && text[0] <= 'Z') return 0;
  if (text[0] >= 'a' && text[0] <= 'z') return 1;
  return -1;
}

std::string without_at(std::string_view text) {
  std::string s(text);
  s.erase(std::remove(s.begin(), s.end(), '@'), s.end());
  return s;
}

ElementPointer picked_element() {
  ElementPointer e{}, second{};
  int typepair[2] = {0, 0}, pick_class = 0;
  double point[2] = {0.0, 0.0};
  C_fkdm2_seldet(&e, typepair, &second, &pick_class, point);
  return e;
}

int refused_pick(const ElementPointer& picked, int sub) {
  const int type = C_mgqry_getgt(&picked);
  if (type != 3015 && type != 3016) return 0;
  double v = 0.0;
  C_meqry_getsdt(&picked, 1, 0, &v);
  const int sgt = C_mgqry_getsgt(&picked);
  if ((sub == 0 || sub == 1) && beyond_table(sub, v)) return 297;
  if (v < 0.0) return 234;
  if (sgt == 7) return 275;
  if (sgt == 11 || sgt == 27) return 294;
  return 0;
}

}  // namespace qz::dm::fits

namespace qz::dm {

namespace {

constexpr int kModelFull = 100;
constexpr std::size_t kTextLimit = 512;  // longest dimension text written
// The plus-minus sign as the library keeps it: the Shift-JIS pair.
constexpr std::array<unsigned char, 2> kPlusMinus = {0x81, 0x7D};

void put_field(ToleranceRecord& r, std::size_t at, std::string_view v) {
  std::copy_n(v.begin(), std::min(v.size(), kRecordField - 1), r.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string_view record_field(const char* record, std::size_t at) {
  if (record == nullptr) return {};
  return {record + at, strnlen(record + at, kRecordField - 1)};
}

// Strips the text back to its closing value marker: the bytes after the
// last 0xFF that is no second half of a double-byte character. A text
// without such a marker is kept whole, so that nothing of it is lost.
void strip(std::string& s) {
  std::size_t n = s.size();
  while (n > 0) {
    const auto c = static_cast<unsigned char>(s[n - 1]);
    if (c == kValueMarker) {
      if (n >= 2 && NLS_code_sjischk(static_cast<unsigned char>(s[n - 2])) != 0) {
        n -= 2;
        continue;
      }
      s.resize(n);
      return;
    }
    --n;
  }
}

// KANJI words 7 and 8 put back on every return.
struct KanjiGuard {
  std::int32_t w7 = KANJI.word(7), w8 = KANJI.word(8);
  KanjiGuard() = default;
  KanjiGuard(const KanjiGuard&) = delete;
  KanjiGuard& operator=(const KanjiGuard&) = delete;
  ~KanjiGuard() {
    KANJI.word(7) = w7;
    KANJI.word(8) = w8;
  }
};

int rewrite_text(const ElementPointer& text, std::string& s) {
  if (s.size() > kTextLimit) return kModelFull;
  int status = 1;
  C_cptxt_modtxt(4, &text, nullptr, nullptr, nullptr, static_cast<int>(s.size()), s.data(), &status);
  return status;
}

}  // namespace

ToleranceRecord make_record(std::string_view upper, std::string_view lower) {
  ToleranceRecord r{};
  put_field(r, 0, upper);
  put_field(r, kRecordField, lower);
  return r;
}
std::string_view record_upper(const char* record) { return record_field(record, 0); }
std::string_view record_lower(const char* record) { return record_field(record, kRecordField); }

int read_tolerance(ToleranceRecord& record) {
  std::array<char, kTextLimit + 1> buf{};
  int length = 0;
  DLM_attn_keytext(static_cast<int>(kTextLimit), &length, buf.data());
  if (length < 0) return -1;
  const std::string_view t(buf.data(), static_cast<std::size_t>(std::min(length, static_cast<int>(kTextLimit))));
  std::size_t comma = std::string_view::npos;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    const bool second_comma = c == ',' && comma != std::string_view::npos;
    if (NLS_code_sjischk(c) != 0 || second_comma) {
      DLM_msg_pcmsg(79);
      return 0;
    }
    if (c == ',') comma = i;
  }
  if (comma == std::string_view::npos) {
    record = make_record(t, {});
    return 1;
  }
  record = make_record(t.substr(0, comma), t.substr(comma + 1));
  return 2;
}

namespace {

// Pieces of a suffix: a control byte (0x00 c in the two-byte form) and a
// text (turned into the two-byte form with C_func1_kjchng when two_byte).
void append_control(std::string& out, bool two_byte, char c) {
  if (two_byte) out += '\0';
  out += c;
}

// The whole text turned into the two-byte form.
std::string widened(std::string_view text) {
  if (text.empty()) return {};
  std::string w(text.size() * 2, '\0');
  std::memcpy(w.data(), text.data(), text.size());
  int length = static_cast<int>(text.size());
  if (C_func1_kjchng(0, w.data(), &length) != 0) return std::string(text);
  w.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(w.size()))));
  return w;
}

void append_text(std::string& out, bool two_byte, std::string_view text) {
  out += two_byte ? widened(text) : std::string(text);
}

// The opening of a stacked pair by height mode: "[" for 2, 0x15 0x01 for
// 3, else 0x15 0x10 for the pair form and nothing for the plus-minus form.
void append_opening(std::string& out, bool two_byte, int mode, bool plus_minus) {
  if (mode == 2) {
    append_control(out, two_byte, '[');
  } else if (mode == 3) {
    append_control(out, two_byte, 0x15);
    append_control(out, two_byte, 0x01);
  } else if (!plus_minus) {
    append_control(out, two_byte, 0x15);
    append_control(out, two_byte, 0x10);
  }
}

// The plus-minus sign in the code set of the text subtype.
std::string plus_minus_sign(int text_subtype) {
  const unsigned char* c = NLS_code_object(text_subtype, kPlusMinus.data());
  if (c == nullptr || (c[0] == 0 && c[1] == 0)) return {};
  return std::string(reinterpret_cast<const char*>(c), 2);
}

}  // namespace

int append_plus_minus(const SuffixContext& c, std::string& s, std::string_view value, std::string_view name,
                      bool parens) {
  if (!c.two_byte) s = widened(s);
  append_text(s, true, name);
  if (parens) append_control(s, true, '(');
  append_opening(s, true, c.h0, true);
  s += plus_minus_sign(c.text_subtype);
  append_text(s, true, value);
  if (c.h0 != 1) append_control(s, true, 0x16);
  if (parens) append_control(s, true, ')');
  return NLS_code_asptxsgt(11);
}

int append_pair(const SuffixContext& c, std::string& s, std::string_view upper, std::string_view lower,
                std::string_view name, bool parens) {
  append_text(s, c.two_byte, name);
  if (parens) append_control(s, c.two_byte, '(');
  append_opening(s, c.two_byte, c.h1, false);
  append_text(s, c.two_byte, upper);
  append_control(s, c.two_byte, '$');
  append_text(s, c.two_byte, lower);
  append_control(s, c.two_byte, 0x16);
  if (parens) append_control(s, c.two_byte, ')');
  return removal_code_set(c);
}

int removal_code_set(const SuffixContext& c) { return NLS_code_asptxsgt(c.two_byte ? 11 : 3); }

int write_suffix(const ElementPointer& set, const SuffixComposer& compose) {
  C_fkdm2_dmprim(&set);
  SuffixContext ctx;
  ctx.type = C_mgqry_getgt(&set);
  ctx.subtype = C_mgqry_getsgt(&set);
  ctx.specific = C_utdim_gt5dimgt(&set);
  ctx.h0 = C_utdim_gttoleht(0);
  ctx.h1 = C_utdim_gttoleht(1);
  // Loading the members adds a blank text to a dimension without one; only
  // a full model leaves the slot empty: nothing is written, nothing lost.
  const ElementPointer text = slot(kSlotText);
  if (text.index == 0 || !live(text)) return kModelFull;

  KanjiGuard kanji;
  KANJI.word(8) = NLS_code_asptxsgt(3);
  double half_before = 0.0;
  C_fkdm2_dmtlen(&text, &half_before);
  std::array<char, kTextBuffer> buf{};
  int kind[2] = {0, 0}, length = 0, status = 1;
  C_cptxt_brktxt(3, &text, kind, nullptr, nullptr, &length, buf.data(), &status);
  if (status != 0) return kModelFull;  // nothing written, the text as it was
  const std::string copy(buf.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kTextLimit))));
  ctx.text_subtype = KANJI.word(7);
  ctx.two_byte = NLS_code_aspstxdm(ctx.text_subtype) == 11;

  std::string s = copy;
  strip(s);
  const int code_set = compose(ctx, s);
  KANJI.word(8) = code_set;

  // Which image goes off and comes back: the text of a type-3015
  // dimension, the whole dimension otherwise.
  const ElementPointer& image = ctx.type == 3015 ? text : set;
  C_fkdm2_dmssr1(&image);
  if (rewrite_text(text, s) != 0) {
    KANJI.word(8) = ctx.text_subtype;
    std::string old = copy;
    rewrite_text(text, old);
    C_fkdm2_dmssr0(&image);
    return kModelFull;
  }
  const bool stretched = ctx.type == 3015 && !(ctx.specific == 3021 && (ctx.subtype == 7 || ctx.subtype == 8)) &&
                         ctx.subtype != 12;
  if (stretched) {
    double half_after = 0.0;
    C_fkdm2_dmtlen(&text, &half_after);
    double delta = half_after - half_before;
    C_fkdm1_dmdlta(&set, &delta);
    C_fkdm2_dmssr0(&text);
  } else {
    int cleared = 0;
    C_fkdm2_isoans(&set, &cleared);
    C_fkdm2_dmssr0(&set);
  }
  return 0;
}

}  // namespace qz::dm
