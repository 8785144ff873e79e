// Dump and SVG picture of a drawing model (see model_view.h). Elements are
// read through the model-interface queries; payloads are copied whole
// (within their record length) and decoded from the copy.
//
// Workload: one dump and one picture per host run.
#include "model_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "model_build.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"

namespace qz::host {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr std::size_t kMaxShownWords = 32;  // raw words shown of an unknown record

bool is_composite(int t) { return t == 3015 || t == 3016 || (t >= 3018 && t <= 3021); }

// One live element as read for showing.
struct Element {
  ElementPointer e{};
  int type = 0, subtype = 0;
  std::int32_t header[QZ_HEADER_VALUES] = {};  // ElementHeaderValues as the model interface reads them
  std::int16_t code_halfword = 0;        // halfword 2h + 2 (a dimension set's recorded code)
  std::int32_t status = 0;               // status word (header word 5)
  std::int32_t view = 0;                 // header index of its view or detail, 0 none
  std::vector<std::int32_t> words;       // data payload
  std::vector<std::int32_t> additional;  // additional-data payload, empty when none
  bool set = false;                      // a set element
  std::vector<std::int32_t> members;     // a set's members (header indices)
  std::vector<std::int32_t> sets;        // the sets that hold it
  std::vector<std::int32_t> attributes;  // its attribute elements

  double real(std::size_t i) const {
    if (2 * i + 2 > words.size()) return std::nan("");
    double v;
    std::memcpy(&v, &words[2 * i], 8);
    return v;
  }
  std::size_t reals() const { return words.size() / 2; }
  bool shown() const { return (status & 0x1) != 0; }
  bool hidden() const { return (status & 0x2) != 0; }
  bool erased() const { return (status & 0x4) != 0; }
  bool visible() const { return shown() && !hidden() && !erased(); }
};

std::vector<Element> read_model(int model) {
  std::vector<Element> out;
  WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) return out;
  const RawModel raw{model};
  const std::int32_t end = words->word(4);
  for (std::int32_t h = 1; h > 0 && h < end; h += 12) {
    const ElementPointer e{model, h};
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    if (status != 0) continue;
    Element el;
    el.e = e;
    el.type = C_mgqry_getgt(&e);
    el.subtype = C_mgqry_getsgt(&e);
    el.status = raw.h(h + 4);
    int length = 0;
    C_mgqry_retrvh(&e, el.header, &length);
    el.code_halfword = static_cast<std::int16_t>(static_cast<std::uint32_t>(raw.h(h + 1)) >> 16);
    el.view = C_mgqry_getvwptr(&e);
    const int n = C_mgqry_getdleng(&e);
    if (n > 0) {
      el.words.resize(static_cast<std::size_t>(n));
      if (C_mgqry_retrve_l(&e, n, 0, el.words.data()) != 0) el.words.clear();
    }
    int at = 0, words_more = 0;
    if (C_mgqry_ptrck2(&e, &at, &words_more) == 0) {
      for (int k = 0; k < words_more; ++k) el.additional.push_back(raw.d(at + 2 + k));
    }
    int set_type = 0, count = 0, parents = 0, attributes = 0;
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

std::string name(int model, std::int32_t h) { return element_name({model, h}); }

std::string names(int model, const std::vector<std::int32_t>& hs) {
  std::string s;
  for (std::int32_t h : hs) s += " " + name(model, h);
  return s;
}

// The bytes of a text record, trailing zero bytes dropped, printable ASCII
// kept and every other byte as \xNN; `xml` also escapes the XML specials.
std::string text_of(const Element& el, bool xml) {
  std::string bytes;
  if (el.words.size() > static_cast<std::size_t>(kTextHeadWords)) {
    bytes.resize((el.words.size() - kTextHeadWords) * 4);
    std::memcpy(bytes.data(), &el.words[kTextHeadWords], bytes.size());
  }
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  std::string out;
  for (unsigned char c : bytes) {
    if (xml && c == '&') out += "&amp;";
    else if (xml && c == '<') out += "&lt;";
    else if (xml && c == '>') out += "&gt;";
    else if (!xml && (c == '"' || c == '\\')) out += std::string("\\") + static_cast<char>(c);
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

struct Text {
  double x, y, height, angle_degrees;
  int justification;  // integer parameter 5: 0 starts, 1 centred, 4 ends at the position
};
std::optional<Text> text_geometry(const Element& el) {
  if (el.type != 1000 || el.words.size() < static_cast<std::size_t>(kTextHeadWords)) return std::nullopt;
  std::int32_t ints[7] = {};
  std::int32_t packed = el.words[2];
  C_meqry_txtp2(1, ints, &packed);
  double x, y;
  std::memcpy(&x, &el.words[3], 8);
  std::memcpy(&y, &el.words[5], 8);
  return Text{x, y, el.real(0), ints[0] / 10.0, ints[5]};
}

struct Segment {
  double x1, y1, x2, y2;
};
std::optional<Segment> line_geometry(const Element& el) {
  if (el.type != 2 || el.reals() < 5) return std::nullopt;
  const double a = el.real(0), b = el.real(1), c = el.real(2), s1 = el.real(3), s2 = el.real(4);
  // A point of the line is c (a, b) + s (b, -a).
  return Segment{c * a + s1 * b, c * b - s1 * a, c * a + s2 * b, c * b - s2 * a};
}

// A closed point curve's points (reals 4 on, whole points).
std::vector<std::pair<double, double>> curve_points(const Element& el) {
  std::vector<std::pair<double, double>> p;
  if (el.type != 15 || el.subtype != 3) return p;
  for (std::size_t i = 4; i + 1 < el.reals(); i += 2) p.emplace_back(el.real(i), el.real(i + 1));
  return p;
}

// The sweep of a circle record from a0, in (0, 2 pi]; 2 pi for a full circle.
double sweep(double a0, double a1) {
  double s = std::fmod(a1 - a0, kTwoPi);
  if (s <= 1e-12) s += kTwoPi;
  return std::min(s, kTwoPi);
}
bool full_circle(const Element& el) { return el.subtype == 0 || sweep(el.real(3), el.real(4)) >= kTwoPi - 1e-9; }

bool is_dimension_set(int t) { return t == 3015 || t == 3016 || (t >= 3019 && t <= 3021); }

// Words as whole numbers and as the doubles they make, for --records.
void raw_record(const char* what, const std::vector<std::int32_t>& words, std::ostream& o) {
  o << "  " << what << " " << words.size() << " words:";
  for (std::int32_t w : words) o << " " << w;
  o << "\n  " << what << " reals:";
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    double v;
    std::memcpy(&v, &words[i], 8);
    o << " " << plain(v);
  }
  o << "\n";
}

// The saved windows and screens of a work-station record's payload (reals
// as the window functions keep them), one a line.
void write_slots(const Element& el, std::ostream& o) {
  for (int n = 1; n <= kSavedWindows; ++n) {
    const std::size_t r = static_cast<std::size_t>(kWindowReals * (n - 1));
    o << "  window " << n;
    if (!(el.real(r + 3) > 0.0)) {
      o << " undefined\n";
      continue;
    }
    o << " centre " << plain(el.real(r)) << " " << plain(el.real(r + 1)) << " rotation "
      << plain(el.real(r + 2) * 180.0 / kPi) << " scale " << plain(el.real(r + 3)) << "\n";
  }
  if (el.words.size() < static_cast<std::size_t>(kWithScreensWords)) {
    o << "  screens none\n";
    return;
  }
  for (int n = 1; n <= kSavedScreens; ++n) {
    const std::size_t r = static_cast<std::size_t>(kScreenFirstReal + kScreenReals * (n - 1));
    // Layout code 0: no screen was saved in the slot.
    if (el.real(r) == 0.0) {
      o << "  screen " << n << " undefined\n";
      continue;
    }
    o << "  screen " << n << " layout " << plain(el.real(r)) << " split " << plain(el.real(r + 1)) << " "
      << plain(el.real(r + 2)) << "\n";
    for (int i = 0; i < kScreenViewports; ++i) {
      const std::size_t v = r + 3 + static_cast<std::size_t>(5 * i);
      o << "  screen " << n << " viewport " << i + 1 << " page " << plain(el.real(v)) << " centre "
        << plain(el.real(v + 1)) << " " << plain(el.real(v + 2)) << " rotation " << plain(el.real(v + 3) * 180.0 / kPi)
        << " scale " << plain(el.real(v + 4)) << "\n";
    }
  }
}

void dump_element(int model, const Element& el, const std::map<std::int32_t, const Element*>& by_index,
                  const DumpOptions& options, std::ostream& o) {
  o << name(model, el.e.index) << " type " << el.type << " subtype " << el.subtype << " view "
    << (el.view ? name(model, el.view) : std::string("0")) << " status";
  const struct {
    std::uint32_t bit;
    const char* name;
  } bits[] = {{0x1, "shown"}, {0x2, "hidden"}, {0x4, "erased"}, {0x800, "bright"}, {0x8000, "partly-shown"},
              {0x10000, "part-delete"}};
  bool any = false;
  for (const auto& b : bits) {
    if ((static_cast<std::uint32_t>(el.status) & b.bit) != 0) {
      o << " " << b.name;
      any = true;
    }
  }
  if (!any) o << " none";
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<std::uint32_t>(el.status));
  o << " (word " << hex << ")\n";
  o << "  header style " << el.header[3] << " width " << el.header[4] << " colour " << el.header[5] << " ends "
    << el.header[6] << " " << el.header[7] << "\n";

  const auto raw_words = [&]() {
    o << "  data " << el.words.size() << " words:";
    for (std::size_t i = 0; i < el.words.size() && i < kMaxShownWords; ++i) o << " " << el.words[i];
    o << (el.words.size() > kMaxShownWords ? " ...\n" : "\n");
  };
  switch (el.type) {
    case 1:
      if (el.reals() >= 2) o << "  point " << plain(el.real(0)) << " " << plain(el.real(1)) << "\n";
      else raw_words();
      break;
    case 2:
      if (const auto s = line_geometry(el)) {
        o << "  line from " << plain(s->x1) << " " << plain(s->y1) << " to " << plain(s->x2) << " " << plain(s->y2)
          << "\n";
        o << "  line normal " << plain(el.real(0)) << " " << plain(el.real(1)) << " distance " << plain(el.real(2))
          << " parameters " << plain(el.real(3)) << " " << plain(el.real(4)) << "\n";
      } else {
        raw_words();
      }
      break;
    case 3:
      if (el.reals() < 5) {
        raw_words();
      } else if (full_circle(el)) {
        o << "  circle centre " << plain(el.real(0)) << " " << plain(el.real(1)) << " radius " << plain(el.real(2))
          << "\n";
      } else {
        o << "  arc centre " << plain(el.real(0)) << " " << plain(el.real(1)) << " radius " << plain(el.real(2))
          << " from " << plain(el.real(3) * 180.0 / kPi) << " to " << plain(el.real(4) * 180.0 / kPi)
          << " degrees\n";
      }
      break;
    case 15: {
      const auto pts = curve_points(el);
      if (el.subtype == 3 && pts.size() >= 2) {
        o << "  closed curve of " << pts.size() << " points:";
        for (const auto& [x, y] : pts) o << " " << plain(x) << " " << plain(y);
        o << "\n";
      } else {
        raw_words();
      }
      break;
    }
    case 1000:
      if (const auto t = text_geometry(el)) {
        o << "  text at " << plain(t->x) << " " << plain(t->y) << "\n";
        o << "  text height " << plain(t->height) << " angle " << plain(t->angle_degrees) << " justification "
          << t->justification << "\n";
        o << "  text bytes \"" << text_of(el, false) << "\"\n";
      } else {
        raw_words();
      }
      break;
    case 3009:
      o << "  values";
      for (std::size_t i = 0; i < el.reals(); ++i) o << " " << plain(el.real(i));
      o << "\n";
      break;
    case kWorkStationType:
      if (el.words.size() >= static_cast<std::size_t>(kWindowsOnlyWords)) write_slots(el, o);
      else raw_words();
      break;
    case 3000:
    case 3005:
    case 3007:
      o << "  data " << el.words.size() << " words\n";
      break;
    default:
      if (!el.set) raw_words();
      break;
  }
  if (is_dimension_set(el.type)) {
    o << "  recorded code " << el.code_halfword << "\n";
    // The special data: the payload of the set's first member when it is a
    // sub-data element (type 3009).
    const Element* sub = nullptr;
    if (!el.members.empty()) {
      const auto it = by_index.find(el.members[0]);
      if (it != by_index.end() && it->second->type == 3009) sub = it->second;
    }
    o << "  special data";
    if (sub == nullptr) o << " none";
    for (std::size_t i = 0; sub != nullptr && i < sub->reals(); ++i) o << " " << plain(sub->real(i));
    o << "\n";
  }
  if (el.set) o << "  members" << (el.members.empty() ? std::string(" none") : names(model, el.members)) << "\n";
  if (!el.sets.empty()) o << "  in sets" << names(model, el.sets) << "\n";
  if (!el.attributes.empty()) o << "  attributes" << names(model, el.attributes) << "\n";
  if (options.records) {
    raw_record("data record", el.words, o);
    if (!el.additional.empty()) raw_record("additional data", el.additional, o);
  }
}

// ---------------------------------------------------------------- picture --

struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

bool angle_in(double a, double a0, double s) {
  double d = std::fmod(a - a0, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d <= s;
}

void extend(Box& box, const Element& el) {
  switch (el.type) {
    case 1:
      box.add(el.real(0), el.real(1));
      break;
    case 2:
      if (const auto s = line_geometry(el)) {
        box.add(s->x1, s->y1);
        box.add(s->x2, s->y2);
      }
      break;
    case 3: {
      if (el.reals() < 5) break;
      const double cx = el.real(0), cy = el.real(1), r = el.real(2), a0 = el.real(3);
      const double s = full_circle(el) ? kTwoPi : sweep(a0, el.real(4));
      box.add(cx + r * std::cos(a0), cy + r * std::sin(a0));
      box.add(cx + r * std::cos(a0 + s), cy + r * std::sin(a0 + s));
      for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2;
        if (angle_in(a, a0, s)) box.add(cx + r * std::cos(a), cy + r * std::sin(a));
      }
      break;
    }
    case 15:
      for (const auto& [x, y] : curve_points(el)) box.add(x, y);
      break;
    case 1000:
      if (const auto t = text_geometry(el)) {
        box.add(t->x, t->y);
        box.add(t->x + t->height, t->y + t->height);
      }
      break;
    default:
      break;
  }
}

class Picture {
 public:
  Picture(const Box& box, std::ostream& o) : o_(o) {
    Box b = box;
    if (b.empty()) b = {0, 0, 1, 1};
    double w = b.x1 - b.x0, h = b.y1 - b.y0;
    const double span = std::max(w, h);
    scale_ = (span > 0 && std::isfinite(span)) ? kFit / span : 1.0;
    if (!(scale_ > 0) || !std::isfinite(scale_)) scale_ = 1.0;
    x0_ = b.x0;
    y1_ = b.y1;
    width_ = std::max(1.0, std::ceil(w * scale_)) + 2 * kMargin;
    height_ = std::max(1.0, std::ceil(h * scale_)) + 2 * kMargin;
    if (!std::isfinite(width_) || width_ > 2 * kFit) width_ = kFit + 2 * kMargin;
    if (!std::isfinite(height_) || height_ > 2 * kFit) height_ = kFit + 2 * kMargin;
  }

  double width() const { return width_; }
  double height() const { return height_; }
  // Picture coordinates of a model position; false when they are not finite.
  bool at(double x, double y, double& px, double& py) const {
    px = (x - x0_) * scale_ + kMargin;
    py = (y1_ - y) * scale_ + kMargin;
    return std::isfinite(px) && std::isfinite(py) && std::fabs(px) < 1e9 && std::fabs(py) < 1e9;
  }
  double length(double v) const { return v * scale_; }

  void draw(int model, const Element& el) {
    const std::string id = " id=\"e" + std::to_string(model) + "_" + std::to_string(el.e.index) + "\"";
    double x, y, x2, y2;
    switch (el.type) {
      case 1:
        if (at(el.real(0), el.real(1), x, y)) {
          o_ << "<path" << id << " d=\"M " << plain(x - 3) << " " << plain(y) << " h 6 M " << plain(x) << " "
             << plain(y - 3) << " v 6\"/>\n";
        }
        break;
      case 2:
        if (const auto s = line_geometry(el); s && at(s->x1, s->y1, x, y) && at(s->x2, s->y2, x2, y2)) {
          o_ << "<line" << id << " x1=\"" << plain(x) << "\" y1=\"" << plain(y) << "\" x2=\"" << plain(x2)
             << "\" y2=\"" << plain(y2) << "\"/>\n";
        }
        break;
      case 3: {
        if (el.reals() < 5) break;
        const double cx = el.real(0), cy = el.real(1), r = el.real(2), a0 = el.real(3);
        const double pr = length(r);
        if (!(pr > 0) || !std::isfinite(pr) || !at(cx, cy, x, y)) break;
        if (full_circle(el)) {
          o_ << "<circle" << id << " cx=\"" << plain(x) << "\" cy=\"" << plain(y) << "\" r=\"" << plain(pr)
             << "\"/>\n";
          break;
        }
        const double s = sweep(a0, el.real(4));
        if (!at(cx + r * std::cos(a0), cy + r * std::sin(a0), x, y) ||
            !at(cx + r * std::cos(a0 + s), cy + r * std::sin(a0 + s), x2, y2)) {
          break;
        }
        // Counter-clockwise in the model is clockwise on the picture, whose y runs down.
        o_ << "<path" << id << " d=\"M " << plain(x) << " " << plain(y) << " A " << plain(pr) << " " << plain(pr)
           << " 0 " << (s > kPi ? 1 : 0) << " 0 " << plain(x2) << " " << plain(y2) << "\"/>\n";
        break;
      }
      case 15: {
        std::string points;
        for (const auto& [px, py] : curve_points(el)) {
          if (!at(px, py, x, y)) return;
          points += (points.empty() ? "" : " ") + plain(x) + "," + plain(y);
        }
        if (!points.empty()) o_ << "<polygon" << id << " points=\"" << points << "\"/>\n";
        else o_ << "<!-- curve " << name(model, el.e.index) << " of subtype " << el.subtype << " not drawn -->\n";
        break;
      }
      case 1000:
        if (const auto t = text_geometry(el); t && at(t->x, t->y, x, y)) {
          double size = length(t->height);
          if (!(size > 0) || !std::isfinite(size) || size > 1e6) size = kDefaultText;
          const double angle = std::isfinite(t->angle_degrees) ? t->angle_degrees : 0.0;
          o_ << "<text" << id << " x=\"" << plain(x) << "\" y=\"" << plain(y) << "\" font-size=\"" << plain(size)
             << "\" fill=\"black\" stroke=\"none\"";
          if (angle != 0.0) o_ << " transform=\"rotate(" << plain(-angle) << " " << plain(x) << " " << plain(y) << ")\"";
          o_ << ">" << text_of(el, true) << "</text>\n";
        }
        break;
      default:
        break;
    }
  }

 private:
  static constexpr double kFit = 760.0, kMargin = 20.0, kDefaultText = 12.0;
  std::ostream& o_;
  double scale_ = 1.0, x0_ = 0.0, y1_ = 0.0, width_ = 0.0, height_ = 0.0;
};

bool drawable(int type) { return type == 1 || type == 2 || type == 3 || type == 15 || type == 1000; }

}  // namespace

std::string plain(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  if (std::fabs(v) < 5e-11) v = 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

void write_dump(int model, std::ostream& o, const DumpOptions& options) {
  WordBlock<64>* words = qz::mlt::model_words(model);
  if (words == nullptr) {
    o << "model " << model << " is not open\n";
    return;
  }
  const std::vector<Element> all = read_model(model);
  o << "model " << model << ": " << all.size() << " elements, header end " << words->word(4) << ", data end "
    << words->word(2) << "\n";
  std::map<std::int32_t, const Element*> by_index;
  for (const Element& el : all) by_index[el.e.index] = &el;
  for (const Element& el : all) dump_element(model, el, by_index, options, o);
}

void write_windows(int model, std::ostream& o) {
  const std::vector<Element> all = read_model(model);
  // The work-station element is the one the model-header record names in
  // its payload word 30 (as the model interface looks it up).
  const RawModel raw{model};
  const std::int32_t ws = qz::mlt::model_words(model) != nullptr && raw.live(1) ? raw.d(raw.h(1 + 7) + 2 + 30) : 0;
  for (const Element& el : all) {
    if (el.e.index == ws && el.type == kWorkStationType && el.words.size() >= static_cast<std::size_t>(kWindowsOnlyWords)) {
      o << "  work-station element " << name(model, ws) << "\n";
      write_slots(el, o);
      return;
    }
  }
  o << "  no work-station element\n";
}

void write_svg(int model, std::ostream& o) {
  const std::vector<Element> all = read_model(model);
  std::map<std::int32_t, std::size_t> at;  // header index -> position in all
  for (std::size_t i = 0; i < all.size(); ++i) at[all[i].e.index] = i;
  // Which composite draws each member: the first visible composite in
  // header order; members of a composite that is left out are left out.
  std::map<std::int32_t, std::int32_t> owner;
  for (const Element& el : all) {
    if (!is_composite(el.type)) continue;
    for (std::int32_t m : el.members) {
      if (owner.count(m) == 0) owner[m] = el.visible() ? el.e.index : 0;
    }
  }
  Box box;
  for (const Element& el : all) {
    const auto it = owner.find(el.e.index);
    if (drawable(el.type) && el.visible() && (it == owner.end() || it->second != 0)) extend(box, el);
  }
  Picture pic(box, o);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << plain(pic.width()) << "\" height=\""
    << plain(pic.height()) << "\" viewBox=\"0 0 " << plain(pic.width()) << " " << plain(pic.height()) << "\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
    << "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" font-family=\"monospace\">\n";
  for (const Element& el : all) {
    if (owner.count(el.e.index) != 0) continue;  // drawn with its dimension
    if (is_composite(el.type)) {
      if (!el.visible()) continue;
      o << "<g id=\"set" << model << "_" << el.e.index << "\" class=\"type" << el.type << "\">\n";
      for (std::int32_t m : el.members) {
        const auto it = at.find(m);
        if (it == at.end() || owner[m] != el.e.index) continue;
        const Element& member = all[it->second];
        if (drawable(member.type) && member.visible()) pic.draw(model, member);
      }
      o << "</g>\n";
    } else if (drawable(el.type) && el.visible()) {
      pic.draw(model, el);
    }
  }
  o << "</g>\n</svg>\n";
}

}  // namespace qz::host
