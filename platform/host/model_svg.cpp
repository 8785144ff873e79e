// SVG picture of a drawing model (see model_view.h for what it shows and
// how), from its elements as model_elements.h reads them.
//
// Texts are read as the host's text display reads them: the control bytes
// of dimension texts are taken out or laid out, and the characters are
// turned into UTF-8: double-byte cells in the common code go through the
// language support's conversion into the native code (NLS_code_cvtall,
// found among the loaded libraries), native codes through the C library's
// iconv. Positions of stacked pairs and the extents of texts are estimated
// from character cells (the picture's font is monospace).
//
// Workload: one picture per host run; linear in the number of elements and
// text bytes (set membership is looked up per element).
#include <dlfcn.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model_elements.h"
#include "model_view.h"
#include "winkrnl.h"

namespace qz::host {
namespace {

// ---------------------------------------------------------------- texts --

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD, for a character that cannot be read

// Native code sets by language number (1 Japanese, 2 Chinese, 3 Korean).
const char* native_charset(int language) {
  switch (language) {
    case 1: return "CP932";
    case 2: return "BIG5";
    case 3: return "CP949";
    default: return nullptr;
  }
}

// The language support's functions, when a loaded library exports them.
struct LanguageSupport {
  using Cvtall = int (*)(int, const unsigned char*, int, unsigned char*, int);
  using Getlang = int (*)();
  Cvtall cvtall = reinterpret_cast<Cvtall>(dlsym(RTLD_DEFAULT, "NLS_code_cvtall"));
  Getlang getlang = reinterpret_cast<Getlang>(dlsym(RTLD_DEFAULT, "NLS_code_getlang"));
  int language() const { return getlang != nullptr ? getlang() : 0; }
};

// The code points of a UTF-8 string that a picture may hold: false for a
// control character, a C1 control, a surrogate or a non-character.
bool printable_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t n;
    if (c < 0x80) cp = c, n = 1;
    else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, n = 2;
    else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, n = 3;
    else if ((c & 0xF8) == 0xF0) cp = c & 0x07, n = 4;
    else return false;
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp < 0xE000) || cp == 0xFFFE || cp == 0xFFFF ||
        cp > 0x10FFFF) {
      return false;
    }
    i += n;
  }
  return true;
}

// Converters of native code sets into UTF-8, opened once per picture.
class Decoder {
 public:
  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    for (auto& [name, cd] : open_) {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  }
  // One character (one or two bytes) of `charset` in UTF-8; U+FFFD when
  // it is no character of that set or the set is not known.
  std::string character(const char* charset, std::string_view bytes) {
    if (charset == nullptr) return kReplacement;
    auto it = open_.find(charset);
    if (it == open_.end()) it = open_.emplace(charset, iconv_open("UTF-8", charset)).first;
    iconv_t cd = it->second;
    if (cd == reinterpret_cast<iconv_t>(-1)) return kReplacement;
    std::string in(bytes);
    std::array<char, 16> out{};
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    const std::string got(out.data(), out.size() - ol);
    if (r == static_cast<std::size_t>(-1) || il != 0 || got.empty() || !printable_utf8(got)) return kReplacement;
    return got;
  }

 private:
  std::map<std::string, iconv_t> open_;
};

// One piece of a text line: plain characters, or a stacked pair (an upper
// and a lower line in a smaller size; `lower` may be empty).
struct TextRun {
  bool stacked = false;
  std::string upper, lower;    // UTF-8
  int upper_cells = 0, lower_cells = 0;  // character cells (a double-byte character is two)
  int cells() const { return stacked ? std::max(upper_cells, lower_cells) : upper_cells; }
};
using TextLine = std::vector<TextRun>;

// A unit of a text: one byte, or a double-byte character (two bytes).
struct TextUnit {
  bool wide = false;
  unsigned char b0 = 0, b1 = 0;
};

// How a text is read: the code sets of its single-byte and double-byte
// characters and whether its control bytes are those of a dimension text.
struct TextCode {
  const char* narrow = nullptr;  // code set of single-byte characters (nullptr: ASCII only)
  const char* wide = nullptr;    // code set of double-byte characters (nullptr: unreadable)
  int common = 0;                // double-byte cells are the common code bound to this language (0: native)
  bool dimension = false;        // control bytes of a dimension text
};

class TextReader {
 public:
  // Single-byte characters are read in the native code of the
  // installation's language, or else in its ANSI code page.
  explicit TextReader(const LanguageSupport& nls)
      : nls_(nls), language_(nls.language()), ansi_("CP" + std::to_string(GetACP())) {
    narrow_ = language_ != 0 ? native_charset(language_) : ansi_.c_str();
  }

  // The lines of a text element as a reader sees them.
  std::vector<TextLine> lines(const ModelElement& el, bool dimension) {
    const TextCode code = code_of(el, dimension);
    const std::vector<TextUnit> units = units_of(text_bytes(el), el.subtype >= 10);
    std::vector<TextLine> out(1);
    TextRun* run = nullptr;   // the plain run being filled
    TextRun* block = nullptr; // the stacked pair being filled
    bool lower = false;
    const auto add = [&](const std::string& s, int cells) {
      if (block != nullptr) {
        (lower ? block->lower : block->upper) += s;
        (lower ? block->lower_cells : block->upper_cells) += cells;
        return;
      }
      if (run == nullptr) {
        out.back().emplace_back();
        run = &out.back().back();
      }
      run->upper += s;
      run->upper_cells += cells;
    };
    const auto open_block = [&]() {
      out.back().emplace_back();
      block = &out.back().back();
      block->stacked = true;
      run = nullptr;
      lower = false;
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
      const TextUnit& u = units[i];
      if (u.wide) {
        add(wide_character(code, u), 2);
        continue;
      }
      const unsigned char c = u.b0;
      if (code.dimension) {
        const bool next_byte = i + 1 < units.size() && !units[i + 1].wide;
        if (c == 0xFF) continue;  // value marker
        if (c == 0x14) {          // line prefix 0x14 0x13, or a step of a stacked fraction
          if (next_byte) ++i;
          continue;
        }
        if (c == 0x15) {  // a stacked block opens; its second byte tells its kind
          if (next_byte) ++i;
          open_block();
          continue;
        }
        if (c == 0x16) {
          block = nullptr;
          continue;
        }
        if (c == '[') {  // a tolerance pair in height mode 2: "[" opens it and closes it
          if (block != nullptr) block = nullptr;
          else open_block();
          continue;
        }
        if (c == '$') {  // upper and lower line
          if (block != nullptr) {
            lower = true;
          } else {
            out.emplace_back();
            run = nullptr;
          }
          continue;
        }
        if (c == '!') {  // the degree mark of an angle
          add("\xC2\xB0", 1);
          continue;
        }
      }
      if (c < 0x20 || c == 0x7F) continue;
      if (c < 0x80) {
        add(std::string(1, static_cast<char>(c)), 1);
      } else {
        add(decoder_.character(code.narrow, std::string_view(reinterpret_cast<const char*>(&u.b0), 1)), 1);
      }
    }
    trim(out);
    return out;
  }

 private:
  TextCode code_of(const ModelElement& el, bool dimension) const {
    TextCode c;
    c.narrow = narrow_;
    c.dimension = dimension || el.subtype == 3 || el.subtype == 11 || el.subtype == 13 || el.subtype == 15;
    switch (el.subtype) {
      case 10: case 11: case 20:  // Shift-JIS form
        c.wide = native_charset(1);
        break;
      case 12: case 13: case 22:  // common code, bound to the text's conversion language
        c.common = el.mark1 >= 1 && el.mark1 <= 3 ? el.mark1 : language_;
        c.wide = native_charset(c.common);
        break;
      default:  // the other native form: the code of the installation's language
        c.wide = native_charset(language_);
        break;
    }
    return c;
  }

  // Single-byte texts (subtypes below 10) byte by byte; double-byte texts in
  // two-byte cells, a cell 0x00 c being the single-byte character c.
  static std::vector<TextUnit> units_of(const std::string& bytes, bool cells) {
    std::vector<TextUnit> u;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    if (cells) {
      for (; i + 1 < bytes.size(); i += 2) {
        if (p[i] == 0) u.push_back({false, p[i + 1], 0});
        else u.push_back({true, p[i], p[i + 1]});
      }
    }
    for (; i < bytes.size(); ++i) u.push_back({false, p[i], 0});
    return u;
  }

  std::string wide_character(const TextCode& code, const TextUnit& u) {
    unsigned char cell[2] = {u.b0, u.b1};
    if (code.common != 0) {
      unsigned char native[2] = {0, 0};
      if (nls_.cvtall == nullptr || code.wide == nullptr || nls_.cvtall(code.common, cell, -code.common, native, 2) != 0) {
        return kReplacement;
      }
      cell[0] = native[0];
      cell[1] = native[1];
    }
    return decoder_.character(code.wide, std::string_view(reinterpret_cast<const char*>(cell), 2));
  }

  // Drops the blanks that pad a text at its end (and empty pieces).
  static void trim(std::vector<TextLine>& lines) {
    TextLine& last = lines.back();
    while (!last.empty() && !last.back().stacked) {
      std::string& s = last.back().upper;
      int& cells = last.back().upper_cells;
      for (;;) {
        if (!s.empty() && s.back() == ' ') {
          s.pop_back();
          cells -= 1;
        } else if (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) {  // U+3000
          s.resize(s.size() - 3);
          cells -= 2;
        } else {
          break;
        }
      }
      if (!s.empty()) break;
      last.pop_back();
    }
  }

  const LanguageSupport& nls_;
  int language_ = 0;
  std::string ansi_;               // the ANSI code page as a code set name
  const char* narrow_ = nullptr;
  Decoder decoder_;
};

std::string xml_escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// Text layout, in units of the font size: a cell's advance in the
// picture's monospace font, the line pitch, the height of capitals and
// digits (the text height is drawn as that height), the size of a stacked
// pair and the raise of its upper line (in text heights).
constexpr double kCellEm = 0.6, kLineEm = 1.2, kCapEm = 0.7, kStackedEm = 0.6, kUpperRaise = 0.7;
constexpr double kDescentEm = 0.25;

enum class Anchor { start, middle, end };
Anchor anchor_of(int justification) {
  if (justification == 1 || justification == 2) return Anchor::middle;
  if (justification == 4) return Anchor::end;
  return Anchor::start;
}

// Width of a line in cells (a stacked pair counts with its size).
double line_cells(const TextLine& line) {
  double n = 0;
  for (const TextRun& r : line) n += r.stacked ? kStackedEm * r.cells() : r.cells();
  return n;
}

// The characters of a UTF-8 string, one a string.
std::vector<std::string> characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The cells of a vertical text from the top: every character of its lines
// in reading order (a stacked pair's upper line, then its lower line).
std::vector<std::string> column_cells(const std::vector<TextLine>& lines) {
  std::vector<std::string> cells;
  for (const TextLine& line : lines) {
    for (const TextRun& r : line) {
      for (const std::string* part : {&r.upper, &r.lower}) {
        for (std::string& ch : characters(*part)) cells.push_back(std::move(ch));
      }
    }
  }
  return cells;
}

// ---------------------------------------------------------------- shapes --

constexpr double kArrowLength = 9.0, kArrowHalfWidth = 3.0, kMarkRadius = 2.0;  // end marks, in pixels

bool inward_arrow(int mark) { return mark == 1 || mark == 9 || mark == 11 || mark == 17 || mark == 31; }
bool outward_arrow(int mark) { return mark == 2 || mark == 10 || mark == 12 || mark == 18 || mark == 32; }

// Dash pattern of a line style, in pixels; empty for a solid line.
const char* dash_pattern(int style) {
  switch (style) {
    case 2: return "8 4";             // dashed
    case 3: return "16 4 2 4";        // chain
    case 4: return "16 4 2 4 2 4";    // chain with two dots
    case 5: return "2 3";             // dotted
    default: return "";
  }
}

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

// A text as the picture lays it out: its lines (or, for a vertical text,
// its cells from the top), and its size in model units when it has a
// height of its own.
struct LaidText {
  TextPlace place{};
  std::vector<TextLine> lines;
  bool vertical = false;            // a vertical text: one cell under the other
  std::vector<std::string> cells;   // a vertical text's characters, from the top
  double font = 0.0;   // font size in model units, 0 when the text has no height
  double cell = 0.0;   // advance of a cell in model units: the record's pitch when it has one
  bool fitted = false; // the record gives the pitch (real 1 + real 2 > 0): lines are fitted to it
};

LaidText lay_out(const ModelElement& el, const TextPlace& t, TextReader& reader, bool dimension) {
  LaidText l;
  l.place = t;
  l.lines = reader.lines(el, dimension);
  l.vertical = el.subtype == kVerticalText;
  if (l.vertical) l.cells = column_cells(l.lines);
  const double pitch = t.width + t.spacing;  // the record's extent of a cell
  l.fitted = pitch > 0 && std::isfinite(pitch);
  if (t.height > 0 && std::isfinite(t.height)) {
    l.font = t.height / kCapEm;
    l.cell = l.fitted ? pitch : (l.vertical ? kLineEm : kCellEm) * l.font;
  }
  return l;
}

// Adds the corners of a laid-out text to the box: its lines above the
// position (the last line on it), its width by the justification, turned
// by its angle about the position; a vertical text's column downwards from
// the position, one cell wide.
void extend_text(Box& box, const LaidText& l) {
  box.add(l.place.x, l.place.y);
  if (l.font <= 0) return;
  double w = 0, bottom = -kDescentEm * l.font, top = l.font;
  if (l.vertical) {
    w = kCellEm * l.font;
    bottom -= static_cast<double>(l.cells.empty() ? 0 : l.cells.size() - 1) * l.cell;
  } else {
    for (const TextLine& line : l.lines) w = std::max(w, line_cells(line) * l.cell);
    top += static_cast<double>(l.lines.size() - 1) * kLineEm * l.font;
  }
  const Anchor a = anchor_of(l.place.justification);
  const double left = a == Anchor::start ? 0.0 : a == Anchor::middle ? -w / 2 : -w;
  const double r = (std::isfinite(l.place.angle_degrees) ? l.place.angle_degrees : 0.0) * kPi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  for (double u : {left, left + w}) {
    for (double v : {bottom, top}) box.add(l.place.x + u * c - v * s, l.place.y + u * s + v * c);
  }
}

void extend(Box& box, const ModelElement& el) {
  switch (el.type) {
    case 1:
      box.add(el.real(0), el.real(1));
      break;
    case 2:
      if (const auto s = line_ends(el)) {
        box.add(s->x1, s->y1);
        box.add(s->x2, s->y2);
      }
      break;
    case 3: {
      if (el.reals() < 5) break;
      const double cx = el.real(0), cy = el.real(1), r = el.real(2), a0 = el.real(3);
      const double s = full_circle(el) ? kTwoPi : arc_sweep(a0, el.real(4));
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
    case kMultiLineType:
      for (const auto& [x, y] : multiline_points(el)) box.add(x, y);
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

  void draw(int model, const ModelElement& el, const LaidText* text) {
    const std::string id = "e" + std::to_string(model) + "_" + std::to_string(el.e.index);
    const std::string attr = " id=\"" + id + "\"";
    double x, y, x2, y2;
    switch (el.type) {
      case 1:
        if (at(el.real(0), el.real(1), x, y)) {
          o_ << "<path" << attr << " d=\"M " << plain(x - 3) << " " << plain(y) << " h 6 M " << plain(x) << " "
             << plain(y - 3) << " v 6\"/>\n";
        }
        break;
      case 2:
        if (const auto s = line_ends(el); s && at(s->x1, s->y1, x, y) && at(s->x2, s->y2, x2, y2)) {
          o_ << "<line" << attr << " x1=\"" << plain(x) << "\" y1=\"" << plain(y) << "\" x2=\"" << plain(x2)
             << "\" y2=\"" << plain(y2) << "\"" << dashes(el) << "/>\n";
          end_mark(id + "_m1", el.mark1, x, y, x - x2, y - y2);
          end_mark(id + "_m2", el.mark2, x2, y2, x2 - x, y2 - y);
        }
        break;
      case 3: {
        if (el.reals() < 5) break;
        const double cx = el.real(0), cy = el.real(1), r = el.real(2), a0 = el.real(3);
        const double pr = length(r);
        if (!(pr > 0) || !std::isfinite(pr) || !at(cx, cy, x, y)) break;
        if (full_circle(el)) {
          o_ << "<circle" << attr << " cx=\"" << plain(x) << "\" cy=\"" << plain(y) << "\" r=\"" << plain(pr)
             << "\"" << dashes(el) << "/>\n";
          break;
        }
        const double s = arc_sweep(a0, el.real(4)), a1 = a0 + s;
        if (!at(cx + r * std::cos(a0), cy + r * std::sin(a0), x, y) ||
            !at(cx + r * std::cos(a1), cy + r * std::sin(a1), x2, y2)) {
          break;
        }
        // The picture's y runs down: the model's counter-clockwise turn is
        // the picture's negative-angle direction (sweep flag 0).
        o_ << "<path" << attr << " d=\"M " << plain(x) << " " << plain(y) << " A " << plain(pr) << " " << plain(pr)
           << " 0 " << (s > kPi ? 1 : 0) << " 0 " << plain(x2) << " " << plain(y2) << "\"" << dashes(el) << "/>\n";
        // Away from the arc at its ends: clockwise at the start, counter-
        // clockwise at the end (picture y downwards).
        end_mark(id + "_m1", el.mark1, x, y, std::sin(a0), std::cos(a0));
        end_mark(id + "_m2", el.mark2, x2, y2, -std::sin(a1), -std::cos(a1));
        break;
      }
      case 15: {
        std::string points;
        for (const auto& [px, py] : curve_points(el)) {
          if (!at(px, py, x, y)) return;
          points += (points.empty() ? "" : " ") + plain(x) + "," + plain(y);
        }
        if (!points.empty()) o_ << "<polygon" << attr << " points=\"" << points << "\"" << dashes(el) << "/>\n";
        else o_ << "<!-- curve " << id << " of subtype " << el.subtype << " not drawn -->\n";
        break;
      }
      case kMultiLineType: {
        const auto pts = multiline_points(el);
        std::vector<std::pair<double, double>> drawn;
        std::string points;
        for (const auto& [px, py] : pts) {
          if (!at(px, py, x, y)) return;
          drawn.emplace_back(x, y);
          points += (points.empty() ? "" : " ") + plain(x) + "," + plain(y);
        }
        if (drawn.size() < 2) break;
        o_ << "<polyline" << attr << " points=\"" << points << "\"" << dashes(el) << "/>\n";
        // The marks at the first and the last point, pointing away from the
        // first and the last segment.
        const auto& [fx, fy] = drawn.front();
        const auto& [sx, sy] = drawn[1];
        const auto& [lx, ly] = drawn.back();
        const auto& [kx, ky] = drawn[drawn.size() - 2];
        end_mark(id + "_m1", el.mark1, fx, fy, fx - sx, fy - sy);
        end_mark(id + "_m2", el.mark2, lx, ly, lx - kx, ly - ky);
        break;
      }
      case 1000:
        if (text != nullptr) draw_text(attr, *text);
        break;
      default:
        break;
    }
  }

 private:
  static constexpr double kFit = 760.0, kMargin = 20.0, kDefaultText = 12.0;

  // Picture coordinates of a model position; false when they are not finite.
  bool at(double x, double y, double& px, double& py) const {
    px = (x - x0_) * scale_ + kMargin;
    py = (y1_ - y) * scale_ + kMargin;
    return std::isfinite(px) && std::isfinite(py) && std::fabs(px) < 1e9 && std::fabs(py) < 1e9;
  }
  double length(double v) const { return v * scale_; }

  static std::string dashes(const ModelElement& el) {
    const std::string d = dash_pattern(el.style);
    return d.empty() ? std::string() : " stroke-dasharray=\"" + d + "\"";
  }

  // The end mark `mark` at (x, y), with (dx, dy) pointing away from the
  // element there (picture coordinates): an inward arrow points along it
  // with its tip at the end, an outward arrow stands outside the end and
  // points back at it, with a tail as long as itself; any other mark but 0
  // is a dot.
  void end_mark(const std::string& id, int mark, double x, double y, double dx, double dy) {
    if (mark == 0) return;
    const double n = std::hypot(dx, dy);
    if (!inward_arrow(mark) && !outward_arrow(mark)) {
      o_ << "<circle id=\"" << id << "\" class=\"mark\" cx=\"" << plain(x) << "\" cy=\"" << plain(y) << "\" r=\""
         << plain(kMarkRadius) << "\" fill=\"black\" stroke=\"none\"/>\n";
      return;
    }
    if (!(n > 0) || !std::isfinite(n)) return;
    const double ux = dx / n, uy = dy / n;
    const double side = inward_arrow(mark) ? -1.0 : 1.0;  // where the head's base lies
    const double bx = x + side * kArrowLength * ux, by = y + side * kArrowLength * uy;
    const double px = -uy * kArrowHalfWidth, py = ux * kArrowHalfWidth;
    o_ << "<path id=\"" << id << "\" class=\"arrow\" d=\"M " << plain(x) << " " << plain(y) << " L " << plain(bx + px)
       << " " << plain(by + py) << " L " << plain(bx - px) << " " << plain(by - py) << " Z";
    if (outward_arrow(mark)) {
      o_ << " M " << plain(bx) << " " << plain(by) << " L " << plain(x + 2 * kArrowLength * ux) << " "
         << plain(y + 2 * kArrowLength * uy);
    }
    o_ << "\" fill=\"black\"/>\n";
  }

  void draw_text(const std::string& attr, const LaidText& l) {
    double x, y;
    if (!at(l.place.x, l.place.y, x, y)) return;
    double size = length(l.font);
    if (!(size > 0) || !std::isfinite(size) || size > 1e6) size = kDefaultText;
    const double angle = std::isfinite(l.place.angle_degrees) ? l.place.angle_degrees : 0.0;
    const Anchor a = anchor_of(l.place.justification);
    // A fitted horizontal text is drawn at its record's pitch: laid out in
    // the font's own advance and scaled across about its position to that
    // pitch (a transform every renderer draws).
    const double cell = length(l.cell);
    const double stretch = l.fitted && !l.vertical && l.font > 0 ? cell / (kCellEm * size) : 1.0;
    const bool scaled = stretch != 1.0 && stretch > 0.0 && std::isfinite(stretch) && cell < 1e6;
    o_ << "<text" << attr << " x=\"" << plain(x) << "\" y=\"" << plain(y) << "\" font-size=\"" << plain(size)
       << "\" fill=\"black\" stroke=\"none\" xml:space=\"preserve\"";
    // A vertical text's cells are placed across by the renderer; a
    // horizontal text's pieces are placed here.
    if (l.vertical && a != Anchor::start) o_ << " text-anchor=\"" << (a == Anchor::middle ? "middle" : "end") << "\"";
    if (angle != 0.0 || scaled) {
      o_ << " transform=\"";
      if (angle != 0.0) o_ << "rotate(" << plain(-angle) << " " << plain(x) << " " << plain(y) << ")";
      if (scaled) {
        o_ << (angle != 0.0 ? " " : "") << "translate(" << plain(x) << " " << plain(y) << ") scale("
           << plain(stretch) << " 1) translate(" << plain(-x) << " " << plain(-y) << ")";
      }
      o_ << "\"";
    }
    o_ << ">";
    if (l.vertical) {
      // One cell under the other at the cell pitch, the first on the
      // position.
      const double pitch = l.font > 0 && cell > 0 && cell < 1e6 ? cell : kLineEm * size;
      for (std::size_t k = 0; k < l.cells.size(); ++k) {
        o_ << "<tspan x=\"" << plain(x) << "\" y=\"" << plain(y + static_cast<double>(k) * pitch) << "\">"
           << xml_escaped(l.cells[k]) << "</tspan>";
      }
      o_ << "</text>\n";
      return;
    }
    // Every piece of a line gets its own place, before the scale: the line
    // starts where the justification puts it for its width in cells, and
    // each piece where the cells before it end, a stacked pair's lower
    // line under its upper one, the next piece past the wider of the two.
    // A renderer then places nothing by its own advance or by a shift
    // carried from the piece before.
    const std::size_t n = l.lines.size();
    const double cap = kCapEm * size, small = kStackedEm * size;
    const double advance = kCellEm * size, small_advance = kCellEm * small;
    for (std::size_t k = 0; k < n; ++k) {
      const TextLine& line = l.lines[k];
      // The last line stands on the position, the others above it.
      const double baseline = y - static_cast<double>(n - 1 - k) * kLineEm * size;
      const double width = line_cells(line) * advance;
      double from = x + (a == Anchor::start ? 0.0 : a == Anchor::middle ? -width / 2 : -width);
      o_ << "<tspan x=\"" << plain(from) << "\" y=\"" << plain(baseline) << "\">";
      for (const TextRun& r : line) {
        if (!r.stacked) {
          piece("", 0.0, from, baseline, r.upper, r.upper_cells * advance);
          from += r.upper_cells * advance;
          continue;
        }
        const bool pair = !r.lower.empty();
        const double raise = (pair ? kUpperRaise : kUpperRaise / 2) * cap;
        piece("upper", small, from, baseline - raise, r.upper, r.upper_cells * small_advance);
        if (pair) piece("lower", small, from, baseline, r.lower, r.lower_cells * small_advance);
        from += r.cells() * small_advance;
      }
      o_ << "</tspan>";
    }
    o_ << "</text>\n";
  }

  // One piece of a text line: its class and size (none when empty or 0),
  // the start of its baseline, its characters and their length in the
  // font's units (textLength, for renderers that fit a piece to it).
  void piece(const char* cls, double size, double x, double y, const std::string& text, double length) {
    if (text.empty()) return;
    o_ << "<tspan";
    if (*cls != '\0') o_ << " class=\"" << cls << "\"";
    if (size > 0.0) o_ << " font-size=\"" << plain(size) << "\"";
    o_ << " x=\"" << plain(x) << "\" y=\"" << plain(y) << "\"";
    if (length > 0.0) o_ << " textLength=\"" << plain(length) << "\" lengthAdjust=\"spacingAndGlyphs\"";
    o_ << ">" << xml_escaped(text) << "</tspan>";
  }

  std::ostream& o_;
  double scale_ = 1.0, x0_ = 0.0, y1_ = 0.0, width_ = 0.0, height_ = 0.0;
};

bool drawable(int type) {
  return type == 1 || type == 2 || type == 3 || type == 15 || type == kMultiLineType || type == 1000;
}
bool dimension_set(int type) { return type == 3015 || type == 3016 || (type >= 3019 && type <= 3021); }

}  // namespace

void write_svg(int model, std::ostream& o) {
  const std::vector<ModelElement> all = read_elements(model);
  std::map<std::int32_t, std::size_t> at;  // header index -> position in all
  for (std::size_t i = 0; i < all.size(); ++i) at[all[i].e.index] = i;
  // Which composite draws each member: the first composite in header order
  // that holds it, 0 when that one is not visible (its members are left
  // out with it). A composite held by another is drawn inside it.
  std::map<std::int32_t, std::int32_t> owner;
  for (const ModelElement& el : all) {
    if (!is_composite(el.type)) continue;
    for (std::int32_t m : el.members) {
      if (owner.count(m) == 0) owner[m] = el.visible() ? el.e.index : 0;
    }
  }
  // What is drawn, in order: every visible element that no composite owns,
  // and each composite as a group of the members it owns, nested composites
  // as groups inside it; every element once (a composite is entered once,
  // so a damaged model whose sets hold each other ends the walk).
  struct Step {
    enum class Kind { open, close, draw } kind;
    const ModelElement* el;
  };
  std::vector<Step> plan;
  std::set<std::int32_t> entered;
  const auto add_set = [&](const ModelElement& top) {
    struct Frame {
      const ModelElement* set;
      std::size_t next;  // the next member to look at
    };
    std::vector<Frame> stack;
    const auto enter = [&](const ModelElement& set) {
      if (!entered.insert(set.e.index).second) return;
      plan.push_back({Step::Kind::open, &set});
      stack.push_back({&set, 0});
    };
    enter(top);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next >= f.set->members.size()) {
        plan.push_back({Step::Kind::close, f.set});
        stack.pop_back();
        continue;
      }
      const std::int32_t m = f.set->members[f.next++];
      const auto it = at.find(m);
      const auto own = owner.find(m);
      if (it == at.end() || own == owner.end() || own->second != f.set->e.index) continue;
      const ModelElement& member = all[it->second];
      if (!member.visible()) continue;
      if (is_composite(member.type)) enter(member);  // `f` is not used after this
      else if (drawable(member.type)) plan.push_back({Step::Kind::draw, &member});
    }
  };
  for (const ModelElement& el : all) {
    if (owner.count(el.e.index) != 0 || !el.visible()) continue;  // drawn with its composite, or not at all
    if (is_composite(el.type)) add_set(el);
    else if (drawable(el.type)) plan.push_back({Step::Kind::draw, &el});
  }
  const LanguageSupport nls;
  TextReader reader(nls);
  std::map<std::int32_t, LaidText> texts;  // header index -> the text laid out
  Box box;
  for (const Step& step : plan) {
    if (step.kind != Step::Kind::draw) continue;
    const ModelElement& el = *step.el;
    if (const auto t = text_place(el)) {
      bool dimension = false;
      for (std::int32_t s : el.sets) {
        const auto it = at.find(s);
        dimension = dimension || (it != at.end() && dimension_set(all[it->second].type));
      }
      extend_text(box, texts.emplace(el.e.index, lay_out(el, *t, reader, dimension)).first->second);
    } else {
      extend(box, el);
    }
  }
  Picture pic(box, o);
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << plain(pic.width()) << "\" height=\""
    << plain(pic.height()) << "\" viewBox=\"0 0 " << plain(pic.width()) << " " << plain(pic.height()) << "\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
    << "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" font-family=\"monospace\">\n";
  for (const Step& step : plan) {
    const ModelElement& el = *step.el;
    switch (step.kind) {
      case Step::Kind::open:
        o << "<g id=\"set" << model << "_" << el.e.index << "\" class=\"type" << el.type << "\">\n";
        break;
      case Step::Kind::close:
        o << "</g>\n";
        break;
      case Step::Kind::draw: {
        const auto t = texts.find(el.e.index);
        pic.draw(model, el, t == texts.end() ? nullptr : &t->second);
        break;
      }
    }
  }
  o << "</g>\n</svg>\n";
}

}  // namespace qz::host
