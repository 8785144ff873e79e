// The host program's readers in process: the text form of the model
// builder (every kind, the same model as the builder's code, faults with
// their lines), the scenario reader (every directive, faults with their
// lines), the dump and the picture of a model with hidden, erased and
// not-shown elements, and damaged input of every reader.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "host/model_text.h"
#include "host/model_view.h"
#include "host/scenario.h"
#include "support/qz_model.h"
#include "svg_parse.h"

namespace {

using qz::host::build_model;
using qz::host::ModelStep;
using qz::host::read_model_text;
using qz::host::read_scenario;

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
  for (const char* line : {
           "model 1: 14 elements, header end 169,",
           "1:25 type 2 subtype 0 view 1:13 status shown (word 00000001)\n  line from 0 0 to 10 0\n  in sets 1:97 1:121\n",
           "1:49 type 3 subtype 0 view 1:13 status shown (word 00000001)\n  circle centre 5 5 radius 2\n",
           "  arc centre 0 5 radius 3 from 0 to 90 degrees\n",
           "1:73 type 1 subtype 0 view 1:13 status shown (word 00000001)\n  point 3 4\n  attributes 1:133\n",
           "  text at 1 8 height 1.5 angle 30 \"Toy  drawing\"\n",
           "1:97 type 3011 subtype 0 view 1:13 status shown (word 00000001)\n  members 1:25 1:37\n",
           "1:109 type 3009 subtype 0 view 1:13 status shown (word 00000001)\n  values 10 0.5\n",
           "1:121 type 3015 subtype 1 view 1:13 status shown (word 00000001)\n  members 1:109 1:25\n",
           "1:133 type 3008 subtype 0 view 1:13 status shown (word 00000001)\n  data 2 words: 7 8\n",
           "1:157 type 1 subtype 0 view 1:145 status shown",
       }) {
    EXPECT_NE(d.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << d;
  }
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
      "call C_utdim_dminit 1 &5 -3\n");
  ASSERT_TRUE(s.ok()) << s.error_line << ": " << s.error;
  EXPECT_EQ(s.oem_code_page, 949u);
  EXPECT_EQ(s.ansi_code_page, 1252u);
  ASSERT_EQ(s.drives.size(), 2u);
  EXPECT_EQ(s.drives[0].second, "F=/tmp/f,removable");
  EXPECT_EQ(s.drives[1].second, "G=/tmp/g");
  EXPECT_EQ(s.units, 2540.0);
  ASSERT_EQ(s.fields.size(), 4u);
  EXPECT_EQ(s.fields[0].value, -7);
  EXPECT_EQ(s.fields[1].text, "C:\\QZ\\FITS.TBL");
  EXPECT_EQ(s.fields[2].real, 0.5);
  EXPECT_EQ(s.libraries[0].second, "lib/toy.so");
  EXPECT_EQ(s.model_line, 10);
  ASSERT_EQ(s.model.steps.size(), 2u);
  EXPECT_EQ(s.model.steps[1].line, 12) << "inline lines keep the scenario's numbers";
  ASSERT_EQ(s.runs.size(), 3u);
  EXPECT_EQ(s.runs[0].name, "C_fkdm2_maindm");
  ASSERT_EQ(s.runs[0].script.size(), 2u);
  EXPECT_EQ(s.runs[0].script[0].line, 15);
  EXPECT_EQ(s.runs[0].script[1].line, 17);
  ASSERT_EQ(s.runs[0].selections.size(), 1u) << "the run keeps its selection answers";
  EXPECT_EQ(s.runs[0].selections[0].entries, std::vector<std::string>{"PLAN"});
  EXPECT_EQ(s.runs[1].script_path, "corner.txt");
  EXPECT_TRUE(s.runs[2].service);
  ASSERT_EQ(s.runs[2].args.size(), 3u);
  EXPECT_FALSE(s.runs[2].args[0].by_address);
  EXPECT_TRUE(s.runs[2].args[1].by_address);
  EXPECT_EQ(s.runs[2].args[1].value, 5);
  EXPECT_EQ(s.runs[2].args[2].value, -3);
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
      {"common NOSUCH word 0 1\n", 1, "no common block named 'NOSUCH'"},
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
      {"call X &x\n", 1, "expected a whole number or &N"},
      {"call X expect 1\n", 1, "bad argument 'expect'"},
      {"\n# fine\nrender\n", 3, "unknown directive 'render'; expected codepage"},
  };
  for (const auto& c : cases) {
    const auto s = read_scenario(c.text);
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_EQ(s.error_line, c.line) << c.text;
    EXPECT_NE(s.error.find(c.says), std::string::npos) << c.text << " gave: " << s.error;
    EXPECT_TRUE(s.runs.empty());
  }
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
