// The live elements of a drawing model as the dump and the picture read
// them (see model_elements.h). Elements are read through the model-interface
// queries; payloads are copied whole (within their record length) and
// decoded from the copy.
//
// Workload: one walk per dump or picture, linear in the header array.
#include "model_elements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model_build.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::host {

// Words are copied out with memcpy because the payload is an array of 32-bit words and need not be
// aligned for a double. Both words must be present: with 9 words, real 3 (words 6 and 7) is the
// last, and real 4 gives NaN.
double ModelElement::real(std::size_t i) const {
  if (2 * i + 2 > words.size()) return std::nan("");
  double v;
  std::memcpy(&v, &words[2 * i], 8);
  return v;
}

// Elements that the pointer check refuses are skipped, so a position in the result is not a header
// index; use the element's own pointer for that.
std::vector<ModelElement> read_elements(int model) {
  std::vector<ModelElement> out;
  WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) return out;
  const RawModel raw{model};
  const std::int32_t end = words->word(4);
  for (std::int32_t h = 1; h > 0 && h < end; h += 12) {
    const ElementPointer e{model, h};
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    if (status != 0) continue;
    ModelElement el;
    el.e = e;
    el.type = C_mgqry_getgt(&e);
    el.subtype = C_mgqry_getsgt(&e);
    el.status = raw.h(h + 4);
    el.work = raw.h(h + 3);
    el.up = raw.h(h + 10);
    el.down = raw.h(h + 11);
    el.view = C_mgqry_getvwptr(&e);
    el.style = C_mgqry_gethls(&e);
    el.width = C_mgqry_gethlw(&e);
    el.colour = C_mgqry_gethcolr(&e);
    el.mark1 = C_mgqry_gethend1(&e);
    el.mark2 = C_mgqry_gethend2(&e);
    // This is the halfword where set_header_value puts the start mark (high byte) and the end mark
    // (low byte): marks 1 and 2 read as 258, and a start mark of 128 or more makes it negative.
    el.code_halfword = static_cast<std::int16_t>(static_cast<std::uint32_t>(raw.h(h + 1)) >> 16);
    const int n = C_mgqry_getdleng(&e);
    if (n > 0) {
      el.words.resize(static_cast<std::size_t>(n));
      // After a failed copy the buffer would still hold its zeros, which the decoders would take
      // for real values; emptied, it fails their length checks. The element itself stays in the
      // result.
      if (C_mgqry_retrve_l(&e, n, 0, el.words.data()) != 0) el.words.clear();
    }
    int at = 0, words_more = 0;
    if (C_mgqry_ptrck2(&e, &at, &words_more) == 0) {
      for (int k = 0; k < words_more; ++k) el.additional.push_back(raw.d(at + 2 + k));
    }
    int set_type = 0, count = 0, parents = 0, attributes = 0;
    // Header word h + 7 leads to the payload record for other elements, so it is read as a member
    // list only once the query confirms a set; otherwise, coordinates could be taken for members.
    if (C_meqry_qryset(&e, &set_type, &count, &parents, &attributes) == 0 && set_type != 0) {
      el.set = true;
      el.members = raw.list(raw.h(h + 7));
    }
    el.sets = raw.list(raw.h(h + 8));
    el.attributes = raw.list(raw.h(h + 9));
    out.push_back(std::move(el));
  }
  return out;
}

// 3017, which lies between the accepted types, is the work-station element and does not count.
bool is_composite(int type) { return type == 3015 || type == 3016 || (type >= 3018 && type <= 3021); }

// Reverses line_record. A line from (1, 2) to (4, 2) is stored as normal (0, 1), c = 2 and
// parameters 1 and 4, which give back the same two ends in the same order.
std::optional<LineEnds> line_ends(const ModelElement& el) {
  if (el.type != 2 || el.reals() < 5) return std::nullopt;
  const double a = el.real(0), b = el.real(1), c = el.real(2), s1 = el.real(3), s2 = el.real(4);
  // A point of the line is c (a, b) + s (b, -a).
  return LineEnds{c * a + s1 * b, c * b - s1 * a, c * a + s2 * b, c * b - s2 * a};
}

// Counter-clockwise sweep in (0, 2 pi]. From 3/2 pi to 1/2 pi the difference is -pi, which becomes
// pi. Equal angles, or 0 to 2 pi, leave a remainder near zero and count as a full turn, never as
// an empty arc.
double arc_sweep(double a0, double a1) {
  double s = std::fmod(a1 - a0, kTwoPi);
  if (s < 0.0) s += kTwoPi;
  if (s <= 1e-12) s += kTwoPi;
  return std::min(s, kTwoPi);
}

bool full_circle(const ModelElement& el) {
  return el.type == 3 && el.reals() >= 5 && arc_sweep(el.real(3), el.real(4)) >= kTwoPi - 1e-9;
}

// Position and width start at odd payload words, which real() cannot address, hence the local
// reader. The angle is stored in tenths, so 900 becomes 90.0 degrees.
std::optional<TextPlace> text_place(const ModelElement& el) {
  if (el.type != 1000 || el.words.size() < static_cast<std::size_t>(kTextHeadWords)) return std::nullopt;
  std::int32_t ints[7] = {};
  std::int32_t packed = el.words[2];
  C_meqry_txtp2(1, ints, &packed);
  const auto at = [&](std::size_t word) {
    double v;
    std::memcpy(&v, &el.words[word], 8);
    return v;
  };
  return TextPlace{at(3), at(5), at(0), at(7), at(10), ints[0] / 10.0, ints[5]};
}

std::optional<TextSettings> text_settings(const ModelElement& el) {
  if (el.type != 1000 || el.words.size() < static_cast<std::size_t>(kTextHeadWords)) return std::nullopt;
  TextSettings p;
  std::int32_t packed_a = el.words[2], packed_b = el.words[9];
  C_meqry_txtp2(1, p.ints.data(), &packed_a);
  C_meqry_txtp6(1, p.ints.data() + 7, &packed_b);
  // Reals 0 to 4 at payload words 0, 7, 10, 12 and 14.
  constexpr std::size_t kRealWords[5] = {0, 7, 10, 12, 14};
  for (std::size_t r = 0; r < 5; ++r) std::memcpy(&p.reals[r], &el.words[kRealWords[r]], 8);
  // A vertical text of 5 bytes is stored with 3 blanks, so word 9 holds 3 << 16 and this gives 3.
  p.padding = static_cast<int>((static_cast<std::uint32_t>(el.words[9]) >> kTextPaddingShift) & 0xFF);
  return p;
}

// Trailing zero bytes are dropped as word filling, but a vertical text's filling blanks stay in
// the result; text_settings gives their number.
std::string text_bytes(const ModelElement& el) {
  std::string bytes;
  if (el.words.size() > static_cast<std::size_t>(kTextHeadWords)) {
    bytes.resize((el.words.size() - kTextHeadWords) * 4);
    std::memcpy(bytes.data(), &el.words[kTextHeadWords], bytes.size());
  }
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  return bytes;
}

std::vector<std::pair<double, double>> curve_points(const ModelElement& el) {
  std::vector<std::pair<double, double>> p;
  if (el.type != 15 || el.subtype != 3) return p;
  for (std::size_t i = 4; i + 1 < el.reals(); i += 2) p.emplace_back(el.real(i), el.real(i + 1));
  return p;
}

}  // namespace qz::host

namespace qz::host {

std::vector<std::pair<double, double>> multiline_points(const ModelElement& el) {
  std::vector<std::pair<double, double>> p;
  if (el.type != kMultiLineType || el.reals() < 5) return p;
  // The count is checked while still a double, so that NaN, a fraction or a huge damaged value is
  // rejected before the cast to an integer.
  const double n = el.real(0);
  // Whole points only: 1 + 2n reals within the payload.
  if (!(n >= 2.0) || n != std::floor(n) || 1.0 + 2.0 * n > static_cast<double>(el.reals())) return p;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) p.emplace_back(el.real(2 * k - 1), el.real(2 * k));
  return p;
}

std::optional<GridRecord> grid_record(const ModelElement& el) {
  constexpr std::size_t kRecordWords = 90, kPitchWord = 10, kMaxPitches = 40;
  if (el.type != qz::vmi1::kGridType || el.words.size() < kRecordWords) return std::nullopt;
  GridRecord g;
  // The pitches form one run ended by the first zero, x before y. A halfword of 12 means 2 x
  // pitches, so with 5 pitches in the run the other 3 are for y. A split that leaves either axis
  // without a pitch gives no grid.
  const int x_count = static_cast<std::int16_t>(static_cast<std::uint32_t>(el.words[0]) >> 16) - 10;
  g.snap = static_cast<std::int16_t>(el.words[1] & 0xFFFF);
  g.origin_x = el.real(3);
  g.origin_y = el.real(4);
  std::vector<double> pitches;
  for (std::size_t k = 0; k < kMaxPitches; ++k) {
    const double v = el.real(kPitchWord / 2 + k);
    if (v == 0.0) break;
    pitches.push_back(v);
  }
  if (x_count < 1 || static_cast<std::size_t>(x_count) >= pitches.size()) return std::nullopt;
  g.x.assign(pitches.begin(), pitches.begin() + x_count);
  g.y.assign(pitches.begin() + x_count, pitches.end());
  return g;
}

std::vector<AdditionalItem> additional_items(const ModelElement& el, bool& damaged) {
  std::vector<AdditionalItem> items;
  damaged = false;
  for (std::size_t p = 0; p < el.additional.size();) {
    const std::int32_t head = el.additional[p];
    if (head == 0) break;
    // The length counts the head word itself: a head of 0x00070003 is code 7 with two data words,
    // and the next item starts 3 words on. A length below 1 would stop the loop advancing, so it
    // ends the walk as damaged; items already read are kept.
    const std::int32_t len = static_cast<std::int16_t>(head & 0xFFFF);
    if (len < 1 || p + static_cast<std::size_t>(len) > el.additional.size()) {
      damaged = true;
      break;
    }
    AdditionalItem item;
    item.code = static_cast<std::int16_t>((static_cast<std::uint32_t>(head) >> 16) & 0xFFFF);
    item.data.assign(el.additional.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                     el.additional.begin() + static_cast<std::ptrdiff_t>(p) + len);
    items.push_back(std::move(item));
    p += static_cast<std::size_t>(len);
  }
  return items;
}

std::vector<WidthEntry> width_entries(const ModelElement& el) {
  std::vector<WidthEntry> out;
  if (el.type != kWidthTableType) return out;
  // Each entry takes three words, a count and then a double; one or two words left over at the end
  // are ignored.
  for (std::size_t i = 0; i + 3 <= el.words.size(); i += 3) {
    WidthEntry e;
    e.uses = el.words[i];
    std::memcpy(&e.width, &el.words[i + 1], 8);
    out.push_back(e);
  }
  return out;
}

}  // namespace qz::host
