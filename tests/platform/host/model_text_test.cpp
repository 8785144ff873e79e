// The host program's readers in process: the text form of the model
// builder (every kind, the same model as the builder's code, header values
// and the work-station element, faults with their lines, what a named file's
// faults may quote), the scenario reader (every directive, settings in file
// order, call arguments, faults with their lines), the table of settings
// blocks against the blocks the data library exports, the dump (every fact
// it shows, the raw records) and the picture of a model with hidden, erased
// and not-shown elements, and damaged input of every reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <random>
#include <sstream>
#include <string>

#include "host/model_text.h"
#include "host/model_view.h"
#include "host/scenario.h"
#include "dwm_record.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzut1.h"
#include "qzvmi2.h"
#include "support/child_process.h"
#include "support/qz_model.h"
#include "svg_parse.h"

namespace {

using qz::host::build_model;
using qz::host::ModelStep;
using qz::host::read_model_text;
using qz::host::read_scenario;
using qz::host::FiledDrawing;
using qz::host::OverlayMember;
using qz::host::Setting;

constexpr const char* kDrawing =
    "# a drawing\n"
    "header\n"
    "view\n"
    "base = line 0 0 10 0\n"
    "side = line 10 0 10 5\n"
    "ring = circle 5 5 2\n"
    "bend = arc 0 5 3 0 90\n"
    "spot = point 3 4\n"
    "label = text 1 8 height 1.5 angle 30 Toy  drawing \n"
    "pair = set 3011 0 base side\n"
    "dim = dimension 10 0.5 members base\n"
    "attribute spot 7 8\n"
    "detail active\n"
    "point 1 1\n";

class HostModel : public qz::test::CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    model = C_mltmi_miopen(12, 16);
    ASSERT_GT(model, 0);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    ASSERT_EQ(C_mltmi_miactv(model), 0);
  }
  std::string dump() {
    std::ostringstream o;
    qz::host::write_dump(model, o);
    return o.str();
  }
  std::string svg() {
    std::ostringstream o;
    qz::host::write_svg(model, o);
    return o.str();
  }
  int model = 0;
};

TEST_F(HostModel, TheTextFormBuildsWhatTheBuildersCodeBuilds) {
  const auto read = read_model_text(kDrawing);
  ASSERT_TRUE(read.ok()) << read.error_line << ": " << read.error;
  ASSERT_EQ(read.steps.size(), 13u);
  EXPECT_EQ(read.steps[7].text, "Toy  drawing") << "the rest of the line, trailing blanks removed";
  EXPECT_EQ(read.steps[7].line, 9);
  const auto built = build_model(read, model);
  ASSERT_TRUE(built.ok()) << built.error_line << ": " << built.error;
  EXPECT_EQ(built.names.at("dim").index, 121) << "the sub-data element is stored before its dimension";
  EXPECT_MODEL_SOUND(model);
  const auto from_text = qz::test::RawModel{model}.snapshot();

  // The same model through the tests' builder, in a second model.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  qz::test::ModelBuilder b(other);
  b.model_header();
  b.view();
  const ElementPointer base = b.line(0, 0, 10, 0), side = b.line(10, 0, 10, 5);
  b.circle(5, 5, 2);
  b.arc(0, 5, 3, 0, 90 * 3.14159265358979323846 / 180.0);
  const ElementPointer spot = b.point(3, 4);
  b.text(1, 8, "Toy  drawing", 1.5, 300);
  b.set(3011, 0, {base, side});
  b.dimension({10, 0.5}, {base});
  b.attribute(spot, {7, 8});
  b.detail(true);
  b.point(1, 1);
  EXPECT_EQ(qz::test::RawModel{other}.snapshot(), from_text);
}

TEST(ModelText, FaultsAreReportedWithTheirLine) {
  const struct {
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"header\nwall 1 2\n", 2, "unknown element kind 'wall'"},
      {"line 0 0 1\n", 1, "line needs X1 Y1 X2 Y2"},
      {"line 0 0 x 1\n", 1, "bad number 'x'"},
      {"line 0 0 0 0\n", 1, "two distinct points"},
      {"point 1e999 0\n", 1, "bad number"},
      {"point nan 0\n", 1, "bad number"},
      {"\n\ncircle 0 0 0\n", 3, "radius must be above 0"},
      {"arc 0 0 1 0\n", 1, "arc needs CX CY R A0 A1"},
      {"a = point 1 1\na = point 2 2\n", 2, "given twice"},
      {"1a = point 1 1\n", 1, "bad name"},
      {"a =\n", 1, "must follow '='"},
      {"set 3011 0 nobody\n", 1, "no element named 'nobody'"},
      {"a = point 0 0\nset 3011 0 a a\n", 2, "named twice"},
      {"set 3011 300\n", 1, "subtype must lie in 0 to 255"},
      {"a = point 0 0\ndimension 1 2 a\n", 2, "bad value 'a'; expected dimension VALUE... members MEMBER..."},
      {"dimension 1 2\n", 1, "needs the word members"},
      {"a = point 0 0\nb = attribute a\nattribute b\n", 3, "cannot own an attribute"},
      {"attribute\n", 1, "attribute needs OWNER"},
      {"a = point 0 0\nattribute a 1.5\n", 2, "bad word '1.5'"},
      {"view 1\n", 1, "takes no values"},
      {"detail passive\n", 1, "only the word active"},
      {"text 0 0 height -1 x\n", 1, "must not be negative"},
      {"text 0 0 " + std::string(517, 'x') + "\n", 1, "at most 516 bytes"},
      {"point 0 0\n" + std::string(5000, ' ') + "\n", 2, "longer than"},
      {std::string("point 0 0\npoint 1\0 1\n", 21), 2, "zero byte"},
      // Numbers beyond the bound of a drawing.
      {"point 1e10 0\n", 1, "number '1e10' lies beyond +-1e9"},
      {"line 0 0 -1.5e9 1\n", 1, "lies beyond"},
      {"text 0 0 height 2e9 x\n", 1, "height needs a number"},
      // Text parameters and multi-lines.
      {"text 0 0 justification 16 x\n", 1, "justification must lie in 0 to 15"},
      {"text 0 0 justification 1.5 x\n", 1, "justification needs a whole number"},
      {"text 0 0 subtype 256 x\n", 1, "subtype must lie in 0 to 255"},
      {"text 0 0 width -1 x\n", 1, "the character width must not be negative"},
      {"text 0 0 spacing -2e9 x\n", 1, "spacing needs a number"},
      {"multiline 0 0\n", 1, "multiline needs X1 Y1 X2 Y2"},
      {"multiline 0 0 1 1 2\n", 1, "multiline needs X1 Y1 X2 Y2"},
      {"multiline 0 0 1 1 1 1\n", 1, "two following points of a multi-line are equal"},
      {"multiline 0 0 1 y\n", 1, "bad number 'y'"},
      {[] {
         std::string line = "multiline";
         for (int k = 0; k < 401; ++k) line += " " + std::to_string(k) + " 0";
         return line + "\n";
       }(),
       1, "at most 400 points"},
      {"a = point 0 0\ndimension 1e300 members a\n", 2, "value '1e300' lies beyond"},
      // Header values.
      {"values\n", 1, "values needs ELEMENT"},
      {"a = point 0 0\nvalues a\n", 2, "values needs ELEMENT"},
      {"a = point 0 0\nvalues a width 256\n", 2, "width lies in 0 to 255"},
      {"a = point 0 0\nvalues a ends 0 -1\n", 2, "ends lies in 0 to 255"},
      {"a = point 0 0\nvalues a style 40000\n", 2, "style lies in -32768 to 32767"},
      {"a = point 0 0\nvalues a ends 1\n", 2, "ends needs START END"},
      {"a = point 0 0\nvalues a colour x\n", 2, "bad value 'x' of colour"},
      {"a = point 0 0\nvalues a hue 3\n", 2, "unknown header value 'hue'"},
      {"values ghost style 1\n", 1, "no element named 'ghost'"},
      {"a = point 0 0\nv = values a style 1\n", 2, "values lines name no element"},
      // The work-station element.
      {"workstation 1\n", 1, "takes no values"},
      {"window 8 0 0 0 1\n", 1, "numbered 1 to 7"},
      {"window 1 0 0 0\n", 1, "window needs N CX CY ROTATION SCALE"},
      {"window 1 0 0 0 1e12\n", 1, "lies beyond"},
      {"screen 5 1 50 50\n", 1, "numbered 1 to 4"},
      {"screen 1 1 50\n", 1, "screen needs N LAYOUT A B"},
      {"screen 1 1 50 50 0 0 0 0\n", 1, "at most 4 viewports"},
  };
  for (const auto& c : cases) {
    const auto r = read_model_text(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error_line, c.line) << c.text;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " gave: " << r.error;
    EXPECT_TRUE(r.steps.empty());
  }
  // Line numbers can count from the line of an inline block.
  EXPECT_EQ(read_model_text("header\nbad\n", 40).error_line, 41);
}

// A model or script file that a scenario names may be one its user cannot
// read: its fault messages quote only words that parsed as their place
// expects, never the word at fault; a scenario's own text is quoted whole.
TEST(ModelText, FilesNamedByAScenarioQuoteOnlyWhatParsed) {
  using qz::host::Quoting;
  const struct {
    std::string text;
    bool model;            // a model description, else a script
    const char* hidden;    // never in the message of a named file; nullptr: nothing hidden
    const char* quoted;    // in the message of either kind of file
  } cases[] = {
      {"root:x:0:0:root:/root:/bin/bash\n", true, "root", "unknown element kind"},
      {"secret 1 2\n", true, "secret", "unknown element kind"},
      {"point 0 hunter2\n", true, "hunter2", "bad number"},
      {"a = point 0 0\nattribute a pa55\n", true, "pa55", "bad word"},
      {"header\nset 3011 0 ghost\n", true, nullptr, "no element named 'ghost'"},
      {"root:x:0:0:root:/root:/bin/bash\n", false, "root", "unknown action"},
      {"pick 1:25 hunter2\n", false, "hunter2", "unknown word"},
      {"selection 1 token abc\n", false, "token", "unknown word"},
  };
  for (const auto& c : cases) {
    for (const Quoting q : {Quoting::words, Quoting::parsed}) {
      const std::string error = c.model ? read_model_text(c.text, 1, q).error : qz::host::read_script(c.text, 1, q).error;
      EXPECT_NE(error.find(c.quoted), std::string::npos) << c.text << " gave: " << error;
      if (c.hidden == nullptr) continue;
      if (q == Quoting::parsed) {
        EXPECT_EQ(error.find(c.hidden), std::string::npos) << c.text << " gave: " << error;
      } else {
        EXPECT_NE(error.find(c.hidden), std::string::npos) << "a scenario's own text is quoted: " << error;
      }
    }
  }
  // A quoted name is cut short in a named file.
  const std::string long_name(60, 'n');
  const std::string error = read_model_text("set 3011 0 " + long_name + "\n", 1, Quoting::parsed).error;
  EXPECT_NE(error.find("'" + std::string(32, 'n') + "'"), std::string::npos) << error;
}

TEST_F(HostModel, ARefusedStoreIsReportedWithItsLine) {
  qz::vmi1::fail_store(3);
  const auto built = build_model(read_model_text("header\nview\npoint 1 2\npoint 3 4\n"), model);
  EXPECT_FALSE(built.ok());
  EXPECT_EQ(built.error_line, 3);
  EXPECT_NE(built.error.find("status 100"), std::string::npos) << built.error;
  // A set of a type that is no set type is refused by the model interface.
  const auto bad_set = build_model(read_model_text("a = point 0 0\nset 2 0 a\n"), model);
  EXPECT_EQ(bad_set.error_line, 2);
}

TEST_F(HostModel, TheDumpShowsEveryLiveElementInPlainNumbers) {
  ASSERT_TRUE(build_model(read_model_text(kDrawing), model).ok());
  const std::string d = dump();
  // Built elements carry the header values 0; the line record of base runs
  // from (0, 0) to (10, 0): direction (1, 0), normal (0, 1), distance 0,
  // parameters 0 and 10 (t = ny x - nx y).
  const std::string plain_header = "  header style 0 width 0 colour 0 ends 0 0\n";
  for (const std::string& line : {
           std::string("model 1: 14 elements, header end 169,"),
           "1:25 type 2 subtype 0 view 1:13 status shown (word 00000001)\n" + plain_header +
               "  line from 0 0 to 10 0\n  line normal 0 1 distance 0 parameters 0 10\n  in sets 1:97 1:121\n",
           "1:49 type 3 subtype 0 view 1:13 status shown (word 00000001)\n" + plain_header +
               "  circle centre 5 5 radius 2\n",
           std::string("  arc centre 0 5 radius 3 from 0 to 90 degrees\n"),
           "1:73 type 1 subtype 0 view 1:13 status shown (word 00000001)\n" + plain_header +
               "  point 3 4\n  attributes 1:133\n",
           std::string("  text at 1 8\n  text height 1.5 angle 30 justification 0\n  text size width 0 spacing 0\n"
                       "  text parameters reals 0 0 integers 0 0 0 0 0 0 0 0\n  text bytes \"Toy  drawing\"\n"),
           "1:97 type 3011 subtype 0 view 1:13 status shown (word 00000001)\n" + plain_header + "  members 1:25 1:37\n",
           "1:109 type 3009 subtype 0 view 1:13 status shown (word 00000001)\n" + plain_header + "  values 10 0.5\n",
           // A dimension set made by the builder records no code; its
           // special data are its sub-data element's values.
           "1:121 type 3015 subtype 1 view 1:13 status shown (word 00000001)\n" + plain_header +
               "  recorded code 0\n  special data 10 0.5\n  members 1:109 1:25\n",
           "1:133 type 3008 subtype 0 view 1:13 status shown (word 00000001)\n" + plain_header +
               "  data 2 words: 7 8\n",
           std::string("1:157 type 1 subtype 0 view 1:145 status shown"),
       }) {
    EXPECT_NE(d.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << d;
  }
}

// Header values, a justified text, a dimension's recorded code, the
// work-station element and the raw records, as a description sets them and
// the dump shows them.
TEST_F(HostModel, TheDumpShowsHeaderValuesCodesWindowsAndRecords) {
  const auto read = read_model_text(
      "header\n"
      "view\n"
      "a = line 0 0 10 0\n"
      "values a style 2 width 3 colour 5 ends 1 4\n"
      "t = text 5 5 height 2 Label\n"
      "p = point 3 4\n"
      "values p style -7\n"
      "d = dimension 10 0 members a\n"
      // 3021 = 11 * 256 + 205: the two end-mark bytes make the halfword.
      "values d ends 11 205\n"
      "ws = workstation\n"
      "window 1 30 5 -180 2.5\n"
      "window 7 0 0 90 1\n"
      "screen 2 4 40 60 0 1 2 45 3 1 0 0 0 0.5\n");
  ASSERT_TRUE(read.ok()) << read.error_line << ": " << read.error;
  const auto built = build_model(read, model);
  ASSERT_TRUE(built.ok()) << built.error_line << ": " << built.error;
  const ElementPointer a = built.names.at("a"), t = built.names.at("t"), p = built.names.at("p");
  // The values are where the model interface reads them, and only there.
  EXPECT_EQ(C_mgqry_getgt(&a), 2);
  EXPECT_EQ(C_mgqry_getsgt(&a), 0);
  EXPECT_EQ(C_mgqry_gethls(&a), 2);
  EXPECT_EQ(C_mgqry_gethlw(&a), 3);
  EXPECT_EQ(C_mgqry_gethcolr(&a), 5);
  EXPECT_EQ(C_mgqry_gethend1(&a), 1);
  EXPECT_EQ(C_mgqry_gethend2(&a), 4);
  EXPECT_EQ(C_mgqry_gethls(&p), -7) << "the line style is a signed halfword";
  EXPECT_EQ(C_mgqry_gethcolr(&p), 0);
  // Justification 4 (the text ends at its position), packed as the text
  // services pack integer parameter 5.
  qz::test::RawModel raw{model};
  std::int32_t ints[7] = {0, 0, 0, 0, 0, 4, 0};
  std::int32_t packed = 0;
  C_meqry_txtp2(0, ints, &packed);
  raw.set_d(raw.h(t.index + 7) + 2 + 2, packed);

  std::ostringstream o;
  qz::host::write_dump(model, o, {.records = true});
  const std::string d = o.str();
  for (const std::string& line : {
           std::string("1:25 type 2 subtype 0 view 1:13 status shown (word 00000001)\n"
                       "  header style 2 width 3 colour 5 ends 1 4\n"),
           std::string("1:37 type 1000 subtype 0 view 1:13 status shown (word 00000001)\n"
                       "  header style 0 width 0 colour 0 ends 0 0\n"
                       "  text at 5 5\n  text height 2 angle 0 justification 4\n  text size width 0 spacing 0\n"
                       "  text parameters reals 0 0 integers 0 0 0 0 4 0 0 0\n  text bytes \"Label\"\n"),
           // Point (3, 4): the doubles 3 and 4 are the words 0 0x40080000
           // and 0 0x40100000.
           std::string("1:49 type 1 subtype 0 view 1:13 status shown (word 00000001)\n"
                       "  header style -7 width 0 colour 0 ends 0 0\n  point 3 4\n"
                       // The only point of the view: its chain runs from the
                       // view to the view.
                       "  header work 0 up 1:13 down 1:13\n"
                       "  data record 4 words: 0 1074266112 0 1074790400\n  data record reals: 3 4\n"),
           std::string("1:73 type 3015 subtype 1 view 1:13 status shown (word 00000001)\n"
                       "  header style 0 width 0 colour 0 ends 11 205\n  recorded code 3021\n"
                       "  special data 10 0\n  members 1:61 1:25\n"),
           // Seven windows (1 and 7 defined), the screens since one was
           // saved: screen 2 as given, its last two viewports page 0 at
           // (0, 0), rotation 0, scale 1; the others as the expansion left
           // them, layout code 0.
           std::string("1:85 type 3017 subtype 0 view 1:13 status none (word 00000000)\n"
                       "  header style 0 width 0 colour 0 ends 0 0\n"
                       "  window 1 centre 30 5 rotation -180 scale 2.5\n  window 2 undefined\n"
                       "  window 3 undefined\n  window 4 undefined\n  window 5 undefined\n  window 6 undefined\n"
                       "  window 7 centre 0 0 rotation 90 scale 1\n"
                       "  screen 1 undefined\n"),
           std::string("  screen 2 layout 4 split 40 60\n"
                       "  screen 2 viewport 1 page 0 centre 1 2 rotation 45 scale 3\n"
                       "  screen 2 viewport 2 page 1 centre 0 0 rotation 0 scale 0.5\n"
                       "  screen 2 viewport 3 page 0 centre 0 0 rotation 0 scale 1\n"
                       "  screen 2 viewport 4 page 0 centre 0 0 rotation 0 scale 1\n"
                       "  screen 3 undefined\n  screen 4 undefined\n"),
           std::string("  data record 240 words:"),
       }) {
    EXPECT_NE(d.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << d;
  }
  // Window 1's rotation is kept in radians: -pi.
  EXPECT_NE(d.find("  data record reals: 30 5 -3.141592654 2.5 0 0 0 0"), std::string::npos) << d;

  std::ostringstream w;
  qz::host::write_windows(model, w);
  EXPECT_EQ(w.str().rfind("  work-station element 1:85\n  window 1 centre 30 5 rotation -180 scale 2.5\n", 0), 0u)
      << w.str();
  // Raw reals are printed only when asked for.
  EXPECT_EQ(dump().find("data record"), std::string::npos);
}

// A text's parameters and subtype and a multi-line, as a description sets
// them: the text services read them back, and the dump shows them.
TEST_F(HostModel, TextParametersAndMultiLinesAreStoredAsTheirReadersRead) {
  const auto built = build_model(read_model_text("header\nview\n"
                                                 "t = text 4 5 height 2.5 angle 90 justification 1 width 5 spacing 0.5 "
                                                 "subtype 3 Wide\n"
                                                 "v = text 0 0 height 2 subtype 4 width 2 spacing 1 XYZ\n"
                                                 "m = multiline 0 0 10 0 10 5\n"
                                                 // Set closer than its width, as the dimensioning
                                                 // function writes its texts.
                                                 "c = text 0 10 height 2.5 width 2 spacing -0.5 20.00\n"),
                                 model);
  ASSERT_TRUE(built.ok()) << built.error_line << ": " << built.error;
  const ElementPointer t = built.names.at("t"), v = built.names.at("v"), m = built.names.at("m");
  double position[2] = {};
  TextParameters p{};
  int length = 0, status = -1;
  char bytes[600] = {};
  C_cptxt_gettxt(position, &p, &length, bytes, &t, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(C_mgqry_getsgt(&t), 3);
  EXPECT_EQ(position[0], 4.0);
  EXPECT_EQ(position[1], 5.0);
  EXPECT_EQ(p.reals[0], 2.5f);
  EXPECT_EQ(p.reals[1], 5.0f) << "real 1, the character width";
  EXPECT_EQ(p.reals[2], 0.5f) << "real 2, the spacing";
  EXPECT_EQ(p.ints[0], 900) << "integer 0, the angle in tenths of a degree";
  EXPECT_EQ(p.ints[5], 1) << "integer 5, the justification";
  // A vertical text of three bytes: one blank fills the word, and its
  // padding count says so; the text services give the three bytes back.
  int count = 0;
  EXPECT_EQ(C_cptxt_getvtmax(&v, &count), 0);
  EXPECT_EQ(count, 1);
  int kind[2] = {};
  C_cptxt_brktxt(3, &v, kind, nullptr, nullptr, &length, bytes, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(length)), "XYZ");
  EXPECT_EQ(C_mgqry_getgt(&m), 21);
  const ElementPointer c = built.names.at("c");
  C_cptxt_gettxt(position, &p, &length, bytes, &c, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(p.reals[1], 2.0f);
  EXPECT_EQ(p.reals[2], -0.5f) << "a negative spacing is kept";
  EXPECT_MODEL_SOUND(model);

  const std::string d = dump();
  for (const std::string& line : {
           std::string("1:25 type 1000 subtype 3 view 1:13 status shown (word 00000001)\n"
                       "  header style 0 width 0 colour 0 ends 0 0\n  text at 4 5\n"
                       "  text height 2.5 angle 90 justification 1\n  text size width 5 spacing 0.5\n"
                       "  text parameters reals 0 0 integers 0 0 0 0 1 0 0 0\n  text bytes \"Wide\"\n"),
           std::string("  text size width 2 spacing 1\n  text parameters reals 0 0 integers 0 0 0 0 0 0 0 0 padding 1\n"
                       "  text bytes \"XYZ \"\n"),
           std::string("1:49 type 21 subtype 0 view 1:13 status shown (word 00000001)\n"
                       "  header style 0 width 0 colour 0 ends 0 0\n  multi-line of 3 points: 0 0 10 0 10 5\n"),
           std::string("  text at 0 10\n  text height 2.5 angle 0 justification 0\n  text size width 2 spacing -0.5\n"),
       }) {
    EXPECT_NE(d.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << d;
  }
}

// Every status bit by its name, the additional-data items one a line, the
// width table and the grid, as the functions that own them write them.
TEST_F(HostModel, TheDumpDecodesStatusBitsItemsWidthsAndTheGrid) {
  const auto built = build_model(read_model_text("header\nview\na = line 0 0 10 0\nb = line 0 5 10 5\n"), model);
  ASSERT_TRUE(built.ok()) << built.error;
  const ElementPointer a = built.names.at("a"), b = built.names.at("b");
  // A user style and a user width on the first line (items 5001 and 5002:
  // width-table entry 1, attribute 3), a bare item of another code on the
  // second.
  ASSERT_EQ(C_styl2_chgstyl(&a, 205, 11, -12), 0);
  ASSERT_EQ(C_styl2_chgwdth(&a, 100, 0.35, 3), 0);
  const std::int32_t other[2] = {7, 8};
  ASSERT_EQ(C_mgrpl_repadta(&b, 1, 5004, 2, other), 0);
  // A grid of x pitches 10 and 5, y pitch 2.5, origin (1, 2), snap on.
  const std::int32_t header[9] = {0, 1, 0, 2, 1, 0, 0, 0, 0};
  const double origin[2] = {1, 2}, xp[2] = {10, 5}, yp[1] = {2.5};
  ElementPointer grid{};
  int status = -1;
  C_grid_makgrd(1, header, origin, xp, yp, &grid, &status);
  ASSERT_EQ(status, 0);
  // Status bits: shown, bright, group 2, symbol and one no writer names.
  qz::test::RawModel raw{model};
  raw.set_h(b.index + 4, 0x1 | 0x800 | 0x40000 | 0x1000000 | 0x40);

  const std::string d = dump();
  for (const std::string& line : {
           std::string("  additional 5001 user style data 11 -12\n  additional 5002 width entry 1 attribute 3\n"),
           std::string("status shown 0x40 bright group-2 symbol (word 01040841)\n"),
           std::string("  additional 5004 2 words: 7 8\n"),
           std::string("  width table of 1 entries\n  width entry 1 uses 1 width 0.35\n"),
           std::string("  grid origin 1 2 snap 1 x pitches 10 5 y pitches 2.5\n"),
       }) {
    EXPECT_NE(d.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << d;
  }
}

TEST_F(HostModel, AModelWithoutAWorkStationElementSaysSo) {
  ASSERT_TRUE(build_model(read_model_text("header\nview\npoint 1 1\n"), model).ok());
  std::ostringstream w;
  qz::host::write_windows(model, w);
  EXPECT_EQ(w.str(), "  no work-station element\n");
}

// The additional-data record of an element shows with the raw records.
TEST_F(HostModel, TheRawRecordsIncludeTheAdditionalData) {
  const auto built = build_model(read_model_text("header\nview\np = point 1 1\n"), model);
  ASSERT_TRUE(built.ok());
  const ElementPointer p = built.names.at("p");
  std::int32_t idx = 0;
  ASSERT_EQ(C_mgcrt_expdata(1, &p, 3, 0, &idx), 0);
  qz::test::RawModel raw{model};
  raw.set_d(idx + 2, 7);
  raw.set_d(idx + 3, -1);
  std::ostringstream o;
  qz::host::write_dump(model, o, {.records = true});
  EXPECT_NE(o.str().find("  additional data 3 words: 7 -1 0\n"), std::string::npos) << o.str();
}

TEST_F(HostModel, ThePictureLeavesOutWhatADisplayWouldNotDraw) {
  ASSERT_TRUE(build_model(read_model_text(kDrawing), model).ok());
  qz::test::RawModel raw{model};
  raw.set_h(37 + 4, 0x1 | 0x2);  // side: hidden
  raw.set_h(49 + 4, 0x1 | 0x4);  // ring: erase-marked
  raw.set_h(61 + 4, 0);          // bend: not shown
  const qz::test::Svg s = qz::test::parse_svg(svg());
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.root, "svg");
  EXPECT_EQ(s.tag_of.count("e1_37"), 0u) << "hidden";
  EXPECT_EQ(s.tag_of.count("e1_49"), 0u) << "erase-marked";
  EXPECT_EQ(s.tag_of.count("e1_61"), 0u) << "not shown";
  EXPECT_EQ(s.tag_of.at("e1_25"), "line");
  EXPECT_EQ(s.group_of.at("e1_25"), "set1_121") << "a dimension is drawn through its members";
  EXPECT_EQ(s.tag_of.at("e1_73"), "path") << "a point is a small cross";
  EXPECT_EQ(s.tag_of.at("e1_85"), "text");
  EXPECT_EQ(s.text_of.at("e1_85"), "Toy  drawing");
  EXPECT_EQ(s.count("line"), 1);

  // A dimension left out by its no-show takes its members with it.
  raw.set_h(121 + 4, 0);
  const qz::test::Svg t = qz::test::parse_svg(svg());
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(t.tag_of.count("e1_25"), 0u);
  EXPECT_EQ(t.tag_of.count("set1_121"), 0u);
}

TEST_F(HostModel, TextsWithXmlSpecialsAndOtherBytesStayWellFormed) {
  ASSERT_TRUE(build_model(read_model_text("header\nview\nt = text 0 0 a<b & \"c\" \x82\xA0 ]]>\n"), model).ok());
  const qz::test::Svg s = qz::test::parse_svg(svg());
  ASSERT_TRUE(s.ok) << s.error;
  // A single-byte text of an installation of no double-byte language is
  // read in its ANSI code page (1252 here): 0x82 is U+201A, 0xA0 U+00A0.
  EXPECT_EQ(s.text_of.at("e1_25"), "a<b & \"c\" \u201A\u00A0 ]]>");
  EXPECT_NE(dump().find("\"a<b & \\\"c\\\" \\x82\\xA0 ]]>\""), std::string::npos) << dump();
}

TEST_F(HostModel, AnEmptyOrUnopenedModelGivesAnEmptyPicture) {
  for (int m : {model, 77}) {
    std::ostringstream o;
    qz::host::write_svg(m, o);
    const qz::test::Svg s = qz::test::parse_svg(o.str());
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.count("line") + s.count("circle") + s.count("path") + s.count("text"), 0);
  }
  std::ostringstream o;
  qz::host::write_dump(77, o);
  EXPECT_EQ(o.str(), "model 77 is not open\n");
}

TEST(Scenario, ReadsEveryDirective) {
  const auto s = read_scenario(
      "# settings\n"
      "codepage 949\n"
      "drives F=/tmp/f,removable ; G=/tmp/g\n"
      "units 2540\n"
      "common DTCOM word 3 -7\n"
      "common QZFILE text 16 C:\\QZ\\FITS.TBL\n"
      "common UNITS real 16 0.5\n"
      "common KANJI byte 2 255\n"
      "load lib/toy.so\n"
      "model\n"
      "  header\n"
      "  a = point 1 2\n"
      "endmodel\n"
      "run C_fkdm2_maindm expect 1\n"
      "  pick 1:13 at 1 2\n"
      "  selection 1 entry PLAN\n"
      "  end\n"
      "endrun\n"
      "run C_fkcn1_maincn script corner.txt\n"
      "common DMDTA word 2 4\n"
      "show DMDTA word 2 3\n"
      "show QZFILE text 16\n"
      "show windows\n"
      "menu 1 2 3\n"
      "call C_utdim_dminit 1 &5 -3 real -0.25 &real 1.5 @base\n"
      "call C_fkwn1_aplwst @1:25 expect 0\n"
      "show CNSAVE real 32\n");
  ASSERT_TRUE(s.ok()) << s.error_line << ": " << s.error;
  EXPECT_EQ(s.oem_code_page, 949u);
  EXPECT_EQ(s.ansi_code_page, 1252u);
  ASSERT_EQ(s.drives.size(), 2u);
  EXPECT_EQ(s.drives[0].second, "F=/tmp/f,removable");
  EXPECT_EQ(s.drives[1].second, "G=/tmp/g");
  // Settings in file order, each with the run it comes before; units are
  // the two reals of UNITS.
  using K = qz::host::Setting::Kind;
  ASSERT_EQ(s.settings.size(), 12u);
  const auto& st = s.settings;
  EXPECT_EQ(st[0].field.block, "UNITS");
  EXPECT_EQ(st[0].field.offset, 0u);
  EXPECT_EQ(st[0].field.real, 2540.0);
  EXPECT_EQ(st[1].field.offset, 8u);
  EXPECT_DOUBLE_EQ(st[1].field.real, 0.1) << "the resolution is the units value / 25400";
  EXPECT_EQ(st[2].field.value, -7);
  EXPECT_EQ(st[3].field.text, "C:\\QZ\\FITS.TBL");
  EXPECT_EQ(st[4].field.real, 0.5);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(st[i].before_run, 0u) << i;
  EXPECT_EQ(st[6].kind, K::field) << "a field after a run";
  EXPECT_EQ(st[6].before_run, 2u) << "applies after the second run, before the call";
  EXPECT_EQ(st[7].kind, K::show);
  EXPECT_EQ(st[7].field.count, 3u);
  EXPECT_EQ(st[8].field.count, 0u) << "a text up to its zero byte";
  EXPECT_EQ(st[9].kind, K::windows);
  EXPECT_EQ(st[10].kind, K::menu);
  EXPECT_EQ(st[10].menu, 1);
  EXPECT_EQ(st[10].column, 2);
  EXPECT_EQ(st[10].item, 3);
  EXPECT_EQ(st[11].kind, K::show);
  EXPECT_EQ(st[11].before_run, 4u) << "after the last call";
  EXPECT_EQ(s.libraries[0].second, "lib/toy.so");
  EXPECT_EQ(s.model_line, 10);
  ASSERT_EQ(s.model.steps.size(), 2u);
  EXPECT_EQ(s.model.steps[1].line, 12) << "inline lines keep the scenario's numbers";
  ASSERT_EQ(s.runs.size(), 4u);
  EXPECT_EQ(s.runs[0].name, "C_fkdm2_maindm");
  ASSERT_EQ(s.runs[0].script.size(), 2u);
  EXPECT_EQ(s.runs[0].script[0].line, 15);
  EXPECT_EQ(s.runs[0].script[1].line, 17);
  ASSERT_EQ(s.runs[0].selections.size(), 1u) << "the run keeps its selection answers";
  EXPECT_EQ(s.runs[0].selections[0].entries, std::vector<std::string>{"PLAN"});
  EXPECT_EQ(s.runs[1].script_path, "corner.txt");
  EXPECT_TRUE(s.runs[2].service);
  using A = qz::host::CallArgument::Kind;
  const auto& args = s.runs[2].args;
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0].kind, A::whole);
  EXPECT_FALSE(args[0].by_address());
  EXPECT_EQ(args[1].kind, A::cell);
  EXPECT_TRUE(args[1].by_address());
  EXPECT_EQ(args[1].value, 5);
  EXPECT_EQ(args[2].value, -3);
  EXPECT_EQ(args[3].kind, A::real);
  EXPECT_EQ(args[3].real, -0.25);
  EXPECT_FALSE(args[3].by_address());
  EXPECT_EQ(args[4].kind, A::real_cell);
  EXPECT_EQ(args[4].real, 1.5);
  EXPECT_EQ(args[5].kind, A::element);
  EXPECT_EQ(args[5].name, "base");
  ASSERT_EQ(s.runs[3].args.size(), 1u);
  EXPECT_EQ(s.runs[3].args[0].kind, A::element);
  EXPECT_TRUE(s.runs[3].args[0].name.empty());
  EXPECT_EQ(s.runs[3].args[0].element.model, 1);
  EXPECT_EQ(s.runs[3].args[0].element.index, 25);
  // A run's result is 1 unless given; a call's is checked only when given.
  EXPECT_EQ(s.runs[0].expect, 1);
  EXPECT_EQ(s.runs[1].expect, std::nullopt);
  EXPECT_EQ(s.runs[2].expect, std::nullopt);
  EXPECT_EQ(s.runs[3].expect, 0);
}

// The place and the drawings to file: the file lines are settings in file
// order (between the runs), an overlay's member words and status lines
// with their flags, in order.
TEST(Scenario, ReadsThePlaceAndTheDrawingsToFile) {
  const auto s = read_scenario(
      "file M1\n"
      "call X\n"
      "file OV overlay M1 M2:hn M3:a\n"
      "status 2 M3 M2:a\n"
      "status 1 M1:nh\n"
      "place DSGN KATO\n"
      "call Y\n");
  ASSERT_TRUE(s.ok()) << s.error_line << ": " << s.error;
  ASSERT_TRUE(s.place.has_value());
  EXPECT_EQ(s.place->line, 6);
  EXPECT_EQ(s.place->group, "DSGN");
  EXPECT_EQ(s.place->user, "KATO");
  ASSERT_EQ(s.settings.size(), 2u);
  EXPECT_EQ(s.settings[0].kind, Setting::Kind::file);
  EXPECT_EQ(s.settings[0].before_run, 0u);
  EXPECT_EQ(s.settings[0].drawing.name, "M1");
  EXPECT_FALSE(s.settings[0].drawing.overlay);
  const FiledDrawing& o = s.settings[1].drawing;
  EXPECT_EQ(s.settings[1].before_run, 1u);
  EXPECT_EQ(o.name, "OV");
  EXPECT_TRUE(o.overlay);
  const auto flags = [](const OverlayMember& m) {
    return m.name + (m.active ? " active" : "") + (m.shown ? "" : " hidden") + (m.plotted ? "" : " unplotted");
  };
  std::vector<std::string> members;
  for (const OverlayMember& m : o.members) members.push_back(flags(m));
  EXPECT_EQ(members, (std::vector<std::string>{"M1", "M2 hidden unplotted", "M3 active"}));
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[0].number, 2);
  EXPECT_EQ(o.sets[0].line, 4);
  ASSERT_EQ(o.sets[0].rows.size(), 2u);
  EXPECT_EQ(flags(o.sets[0].rows[0]), "M3");
  EXPECT_EQ(flags(o.sets[0].rows[1]), "M2 active");
  EXPECT_EQ(o.sets[1].number, 1);
  ASSERT_EQ(o.sets[1].rows.size(), 1u);
  EXPECT_EQ(flags(o.sets[1].rows[0]), "M1 hidden unplotted");
}

TEST(Scenario, FaultsAreReportedWithTheLineAndWhatWasExpected) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"codepage\n", 1, "codepage needs OEM [ANSI]"},
      {"codepage 932\ncodepage 949\n", 2, "given twice"},
      {"codepage 70000\n", 1, "lies in 1 to 65535"},
      {"units -1\n", 1, "above 0"},
      {"drives nothing\n", 1, "expected L=/host/dir"},
      {"common NOSUCH word 0 1\n", 1, "no settings block named 'NOSUCH'"},
      {"common MD word 2 1\n", 1, "no settings block named 'MD'"},
      {"common CNSAVE real 40 1\n", 1, "outside block CNSAVE (40 bytes)"},
      {"common DWMINFO word 86 1\n", 1, "outside block DWMINFO (344 bytes)"},
      {"show UNITS real 504 2\n", 1, "outside block UNITS"},
      {"show UNITS word 0 0\n", 1, "count must be a whole number from 1"},
      {"show UNITS text 0 5000\n", 1, "at most 4096 bytes"},
      {"show UNITS word 0 1 2\n", 1, "show needs BLOCK"},
      {"show\n", 1, "show needs BLOCK"},
      {"menu 1 2\n", 1, "menu needs MENU COLUMN ITEM"},
      {"menu 0 1 1\n", 1, "numbered from 1"},
      {"call X 1\nmenu 1 1 2\n", 2, "none follows"},
      {"", 1, "no run or call"},
      {"# only a comment\nunits 25.4\n", 2, "no run or call"},
      {"call X real\n", 1, "real needs a number"},
      {"call X &real nan\n", 1, "&real needs a number"},
      {"call X @\n", 1, "bad argument '@'"},
      {"call X @1:-5\n", 1, "bad argument"},
      {"call X @9x\n", 1, "bad argument '@9x'"},
      {"common UNITS word 64 1\n", 1, "outside block UNITS"},
      {"common UNITS real 508 1\n", 1, "outside block UNITS"},
      {"common UNITS text 250 abcdefg\n", 1, "outside block UNITS"},
      {"common UNITS byte 0 256\n", 1, "0 to 255"},
      {"common UNITS half 0 1\n", 1, "expected word, byte, real or text"},
      {"common UNITS word -1 1\n", 1, "bad offset"},
      {"model a.txt\nmodel b.txt\n", 2, "model given twice"},
      {"model\nheader\nbogus 1\nendmodel\n", 3, "model: unknown element kind"},
      {"model\nheader\n", 1, "without its endmodel"},
      {"run X\npick 1\nendrun\n", 2, "script: pick and hover need M:I"},
      {"run X\nend\n", 1, "without its endrun"},
      {"endrun\n", 1, "without a block to end"},
      {"run 9lives\n", 1, "bad function name"},
      {"run X expect\n", 1, "expect needs a whole number"},
      {"run X script a b\n", 1, "script needs one PATH"},
      {"call X 1 2 3 4 5 6 7\n", 1, "more than 6 arguments"},
      {"call X &x\n", 1, "expected V, &V, real V, &real V, @NAME or @M:I"},
      {"call X expect 1 expect 2\n", 1, "expect given twice"},
      {"call X expect\n", 1, "expect needs a whole number"},
      {"\n# fine\nrender\n", 3, "unknown directive 'render'; expected codepage"},
      {"place MECH\n", 1, "place needs GROUP USER"},
      {"place MECHS ALICE\n", 1, "bad group 'MECHS'"},
      {"place MECH ALICE.\n", 1, "bad user 'ALICE.'"},
      {"place MECH ALICE\nplace MECH BOB\n", 2, "place given twice (first on line 1)"},
      {"file A\ncall X\n", 1, "file needs a place line"},
      {"drives S=/tmp\nplace MECH ALICE\ncall X\n", 1, "drive S is the place's scratch volume"},
      {"place MECH ALICE\nfile\n", 2, "file needs NAME"},
      {"place MECH ALICE\nfile A member B\n", 2, "file needs NAME [overlay MEMBER...]"},
      {"place MECH ALICE\nfile A overlay\n", 2, "file needs NAME [overlay MEMBER...]"},
      {"place MECH ALICE\nfile ABCDEFGHIJKLMNOPQRSTU\n", 2, "bad drawing name"},
      {"place MECH ALICE\nfile A/B\n", 2, "bad drawing name 'A/B'"},
      {"place MECH ALICE\nfile A\nfile A\n", 3, "drawing A is filed already on line 2"},
      {"place MECH ALICE\nfile O overlay A B\n", 2, "exactly one member is active"},
      {"place MECH ALICE\nfile O overlay A:a B:a\n", 2, "exactly one member is active"},
      {"place MECH ALICE\nfile O overlay A:a A\n", 2, "member A is listed twice"},
      {"place MECH ALICE\nfile O overlay O:a\n", 2, "cannot be a member of itself"},
      {"place MECH ALICE\nfile O overlay A:x\n", 2, "bad flag in 'A:x'"},
      {"place MECH ALICE\nfile O overlay A:\n", 2, "no flags after its colon"},
      {"place MECH ALICE\nfile O overlay A:hh\n", 2, "flag h given twice"},
      {"place MECH ALICE\nfile O overlay :a\n", 2, "bad member ':a'"},
      {"status 1 A\n", 1, "status belongs right after a file NAME overlay line"},
      {"place MECH ALICE\nfile A\nstatus 1 A\n", 3, "status belongs right after"},
      {"place MECH ALICE\nfile O overlay A:a\nunits 1\nstatus 1 A\n", 4, "status belongs right after"},
      {"place MECH ALICE\nfile O overlay A:a\nstatus 1\n", 3, "status needs N MEMBER..."},
      {"place MECH ALICE\nfile O overlay A:a\nstatus 21 A\n", 3, "numbered 1 to 20"},
      {"place MECH ALICE\nfile O overlay A:a\nstatus 1 B\n", 3, "B is no member of the overlay O"},
      {"place MECH ALICE\nfile O overlay A:a\nstatus 1 A A\n", 3, "member A is in the set twice"},
      {"place MECH ALICE\nfile O overlay A:a B\nstatus 1 A:a B:a\n", 3, "at most one member of a status set"},
      {"place MECH ALICE\nfile O overlay A:a\nstatus 1 A\nstatus 1 A\n", 4, "status set 1 is given twice"},
  };
  for (const auto& c : cases) {
    const auto s = read_scenario(c.text);
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_EQ(s.error_line, c.line) << c.text;
    EXPECT_NE(s.error.find(c.says), std::string::npos) << c.text << " gave: " << s.error;
    EXPECT_TRUE(s.runs.empty());
  }
}

// Every block the data library stand-in exports (an upper-case data symbol
// of libqzplatform) is a settings block of that name and size, except the
// two that hold addresses (the model directory MD and the first selection
// page GPLIST); a block added to the stand-in and left out of the host's
// table fails here.
class SettingsBlocks : public qz::test::CleanState {};

TEST_F(SettingsBlocks, EveryBlockTheDataLibraryExportsIsAddressable) {
  const std::string command = std::string("nm -D --defined-only --format=posix '") + QZHOST_PLATFORM_LIBRARY + "'";
  qz::test::ShellPipe nm(command);
  ASSERT_TRUE(nm.started());
  std::string listing;
  ASSERT_EQ(nm.finish(listing), 0) << command;
  std::map<std::string, std::size_t> exported;  // block -> size in bytes
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string name, type, value, size;
    in >> name >> type >> value >> size;
    const bool data = type == "B" || type == "D" || type == "G" || type == "S";
    const bool upper = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }) && name[0] >= 'A' && name[0] <= 'Z';
    if (data && upper && !size.empty()) exported[name] = std::stoul(size, nullptr, 16);
  }
  ASSERT_GT(exported.size(), 50u) << "the stand-in's blocks were not listed";
  for (const auto& [name, size] : exported) {
    if (name == "MD" || name == "GPLIST") {
      EXPECT_EQ(qz::host::find_settings_block(name), nullptr) << name << " holds addresses";
      continue;
    }
    const qz::host::SettingsBlock* b = qz::host::find_settings_block(name);
    ASSERT_NE(b, nullptr) << name << " is exported by the data library but not addressable by name";
    EXPECT_EQ(b->size, size) << name;
  }
  // The two areas that are no common blocks.
  ASSERT_NE(qz::host::find_settings_block("CNSAVE"), nullptr);
  EXPECT_EQ(qz::host::find_settings_block("CNSAVE")->size, 40u);
  ASSERT_NE(qz::host::find_settings_block("DWMINFO"), nullptr);
  EXPECT_EQ(qz::host::find_settings_block("DWMINFO")->size, 86u * 4);
}

// A settings block is written and read where the libraries read it: a
// common block in place, the corner entry's save area in the module, the
// window manager's record of the current window.
TEST_F(SettingsBlocks, FieldsGoWhereTheLibrariesReadThem) {
  const auto put = [](const char* block, std::size_t at, double v) {
    unsigned char b[8];
    std::memcpy(b, &v, 8);
    return qz::host::find_settings_block(block)->put(at, b);
  };
  const auto get = [](const char* block, std::size_t at) {
    unsigned char b[8] = {};
    EXPECT_TRUE(qz::host::find_settings_block(block)->get(at, b));
    double v;
    std::memcpy(&v, b, 8);
    return v;
  };
  ASSERT_TRUE(put("OFCM1", 16, 15.0));
  EXPECT_EQ(OFCM1.real(16), 15.0);
  ASSERT_TRUE(put("DWMINFO", 312, 40.0));
  EXPECT_EQ(qz::dwm::real(qz::dwm::model_info(), qz::dwm::kCentreXWord), 40.0);
  // The corner module named its save area when it was loaded; its first
  // double is the chamfer angle, 0.7853982 until a scenario or a use of the
  // function changes it.
  const std::span<unsigned char> area = qz::private_area("CNSAVE");
  ASSERT_EQ(area.size(), 40u) << "the corner module names its save area";
  const double angle = get("CNSAVE", 0);
  ASSERT_TRUE(put("CNSAVE", 32, 5.0));
  double r;
  std::memcpy(&r, area.data() + 32, 8);
  EXPECT_EQ(r, 5.0);
  EXPECT_EQ(angle, 0.7853982);
  ASSERT_TRUE(put("CNSAVE", 32, 0.0));
}

// Damaged input of every reader: truncated at every byte and with bytes
// flipped; no reader may fail otherwise than by a fault with its line, and
// whatever a description builds must dump and draw a well-formed picture.
class DamagedInput : public HostModel {
 protected:
  void feed(const std::string& text) {
    const auto s = read_scenario(text);
    if (!s.ok()) {
      EXPECT_GT(s.error_line, 0) << text;
    }
    const auto r = read_model_text(text);
    if (!r.ok()) {
      EXPECT_GT(r.error_line, 0) << text;
      return;
    }
    qz::test::reset_process_state();
    model = C_mltmi_miopen(12, 16);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    ASSERT_EQ(C_mltmi_miactv(model), 0);
    const auto built = build_model(r, model);
    if (!built.ok()) {
      EXPECT_GT(built.error_line, 0);
    }
    dump();
    const auto picture = qz::test::parse_svg(svg());
    EXPECT_TRUE(picture.ok) << picture.error << "\n" << text;
  }
};

// Values that no description may give but a function may compute (huge,
// infinite, not a number, tiny) still give a dump and a well-formed picture.
TEST_F(HostModel, ExtremeComputedValuesStillShow) {
  const auto built =
      build_model(read_model_text("header\nview\np = point 1 1\nq = circle 0 0 1\nl = line 0 0 1 1\nt = point 0 0\n"), model);
  ASSERT_TRUE(built.ok());
  qz::test::RawModel raw{model};
  const auto put = [&](const char* name, std::initializer_list<double> reals) {
    std::int64_t r = 0;
    for (double v : reals) raw.set_real(raw.h(built.names.at(name).index + 7), r++, v);
  };
  put("p", {1e300, -1e300});
  put("q", {0.0, 0.0, 1e-300});
  put("l", {std::nan(""), INFINITY, 0.0, -INFINITY, 1e308});
  put("t", {1e-12, -2.5e-15});
  const std::string d = dump();
  EXPECT_NE(d.find("  point 1e+300 -1e+300\n"), std::string::npos) << d;
  // A tiny value is itself, not 0: ten significant digits round, they cut nothing off.
  EXPECT_NE(d.find("  point 1e-12 -2.5e-15\n"), std::string::npos) << d;
  EXPECT_NE(d.find("  circle centre 0 0 radius 1e-300\n"), std::string::npos) << d;
  EXPECT_EQ(qz::host::plain(-0.0), "0");
  EXPECT_EQ(qz::host::plain(0.1 + 0.2), "0.3");
  EXPECT_EQ(qz::host::plain(-1.0 / 3.0), "-0.3333333333");
  EXPECT_NE(d.find("  line normal nan inf distance 0 parameters -inf 1e+308\n"), std::string::npos) << d;
  const auto picture = qz::test::parse_svg(svg());
  EXPECT_TRUE(picture.ok) << picture.error;
}

TEST_F(DamagedInput, TruncatedAndFlippedFilesNeverFailOtherwise) {
  const std::string sound = std::string(kDrawing) + "p = point 1e300 -1e300\nq = circle 0 0 1e-300\n";
  for (std::size_t n = 0; n <= sound.size(); ++n) feed(sound.substr(0, n));
  std::mt19937 rng(23);
  for (int round = 0; round < 300; ++round) {
    std::string t = sound;
    for (int k = 0; k < 4; ++k) t[rng() % t.size()] = static_cast<char>(rng() % 256);
    feed(t);
  }
  feed(std::string(100000, '\n'));
  feed("model\n" + std::string(3000, 'x') + "\n");
}

}  // namespace
