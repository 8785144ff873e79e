// Shared helpers of the text services: reading a text element record,
// trimming its stored text, leader legs as line elements, text widths and
// the text angle of a direction.
//
// Workload: a few calls per text made, changed or broken up.
#include "common/model_word.h"
#include "cptxt_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "qz_geom2d.h"
#include "qzincl.h"
#include "qznls.h"
#include "qzssr.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::cptxt {

namespace {
double real_at(const std::vector<std::int32_t>& w, int at) {
  double v;
  std::memcpy(&v, &w[static_cast<std::size_t>(at)], 8);
  return v;
}
}  // namespace

bool read_text(const ElementPointer& text, TextRecord& r) {
  const int type = C_mgqry_getgt(&text);
  if (type != kText) {
    KANJI.word(7) = -1;
    KANJI.word(47) = -1;
    return false;
  }
  r.subtype = C_mgqry_getsgt(&text);
  KANJI.word(7) = r.subtype;
  KANJI.word(47) = C_mgqry_gethlw(&text);
  const int words = C_mgqry_getdleng(&text);
  // A record shorter than its head, or longer than any text the writer
  // makes, is damaged: it is refused rather than read past a caller's buffer.
  if (words < kHeadWords || words > kHeadWords + kTextMax / 4) return false;
  std::vector<std::int32_t> w(static_cast<std::size_t>(words));
  if (C_mgqry_retrve_l(&text, words, 0, w.data()) != 0) return false;
  r.length = words * 4 - 64;
  std::memcpy(r.bytes.data(), &w[kHeadWords], static_cast<std::size_t>(r.length));
  std::int32_t ints[9] = {};
  C_meqry_txtp2(1, ints, &w[2]);
  C_meqry_txtp6(1, ints + 7, &w[9]);
  std::memcpy(r.parameters.ints, ints, sizeof ints);
  r.padding = static_cast<int>((static_cast<std::uint32_t>(w[9]) >> kPaddingShift) & 0xFF);
  r.position[0] = real_at(w, 3);
  r.position[1] = real_at(w, 5);
  const int real_words[5] = {0, 7, 10, 12, 14};
  for (int k = 0; k < 5; ++k) r.parameters.reals[k] = static_cast<float>(real_at(w, real_words[k]));
  return true;
}

int trimmed_length(const TextRecord& r) {
  int L = r.length;
  if (r.subtype == kVertical) return std::max(0, L - r.padding);
  const unsigned char sjis_blank[2] = {0x81, 0x40};
  const unsigned char* blank = NLS_code_object(KANJI.word(7), sjis_blank);
  const auto* t = reinterpret_cast<const unsigned char*>(r.bytes.data());
  while (L > 0) {
    if (L == 1) {  // a lone first byte: no cell ends at it
      if (t[0] == 0x20) L = 0;
      break;
    }
    const unsigned char c1 = t[L - 2], c2 = t[L - 1];
    if (c2 == 0x20) {
      if (c1 == 0x20) {
        L -= KANJI.word(7) < 10 ? 1 : 2;
      } else if (c1 != 0) {
        L -= 1;
        break;
      } else {
        L -= 2;
      }
    } else if (c1 == blank[0] && c2 == blank[1]) {
      L -= 2;
    } else {
      break;
    }
  }
  return std::max(0, L);
}

namespace {

// Conversion code of a code set and the code it goes to and comes back
// from: the native codes go to the common code and back; a common-code text
// goes to the native code of the installation's language and back. 0 when
// the code set is single-byte or has no tables.
struct RoundTrip {
  int from = 0;
  int via = 0;
};

RoundTrip round_trip_of(int subtype) {
  const int language = NLS_code_getlang();
  const bool known = language >= 1 && language <= 3;
  switch (subtype) {
    case 10: case 11: case 20: return {-1, 1};
    case 14: case 15: case 24: return known && language != 1 ? RoundTrip{-language, language} : RoundTrip{};
    case 12: case 13: case 22: return known ? RoundTrip{language, -language} : RoundTrip{};
    default: return {};
  }
}

}  // namespace

bool survives_common_code(int subtype, const char* text, int length) {
  const RoundTrip trip = round_trip_of(subtype);
  if (trip.from == 0 || text == nullptr || length < 1) return true;
  const unsigned char sjis_blank[2] = {0x81, 0x40};
  const unsigned char* blank = NLS_code_object(subtype, sjis_blank);
  const unsigned char pad = blank != nullptr ? blank[1] : 0x20;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length; i += 2) {
    const unsigned char cell[2] = {t[i], i + 1 < length ? t[i + 1] : pad};
    unsigned char there[2], back[2];
    if (NLS_code_cvtall(trip.from, cell, trip.via, there, 2) != 0 ||
        NLS_code_cvtall(trip.via, there, trip.from, back, 2) != 0) {
      return true;  // no conversion between these codes: nothing to lose
    }
    if (back[0] != cell[0] || back[1] != cell[1]) return false;
  }
  return true;
}

int store_line(const double* p, const double* q, int subtype, int line_style, int end1, ElementPointer& out) {
  double line[5];
  int st = 0;
  C_geom_ptlpt(p, q, line, &st);
  if (st != 0) return 5;
  const std::int32_t values[QZ_HEADER_VALUES] = {kLine, subtype, 1, line_style, 0, 0, end1, 0, 0, 0, 0};
  ElementPointer made{MD.current(), 0};
  C_mgcrt_stoelm(values, 5, line, qz::vmi::Word{}, &made, &st);
  if (st != 0) return st;
  out = made;
  return 0;
}

int rewrite_line(const ElementPointer& line, const double* p, const double* q) {
  double rec[5];
  int st = 0;
  C_geom_ptlpt(p, q, rec, &st);
  if (st != 0) return 5;
  C_mgrpl_replce(&line, 5, 0, rec);
  return 0;
}

bool line_possible(const double* p, const double* q) {
  double rec[5];
  int st = 0;
  C_geom_ptlpt(p, q, rec, &st);
  return st == 0;
}

bool line_ends(const ElementPointer& line, double* start, double* end) {
  double rec[5];
  if (C_mgqry_retrve(&line, 5, 0, rec) != 0) return false;
  const qz::geom::Line l = qz::geom::load_line(rec);
  qz::geom::store2(start, l.at(l.s));
  qz::geom::store2(end, l.at(l.e));
  return true;
}

double text_cells(int mode, const char* text, int length) {
  double cells = 0.0;
  if (SSR_ssr_TextXY(mode, text, length, nullptr, nullptr, &cells) != 0) return 0.0;
  return cells;
}

int direction_tenths(const double* a, const double* b) {
  double deg = std::atan2(b[1] - a[1], b[0] - a[0]) * 180.0 / qz::geom::kPi;
  if (deg < 0.0) deg += 360.0;
  const int t = static_cast<int>(std::trunc(10.0 * deg));
  return t >= 3600 ? t - 3600 : t;
}

}  // namespace qz::cptxt
