// The host program's picture of a model, in process: arcs told from circles
// by their sweep alone (in the dump too), drawn the right way round; end
// marks at line and arc ends; line styles as dash patterns; texts as a
// reader sees them (control bytes of dimension texts, double-byte cells,
// common code through the language support) and a view box that holds
// every text; and, rendered by a real renderer, a vertical text, a text of
// character width 5, a multi-line and a note inside a note where their
// records put them. Positions are checked in model units, through the
// picture's own scale found from two point elements of known place.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "host/model_view.h"
#include "support/child_process.h"
#include "support/qz_model.h"
#include "svg_parse.h"
#include "support/scratch_folder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> numbers(const std::string& s) {
  std::vector<double> v;
  std::istringstream in(s);
  std::string w;
  while (in >> w) {
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    if (end != w.c_str() && *end == '\0') v.push_back(d);
  }
  return v;
}

// The picture's scale and place, from two point elements (small crosses,
// "M x-3 y h 6 M x y-3 v 6") of known model positions.
struct Mapping {
  double k = 0, x0 = 0, y0 = 0;  // px = x0 + k x, py = y0 - k y
  double px(double x) const { return x0 + k * x; }
  double py(double y) const { return y0 - k * y; }
  double mx(double px) const { return (px - x0) / k; }
  double my(double py) const { return (y0 - py) / k; }
};
Mapping mapping(const qz::test::Svg& s, const std::string& p, double xp, double yp, const std::string& q, double xq, double yq) {
  const auto a = numbers(s.attrs_of.at(p).at("d")), b = numbers(s.attrs_of.at(q).at("d"));
  const double pax = a[0] + 3, pay = a[1], pbx = b[0] + 3, pby = b[1];
  Mapping m;
  m.k = (pbx - pax) / (xq - xp);
  m.x0 = pax - m.k * xp;
  m.y0 = pay + m.k * yp;
  EXPECT_NEAR((pay - pby) / (yq - yp), m.k, 1e-6) << "the picture keeps its scale in both directions";
  return m;
}

class Picture : public qz::test::BuiltModel {
 protected:
  // An element with these header values (style, line-end marks) and reals.
  ElementPointer store(int type, int subtype, int style, int mark1, int mark2, std::vector<double> reals) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {type, subtype, 1, style, 0, 0, mark1, mark2};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm(hv, static_cast<int>(reals.size()), reals.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  ElementPointer line(double x1, double y1, double x2, double y2, int style = 0, int mark1 = 0, int mark2 = 0) {
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy), a = dy / len, b = -dx / len;
    // Unit normal (a, b), distance, and the positions along the direction
    // (b, -a), which runs from the first point to the second.
    return store(2, 0, style, mark1, mark2, {a, b, a * x1 + b * y1, b * x1 - a * y1, b * x2 - a * y2});
  }
  struct TextSpec {
    int subtype = 0, language = 0;  // the text's code set and, for the common code, its language
    std::string bytes;
    double height = 2.0, width = 0.0, spacing = 0.0;
    int angle_tenths = 0, justification = 0;
  };
  ElementPointer text(double x, double y, const TextSpec& t) {
    std::vector<std::int32_t> w(16 + (t.bytes.size() + 3) / 4, 0);
    std::memcpy(&w[0], &t.height, 8);
    std::int32_t ints[7] = {t.angle_tenths, 0, 0, 0, 0, t.justification, 0};
    C_meqry_txtp2(0, ints, &w[2]);
    std::memcpy(&w[3], &x, 8);
    std::memcpy(&w[5], &y, 8);
    std::memcpy(&w[7], &t.width, 8);
    std::memcpy(&w[10], &t.spacing, 8);
    std::memcpy(&w[16], t.bytes.data(), t.bytes.size());
    const std::int32_t hv[QZ_HEADER_VALUES] = {1000, t.subtype, 1, 0, 0, 0, t.language, 0};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm_l(hv, static_cast<int>(w.size()), w.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  std::string svg_text() {
    std::ostringstream o;
    qz::host::write_svg(model, o);
    return o.str();
  }
  qz::test::Svg svg() {
    const std::string doc = svg_text();
    qz::test::Svg s = qz::test::parse_svg(doc);
    EXPECT_TRUE(s.ok) << s.error << "\n" << doc;
    EXPECT_EQ(doc.find("\\x"), std::string::npos) << doc;
    return s;
  }
  std::string dump() {
    std::ostringstream o;
    qz::host::write_dump(model, o);
    return o.str();
  }
  static std::string id(const ElementPointer& e) { return "e" + std::to_string(e.model) + "_" + std::to_string(e.index); }

};

// The centre and the sweep of an SVG arc path "M x1 y1 A r r 0 fa fs x2
// y2", worked out from the endpoint form of the SVG arc (a circle: the
// centre lies on the chord's bisector, on the side the flags choose).
struct DrawnArc {
  double cx, cy, start, sweep;  // picture coordinates; angles as atan2 in the picture, sweep signed
};
DrawnArc drawn_arc(const std::string& d) {
  const auto v = numbers(d);  // x1 y1 r r 0 fa fs x2 y2
  const double x1 = v[0], y1 = v[1], r = v[2], x2 = v[7], y2 = v[8];
  const bool large = v[5] != 0, positive = v[6] != 0;
  const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
  const double h = std::hypot(hx, hy), dist = std::sqrt(std::max(0.0, r * r - h * h));
  // The centre lies on the chord's normal (-hy, hx), on its positive side
  // when the two flags differ.
  const double nx = -hy / h, ny = hx / h, side = large != positive ? 1.0 : -1.0;
  DrawnArc a{mx + side * dist * nx, my + side * dist * ny, 0, 0};
  a.start = std::atan2(y1 - a.cy, x1 - a.cx);
  double e = std::atan2(y2 - a.cy, x2 - a.cx) - a.start;
  if (positive) {
    while (e < 0) e += 2 * kPi;
  } else {
    while (e > 0) e -= 2 * kPi;
  }
  a.sweep = e;
  return a;
}

TEST_F(Picture, ArcsAreToldFromCirclesBySweepAloneAndDrawnTheRightWayRound) {
  const struct {
    int subtype;
    double a0, a1;       // degrees, as stored
    double sweep;        // degrees, counter-clockwise: 360 for a full circle
    const char* dumped;  // the geometry line of the dump
  } cases[] = {
      {0, 0, 360, 360, "  circle centre 0 0 radius 5\n"},
      {1, 0, 360, 360, "  circle centre 20 0 radius 5\n"},  // a leader note's circle is subtype 1
      {0, 0, 0, 360, "  circle centre 40 0 radius 5\n"},    // no sweep: a whole turn
      {0, 180, 270, 90, "  arc centre 60 0 radius 5 from 180 to 270 degrees\n"},  // a fillet arc
      {0, -180, -90, 90, "  arc centre 80 0 radius 5 from -180 to -90 degrees\n"},
      {1, 90, 360, 270, "  arc centre 100 0 radius 5 from 90 to 360 degrees\n"},
      {0, 300, 30, 90, "  arc centre 120 0 radius 5 from 300 to 30 degrees\n"},  // through angle 0
  };
  const ElementPointer p = build->point(0, -20), q = build->point(120, 20);
  std::vector<ElementPointer> arcs;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    arcs.push_back(store(3, c.subtype, 0, 0, 0, {20.0 * i, 0, 5, c.a0 * kPi / 180, c.a1 * kPi / 180}));
  }
  const std::string d = dump();
  const qz::test::Svg s = svg();
  const Mapping m = mapping(s, id(p), 0, -20, id(q), 120, 20);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.dumped);
    EXPECT_NE(d.find(c.dumped), std::string::npos) << d;
    const std::string a = id(arcs[i]);
    if (c.sweep == 360) {
      ASSERT_EQ(s.tag_of.at(a), "circle");
      EXPECT_NEAR(m.mx(std::stod(s.attrs_of.at(a).at("cx"))), 20.0 * i, 1e-6);
      continue;
    }
    ASSERT_EQ(s.tag_of.at(a), "path");
    const DrawnArc got = drawn_arc(s.attrs_of.at(a).at("d"));
    EXPECT_NEAR(m.mx(got.cx), 20.0 * i, 1e-6);
    EXPECT_NEAR(m.my(got.cy), 0.0, 1e-6);
    // The picture's y runs down: a counter-clockwise sweep in the model is a
    // negative one there. The middle of the drawn arc is the model's.
    EXPECT_NEAR(-got.sweep * 180 / kPi, c.sweep, 1e-6);
    const double mid = (c.a0 + c.sweep / 2) * kPi / 180, drawn_mid = got.start + got.sweep / 2;
    EXPECT_NEAR(m.mx(got.cx + 5 * m.k * std::cos(drawn_mid)), 20.0 * i + 5 * std::cos(mid), 1e-6);
    EXPECT_NEAR(m.my(got.cy + 5 * m.k * std::sin(drawn_mid)), 5 * std::sin(mid), 1e-6);
  }
}

// The first three points of an arrow path ("M tip L base L base Z ...").
struct Arrow {
  double tx, ty, bx, by;  // the tip and the middle of the head's base
};
Arrow arrow(const qz::test::Svg& s, const std::string& mark) {
  const auto v = numbers(s.attrs_of.at(mark).at("d"));
  return {v[0], v[1], (v[2] + v[4]) / 2, (v[3] + v[5]) / 2};
}

TEST_F(Picture, EndMarksStandAtTheEndsTheyBelongTo) {
  // A line from (0, 0) to (40, 0) with the mark at both ends, one per kind:
  // inward arrows point out of the line with their head inside it, outward
  // arrows stand outside and point back at the end, other marks are dots.
  const struct {
    int mark;
    const char* kind;  // "arrow in", "arrow out", "dot" or "" (none)
  } cases[] = {{0, ""},          {1, "arrow in"},  {9, "arrow in"},   {11, "arrow in"}, {17, "arrow in"},
               {31, "arrow in"}, {2, "arrow out"}, {10, "arrow out"}, {12, "arrow out"}, {18, "arrow out"},
               {32, "arrow out"}, {3, "dot"},      {4, "dot"},        {5, "dot"},       {14, "dot"}};
  const ElementPointer p = build->point(0, -10), q = build->point(40, 10);
  std::vector<ElementPointer> lines;
  for (const auto& c : cases) lines.push_back(line(0, 0, 40, 0, 0, c.mark, c.mark));
  const qz::test::Svg s = svg();
  const Mapping m = mapping(s, id(p), 0, -10, id(q), 40, 10);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE("mark " + std::to_string(c.mark));
    const std::string e = id(lines[i]);
    for (const auto& [end, x, inside] : {std::tuple{"_m1", 0.0, 1.0}, std::tuple{"_m2", 40.0, -1.0}}) {
      const std::string mark = e + end;
      if (*c.kind == '\0') {
        EXPECT_EQ(s.tag_of.count(mark), 0u);
        continue;
      }
      ASSERT_EQ(s.tag_of.count(mark), 1u) << mark;
      if (std::string(c.kind) == "dot") {
        EXPECT_EQ(s.tag_of.at(mark), "circle");
        EXPECT_NEAR(m.mx(std::stod(s.attrs_of.at(mark).at("cx"))), x, 1e-6);
        continue;
      }
      const Arrow a = arrow(s, mark);
      EXPECT_NEAR(m.mx(a.tx), x, 1e-6) << "the tip is at the end";
      EXPECT_NEAR(m.my(a.ty), 0, 1e-6);
      EXPECT_NEAR(m.my(a.by), 0, 1e-6) << "the arrow lies along the line";
      const double towards = (m.mx(a.bx) - x) * inside;  // > 0: the head lies on the line's side
      if (std::string(c.kind) == "arrow in") EXPECT_GT(towards, 0);
      else EXPECT_LT(towards, 0);
    }
  }
}

TEST_F(Picture, ArcEndMarksFollowTheArcAndTextsHaveNone) {
  // A quarter arc about the origin from 0 to 90 degrees with inward arrows:
  // at (10, 0) the head lies above the tip (the arc goes on upwards), at
  // (0, 10) right of it.
  const ElementPointer p = build->point(-10, -10), q = build->point(10, 10);
  const ElementPointer a = store(3, 1, 0, 1, 1, {0, 0, 10, 0, kPi / 2});
  // A common-code text keeps its conversion language where lines keep
  // their start mark: it is no end mark.
  const ElementPointer t = text(0, 0, {13, 1, std::string("\0" "7", 2)});
  const qz::test::Svg s = svg();
  const Mapping m = mapping(s, id(p), -10, -10, id(q), 10, 10);
  const Arrow start = arrow(s, id(a) + "_m1"), end = arrow(s, id(a) + "_m2");
  EXPECT_NEAR(m.mx(start.tx), 10, 1e-6);
  EXPECT_NEAR(m.my(start.ty), 0, 1e-6);
  EXPECT_GT(m.my(start.by), 0);
  EXPECT_NEAR(m.mx(start.bx), 10, 1e-6);
  EXPECT_NEAR(m.mx(end.tx), 0, 1e-6);
  EXPECT_NEAR(m.my(end.ty), 10, 1e-6);
  EXPECT_GT(m.mx(end.bx), 0);
  EXPECT_NEAR(m.my(end.by), 10, 1e-6);
  EXPECT_EQ(s.tag_of.count(id(t) + "_m1"), 0u);
}

TEST_F(Picture, LineStylesAreDashPatterns) {
  std::vector<ElementPointer> lines;
  for (int style = 0; style <= 7; ++style) lines.push_back(line(0, style, 10, style, style));
  const ElementPointer ring = store(3, 0, 2, 0, 0, {5, 20, 3, 0, 2 * kPi});
  const ElementPointer bend = store(3, 0, 3, 0, 0, {5, 30, 3, 0, kPi});
  const qz::test::Svg s = svg();
  const auto dashes = [&](const ElementPointer& e) {
    const auto& a = s.attrs_of.at(id(e));
    const auto it = a.find("stroke-dasharray");
    return it == a.end() ? std::string() : it->second;
  };
  // The plain line (0) and the thin line of dimensions, leaders and witness
  // lines (1) are solid; dashed, chain, two-dot chain and dotted lines each
  // have a pattern of their own.
  EXPECT_EQ(dashes(lines[0]), "");
  EXPECT_EQ(dashes(lines[1]), "");
  std::set<std::string> patterns;
  for (int style = 2; style <= 5; ++style) {
    EXPECT_NE(dashes(lines[style]), "") << style;
    patterns.insert(dashes(lines[style]));
  }
  EXPECT_EQ(patterns.size(), 4u);
  EXPECT_EQ(dashes(ring), dashes(lines[2]));
  EXPECT_EQ(dashes(bend), dashes(lines[3]));
}

TEST_F(Picture, TextsReadAsAReaderSeesThem) {
  const std::string z("\0", 1);  // the first byte of a single-byte cell of a double-byte text
  const struct {
    const char* what;
    TextSpec text;
    bool in_dimension;                // a member of a dimension set
    std::vector<std::string> lines;   // the lines shown
    std::string upper, lower;         // the stacked pair, if any
  } cases[] = {
      {"value markers", {3, 0, "\xFF" "30.00\xFF "}, false, {"30.00"}, "", ""},
      {"upper and lower line", {3, 0, "10.02$ 9.99"}, false, {"10.02", " 9.99"}, "", ""},
      {"stacked tolerance pair", {3, 0, "\xFF" "25\xFF\x15\x10+0.1$-0.2\x16"}, false, {"25+0.1-0.2"}, "+0.1", "-0.2"},
      {"tolerance pair in height mode 2", {3, 0, "\xFF" "25\xFF[+0.1$-0.2["}, false, {"25+0.1-0.2"}, "+0.1", "-0.2"},
      {"stacked fraction", {3, 0, "2\x15\x11" "1$\x14\x06" "4\x14\x07\x16"}, false, {"214"}, "1", "4"},
      {"line prefix", {3, 0, "\x14\x13\xFF" "12\xFF"}, false, {"12"}, "", ""},
      {"degree mark", {3, 0, "\xFF" "30!\xFF"}, false, {"30\u00B0"}, "", ""},
      {"a dimension's member of subtype 0", {0, 0, "\xFF" "7\xFF"}, true, {"7"}, "", ""},
      {"a plain text keeps its bytes", {0, 0, "US$ 5!"}, false, {"US$ 5!"}, "", ""},
      {"common code through the language support",
       {13, 1, z + "\x14" + z + "\x13" + z + "\xFF" + z + "3" + z + "0" + z + "\xFF\x45\x41\x41\x40"}, false, {"30\u4E00"}, "",
       ""},
      {"Shift-JIS cells", {11, 0, z + "\xFF" + z + "5" + z + "\xFF\x88\xEA\x81\x40"}, false, {"5\u4E00"}, "", ""},
      {"common code of no language", {13, 0, z + "8\x45\x41"}, false, {"8\uFFFD"}, "", ""},
  };
  std::vector<ElementPointer> texts;
  for (const auto& c : cases) {
    texts.push_back(text(0, 0, c.text));
    if (c.in_dimension) build->dimension({7}, {texts.back()});
  }
  const qz::test::Svg s = svg();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string t = id(texts[i]);
    EXPECT_EQ(s.lines_of(t), c.lines);
    EXPECT_EQ(s.pieces(t, "upper"), c.upper);
    EXPECT_EQ(s.pieces(t, "lower"), c.lower);
  }
}

TEST_F(Picture, TheViewBoxHoldsEveryText) {
  // A text of 20 cells, 2 wide each by the display's rule (width 1.5 and
  // spacing 0.5), at the end of a line; its far corner must lie inside the
  // picture, whatever its angle and justification.
  const struct {
    int angle_tenths, justification;
    double far_x, far_y;  // a far corner of the text's extent, model units
  } cases[] = {
      {0, 0, 50, 2},       // to the right of its position
      {0, 4, -30, 2},      // ending at its position
      {0, 1, -10, 2},      // centred
      {900, 0, 8, 40},     // turned upwards
      {1800, 0, -30, -2},  // upside down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle_tenths) + " " + std::to_string(c.justification));
    TearDown();
    SetUp();
    const ElementPointer p = build->point(0, 0), q = build->point(10, 1);
    build->line(0, 0, 10, 0);
    text(10, 0, {0, 0, std::string(20, 'W'), 2.0, 1.5, 0.5, c.angle_tenths, c.justification});
    const qz::test::Svg s = svg();
    const Mapping m = mapping(s, id(p), 0, 0, id(q), 10, 1);
    const double w = std::stod(s.root_attrs.at("width")), h = std::stod(s.root_attrs.at("height"));
    EXPECT_EQ(s.root_attrs.at("viewBox"), "0 0 " + s.root_attrs.at("width") + " " + s.root_attrs.at("height"));
    const double px = m.px(c.far_x), py = m.py(c.far_y);
    EXPECT_GE(px, 0);
    EXPECT_LE(px, w);
    EXPECT_GE(py, 0);
    EXPECT_LE(py, h);
  }
}

// ---- rendered by a real renderer ----

// A rendered picture in grey levels (0 black, 255 white), read with libpng.
struct Raster {
  int width = 0, height = 0;
  std::vector<unsigned char> grey;
  // The box of the dark pixels (below 128) inside the pixel window [x0, x1]
  // x [y0, y1]; empty (x0 > x1) when there are none.
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1; }
  };
  Box ink(double wx0, double wy0, double wx1, double wy1) const {
    Box b;
    const int xa = std::max(0, static_cast<int>(std::floor(std::min(wx0, wx1))));
    const int xb = std::min(width - 1, static_cast<int>(std::ceil(std::max(wx0, wx1))));
    const int ya = std::max(0, static_cast<int>(std::floor(std::min(wy0, wy1))));
    const int yb = std::min(height - 1, static_cast<int>(std::ceil(std::max(wy0, wy1))));
    for (int y = ya; y <= yb; ++y) {
      for (int x = xa; x <= xb; ++x) {
        if (grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >= 128) continue;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
    }
    return b;
  }
};

bool read_png(const std::string& path, Raster& r) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_GRAY;
  r.width = static_cast<int>(image.width);
  r.height = static_cast<int>(image.height);
  r.grey.assign(PNG_IMAGE_SIZE(image), 255);
  // Transparent parts count as the white background.
  png_color background{255, 255, 255};
  const bool ok = png_image_finish_read(&image, &background, r.grey.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

std::string contents_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scenario run by qzhost in a scratch folder and its picture rendered by
// rsvg-convert: the document, parsed, and the image.
struct Rendered {
  std::string doc;
  qz::test::Svg s;
  Raster raster;
};
void render(const std::string& scenario, const std::filesystem::path& dir, Rendered& r) {
  ASSERT_STRNE(QZHOST_RSVG, "") << "rsvg-convert is needed (Debian: librsvg2-bin)";
  const std::string svg = (dir / "out.svg").string(), png = (dir / "out.png").string();
  const std::string host = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(QZHOST_PROGRAM) + "' '" + scenario +
                           "' --svg '" + svg + "' --transcript /dev/null 2> '" + (dir / "host.err").string() + "'";
  int rc = qz::test::run_shell(host);
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << contents_of(dir / "host.err");
  r.doc = contents_of(svg);
  r.s = qz::test::parse_svg(r.doc);
  ASSERT_TRUE(r.s.ok) << r.s.error << "\n" << r.doc;
  const std::string convert = std::string("'") + QZHOST_RSVG + "' '" + svg + "' -o '" + png + "' 2> '" +
                              (dir / "rsvg.err").string() + "'";
  rc = qz::test::run_shell(convert);
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << contents_of(dir / "rsvg.err");
  ASSERT_TRUE(read_png(png, r.raster));
}

// The scenario pictures.scn, rendered. Its elements, in the order it
// stores them, have the header indices 25 (p), 37 (q), 49 (the wide text),
// 61 (the vertical text), 73 (the multi-line), 85 (the inner note's leg),
// 97 (its text), 109 (the inner note), 121 (the outer note's text), 133
// (the outer note), 145 (the value with a stacked pair), 157 and 169 (the
// centred and the ending value).
class RenderedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = qz::test::scratch_template("qzhost_picture_");
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    Rendered r;
    ASSERT_NO_FATAL_FAILURE(render(std::string(QZHOST_SCENARIOS) + "/pictures.scn", dir, r));
    doc = std::move(r.doc);
    s = std::move(r.s);
    raster = std::move(r.raster);
    m = mapping(s, "e1_25", 0, -20, "e1_37", 100, 40);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The ink inside a window of model coordinates, back in model units.
  struct ModelBox {
    bool empty;
    double x0, y0, x1, y1;
  };
  ModelBox ink(double x0, double y0, double x1, double y1) const {
    const Raster::Box b = raster.ink(m.px(x0), m.py(y0), m.px(x1), m.py(y1));
    // A pixel covers [x, x + 1): its left and right edges.
    return {b.empty(), m.mx(b.x0), m.my(b.y1 + 1), m.mx(b.x1 + 1), m.my(b.y0)};
  }

  std::filesystem::path dir;
  std::string doc;
  qz::test::Svg s;
  Raster raster;
  Mapping m;
};

TEST_F(RenderedPicture, ATextOfCharacterWidthFiveIsAsLongAsItsRecordSays) {
  // Four cells of (5 + 0): the text runs from 0 to 20 along its baseline.
  // In the picture: the font's advance across the line (textLength, in the
  // text's own units), scaled across to the record's length.
  const std::string t = s.attrs_of.at("e1_49").at("transform");
  const auto at = t.find("scale(");
  ASSERT_NE(at, std::string::npos) << t;
  const double stretch = std::stod(t.substr(at + 6));
  const auto tl = doc.find("textLength=\"", doc.find("id=\"e1_49\""));
  ASSERT_NE(tl, std::string::npos);
  EXPECT_NEAR(std::stod(doc.substr(tl + 12)) * stretch / m.k, 20.0, 1e-6);
  // As drawn: from the position to the end of the fourth cell, less the
  // glyphs' side bearings (under a tenth of the 5-wide cell at each end).
  const ModelBox b = ink(-5, -2, 35, 4);
  ASSERT_FALSE(b.empty);
  EXPECT_GE(b.x0, -0.2);
  EXPECT_LE(b.x0, 0.8);
  EXPECT_GE(b.x1, 19.0);
  EXPECT_LE(b.x1, 20.2);
}

TEST_F(RenderedPicture, AVerticalTextStandsOneCellUnderTheOther) {
  // "XYZ" at (80, 0), pitch 2 + 1: the cells stand on y = 0, -3 and -6.
  std::vector<std::pair<double, double>> cells;
  const auto open = doc.find("id=\"e1_61\"");
  ASSERT_NE(open, std::string::npos);
  const auto close = doc.find("</text>", open);
  const std::string text = doc.substr(open, close - open);
  for (std::size_t at = 0; (at = text.find("<tspan x=\"", at)) != std::string::npos; ++at) {
    const double x = std::stod(text.substr(at + 10));
    const auto y = text.find("y=\"", at);
    cells.emplace_back(m.mx(x), m.my(std::stod(text.substr(y + 3))));
  }
  EXPECT_EQ(s.lines_of("e1_61"), (std::vector<std::string>{"X", "Y", "Z"}));
  ASSERT_EQ(cells.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(cells[k].first, 80.0, 1e-6) << k;
    EXPECT_NEAR(cells[k].second, -3.0 * static_cast<double>(k), 1e-6) << k;
  }
  // As drawn: a column one cell wide, from the top of the X (the height
  // 2.5 above its baseline) down to the baseline of the Z.
  const ModelBox b = ink(75, -10, 90, 5);
  ASSERT_FALSE(b.empty);
  EXPECT_NEAR(b.y1, 2.5, 0.4);
  EXPECT_NEAR(b.y0, -6.0, 0.4);
  EXPECT_GE(b.x0, 80.0 - 0.2);
  EXPECT_LE(b.x1 - b.x0, 3.0) << "one cell wide";
}

TEST_F(RenderedPicture, AMultiLineIsAPolylineThroughItsPointsWithItsEndMarks) {
  const double points[][2] = {{0, 20}, {20, 30}, {40, 20}, {60, 30}};
  ASSERT_EQ(s.tag_of.at("e1_73"), "polyline");
  const auto v = numbers([&] {
    std::string p = s.attrs_of.at("e1_73").at("points");
    for (char& c : p) c = c == ',' ? ' ' : c;
    return p;
  }());
  ASSERT_EQ(v.size(), 8u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(m.mx(v[2 * k]), points[k][0], 1e-6) << k;
    EXPECT_NEAR(m.my(v[2 * k + 1]), points[k][1], 1e-6) << k;
    // As drawn: ink at every point.
    EXPECT_FALSE(ink(points[k][0] - 0.3, points[k][1] - 0.3, points[k][0] + 0.3, points[k][1] + 0.3).empty) << k;
  }
  // Inward arrows (mark 1) at the first and the last point, their heads
  // on the first and the last segment.
  const Arrow first = arrow(s, "e1_73_m1"), last = arrow(s, "e1_73_m2");
  EXPECT_NEAR(m.mx(first.tx), 0, 1e-6);
  EXPECT_NEAR(m.my(first.ty), 20, 1e-6);
  EXPECT_GT(m.mx(first.bx), 0);
  EXPECT_GT(m.my(first.by), 20);
  EXPECT_NEAR(m.mx(last.tx), 60, 1e-6);
  EXPECT_NEAR(m.my(last.ty), 30, 1e-6);
  EXPECT_LT(m.mx(last.bx), 60);
  EXPECT_LT(m.my(last.by), 30);
}

TEST_F(RenderedPicture, ANoteInsideANoteIsDrawnWithItsMembersOnce) {
  // The inner note (its leg and text) as a group inside the outer one's,
  // beside the outer note's own text; each element once.
  for (const char* id : {"e1_85", "e1_97", "e1_121"}) {
    const std::string attr = std::string("id=\"") + id + "\"";
    ASSERT_NE(doc.find(attr), std::string::npos) << id;
    EXPECT_EQ(doc.find(attr), doc.rfind(attr)) << id;
  }
  EXPECT_EQ(s.group_of.at("e1_85"), "set1_109");
  EXPECT_EQ(s.group_of.at("e1_97"), "set1_109");
  EXPECT_EQ(s.group_of.at("set1_109"), "set1_133");
  EXPECT_EQ(s.group_of.at("e1_121"), "set1_133");
  EXPECT_EQ(s.lines_of("e1_97"), std::vector<std::string>{"NOTE"});
  // As drawn: the leg from (40, -10) to (55, -10) and the two texts.
  const ModelBox leg = ink(38, -10.5, 55.5, -9.5);
  ASSERT_FALSE(leg.empty);
  EXPECT_NEAR(leg.x0, 40, 0.3);
  EXPECT_NEAR(leg.x1, 55, 0.3);
  EXPECT_FALSE(ink(56, -11, 66, -8.5).empty) << "the inner note's text";
  EXPECT_FALSE(ink(20, -15, 30, -12.5).empty) << "the outer note's text";
}

// At the functions' own pitch, 2.5 a cell: the value "20.00" takes its
// five cells from 10 to 22.5, and its stacked pair (0.6 of the size) the
// next 4 cells of 1.5, to 28.5, the upper line raised over the lower one
// and both starting where the value ends.
TEST_F(RenderedPicture, AFittedStackedPairStandsStackedAfterItsValue) {
  EXPECT_EQ(s.lines_of("e1_145"), std::vector<std::string>{"20.000.100.20"});
  EXPECT_EQ(s.pieces("e1_145", "upper"), "0.10");
  EXPECT_EQ(s.pieces("e1_145", "lower"), "0.20");
  // Side bearings take off under a tenth of a cell at each end.
  const ModelBox value = ink(9, 7.5, 22.45, 11.5);
  ASSERT_FALSE(value.empty);
  EXPECT_NEAR(value.x0, 10.0, 0.35);
  EXPECT_NEAR(value.x1, 22.5, 0.35);
  EXPECT_TRUE(ink(21.8, 7.5, 22.45, 11.5).empty == false) << "the last 0 reaches its cell's end";
  // The pair: its upper line from 1.75 above the baseline (2.5 x 0.7) up to
  // 1.5 higher, its lower line on the baseline.
  const ModelBox upper = ink(22.45, 9.65, 30, 11.5), lower = ink(22.45, 7.5, 30, 9.65);
  ASSERT_FALSE(upper.empty);
  ASSERT_FALSE(lower.empty);
  for (const ModelBox* b : {&upper, &lower}) {
    EXPECT_GE(b->x0, 22.5) << "after the value";
    EXPECT_NEAR(b->x0, 22.5, 0.3);
    EXPECT_NEAR(b->x1, 28.5, 0.3);
  }
  EXPECT_NEAR(upper.x0, lower.x0, 0.15) << "the lower line starts under the upper one";
  EXPECT_NEAR(upper.x1, lower.x1, 0.15);
  EXPECT_NEAR(lower.y0, 8.0, 0.3);
  EXPECT_NEAR(upper.y0, 9.75, 0.3);
  EXPECT_GT(upper.y0, lower.y1 - 0.15) << "stacked: the upper line above the lower one";
  EXPECT_TRUE(ink(28.8, 7, 36, 12).empty) << "nothing past the pair";
}

// Five cells of 2.5 (12.5 long) centred on x = 50, and ending at x = 75.
TEST_F(RenderedPicture, FittedTextsStandWhereTheirJustificationPutsThem) {
  const struct {
    const char* what;
    double from, to;  // the text's cells along the baseline
  } cases[] = {{"centred", 43.75, 56.25}, {"ending", 62.5, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelBox b = ink(c.from - 3, 11.5, c.to + 3, 15);
    ASSERT_FALSE(b.empty);
    EXPECT_NEAR(b.x0, c.from, 0.35);
    EXPECT_NEAR(b.x1, c.to, 0.35);
    EXPECT_NEAR((b.x0 + b.x1) / 2, (c.from + c.to) / 2, 0.15);
  }
}

// The sample horizontal dimension: its value "30.00" is centred on its
// dimension line's middle, as the record puts it (justification 2 at the
// line's middle).
TEST(RenderedSample, TheHorizontalDimensionsValueIsCentredOnItsLine) {
  std::string tmpl = qz::test::scratch_template("qzhost_picture_");
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
  Rendered r;
  render(std::string(QZHOST_SAMPLES) + "/horizontal.scn", dir, r);
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(HasFatalFailure());
  // The value's text and, in its dimension's group, the line with arrows.
  std::string text, line;
  for (const auto& [id, tag] : r.s.tag_of) {
    if (tag == "text" && r.s.lines_of(id) == std::vector<std::string>{"30.00"}) text = id;
  }
  ASSERT_NE(text, "") << r.doc;
  for (const auto& [id, tag] : r.s.tag_of) {
    const auto mark = r.s.attrs_of.find(id + "_m1");
    if (tag == "line" && r.s.group_of.at(id) == r.s.group_of.at(text) && mark != r.s.attrs_of.end() &&
        mark->second.count("class") != 0 && mark->second.at("class") == "arrow") {
      line = id;
    }
  }
  ASSERT_NE(line, "") << r.doc;
  const auto& l = r.s.attrs_of.at(line);
  const double x1 = std::stod(l.at("x1")), x2 = std::stod(l.at("x2")), y = std::stod(l.at("y1"));
  ASSERT_EQ(l.at("y1"), l.at("y2")) << "a horizontal dimension line";
  const double size = std::stod(r.s.attrs_of.at(text).at("font-size"));
  // Above the line (the text stands on it), between the arrowheads.
  const Raster::Box b = r.raster.ink(std::min(x1, x2) + 12, y - size, std::max(x1, x2) - 12, y - 4);
  ASSERT_FALSE(b.empty());
  const double middle = (b.x0 + b.x1 + 1) / 2.0;
  EXPECT_NEAR(middle, (x1 + x2) / 2, 1.0) << "ink from " << b.x0 << " to " << b.x1 + 1 << ", line from " << x1
                                          << " to " << x2;
}

}  // namespace
