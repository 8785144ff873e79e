// qzhost end to end: the bundled toy scenario (a small drawing, a test's
// own module entry run from a script file and inline, a service call) gives
// the expected dump, transcript and a well-formed picture; bad scenarios,
// model descriptions and scripts give their file and line; a name no
// library exports and a run that fails its checks end with their codes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "svg_parse.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct HostRun {
  int status = -1;  // exit status of qzhost
  std::string transcript, dump, svg, errors;
};

// A scratch folder holding the bundled scenario files, with @TOY@ in them
// replaced by the path of the test's own entry library.
class Qzhost : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qzhost_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    for (const auto& f : fs::directory_iterator(QZHOST_SCENARIOS)) put_file(f.path().filename().string(), slurp(f.path()));
  }
  void TearDown() override { fs::remove_all(dir); }

  void put_file(const std::string& name, std::string text) {
    for (std::size_t at; (at = text.find("@TOY@")) != std::string::npos;) text.replace(at, 5, QZHOST_TOY);
    put(dir / name, text);
  }

  HostRun run(const std::string& scenario) {
    const std::string cmd = "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0 '" + std::string(QZHOST_PROGRAM) +
                            "' '" + (dir / scenario).string() + "' --transcript '" + (dir / "out.txt").string() +
                            "' --dump '" + (dir / "out.dump").string() + "' --svg '" + (dir / "out.svg").string() +
                            "' 2> '" + (dir / "out.err").string() + "'";
    HostRun r;
    const int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.transcript = slurp(dir / "out.txt");
    r.dump = slurp(dir / "out.dump");
    r.svg = slurp(dir / "out.svg");
    r.errors = slurp(dir / "out.err");
    return r;
  }

  fs::path dir;
};

TEST_F(Qzhost, TheToyScenarioGivesTheExpectedDumpAndAWellFormedPicture) {
  const HostRun r = run("toy.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "toy.dump.expected"));

  const qz::test::Svg s = qz::test::parse_svg(r.svg);
  ASSERT_TRUE(s.ok) << s.error << "\n" << r.svg;
  EXPECT_EQ(s.root, "svg");
  // The drawing's elements, and what the runs placed: two circles and two lines.
  for (const char* id : {"e1_25", "e1_37", "e1_49", "e1_61", "e1_73", "e1_85", "e1_133", "e1_145", "e1_157", "e1_169"}) {
    EXPECT_EQ(s.tag_of.count(id), 1u) << id;
  }
  EXPECT_EQ(s.group_of.at("e1_25"), "set1_121");
  EXPECT_EQ(s.count("line"), 4);
  EXPECT_EQ(s.count("circle"), 3);
  EXPECT_EQ(s.text_of.at("e1_85"), "Toy drawing");
}

TEST_F(Qzhost, TheTranscriptShowsMessagesMenusWaitsAndPreviews) {
  const HostRun r = run("toy.scn");
  ASSERT_EQ(r.status, 0) << r.errors;
  for (const char* line : {
           "model 1: base=1:25 bend=1:61 dim=1:121 label=1:85 pair=1:97 ring=1:49 side=1:37 spot=1:73\n"
           "run 1 qzhost_toy_main (line 8): returned 1\n"
           "  message 12 block 15\n  clear line 3\n  message 20 block 15 values 2 0\n",
           "  message 22 block 15 values 3 4\n",
           "  menu 1 shown\n",
           "  wait 0 mask 0x1 event 1 (script line 2)\n  wait 1 mask 0xB armed event 4 (script line 5)\n",
           "  preview in wait 1 event 2 at 6 6 result 1 1:133\n  preview in wait 1 event 1 at 3 4 result 1 1:133\n",
           "call 2 qzhost_toy_service (line 9)\n  message 30 block 0 values 5\n  passed\n  argument 2 holds 10\n",
           "run 3 qzhost_toy_main (line 10): returned 1\n",
           "  message 22 block 15 values 12 6\n",
           "  wait 1 mask 0xB armed event 2 (script line 13)\n",
       }) {
    EXPECT_NE(r.transcript.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << r.transcript;
  }
}

// The dimensioning library loaded by the host itself: no-show of all
// dimensions from its menu leaves the dimensions and their members unshown
// and only the free line in the picture.
TEST_F(Qzhost, DimensionNoShowFromTheDimensioningMenu) {
  const HostRun r = run("dimshow.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "dimshow.dump.expected"));
  EXPECT_NE(r.transcript.find("run 1 C_fkdm2_maindm (line 15): returned 1\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  message 45 block 15\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  wait 1 mask 0x8 event 6 (script line 17)\n"), std::string::npos) << r.transcript;

  const qz::test::Svg s = qz::test::parse_svg(r.svg);
  ASSERT_TRUE(s.ok) << s.error << "\n" << r.svg;
  EXPECT_EQ(s.count("line"), 1);
  EXPECT_EQ(s.tag_of.count("e1_49"), 1u) << "the free line stays shown";
}

// The bundled sample of a horizontal dimension between two lines, run from
// the dimensioning menu with two preview moves: one dimension of 30 is
// left, the previews are gone with their members, the picture shows it.
TEST_F(Qzhost, HorizontalDimensionBetweenTwoLinesSample) {
  put_file("horizontal.scn", slurp(fs::path(QZHOST_SAMPLES) / "horizontal.scn"));
  const HostRun r = run("horizontal.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_NE(r.transcript.find("C_fkdm2_maindm (line 46): returned 1\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("preview in wait 3 event 2 at 15 65 result 1"), std::string::npos) << r.transcript;
  std::size_t sets = 0;
  for (std::size_t at = 0; (at = r.dump.find("type 3015 subtype 1 ", at)) != std::string::npos; ++at) ++sets;
  EXPECT_EQ(sets, 1u) << r.dump;
  EXPECT_NE(r.dump.find("line from 0 60 to 30 60\n"), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("values 30 0\n"), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("10 elements"), std::string::npos) << "no preview element left: " << r.dump;
  const qz::test::Svg s = qz::test::parse_svg(r.svg);
  ASSERT_TRUE(s.ok) << s.error << "\n" << r.svg;
  EXPECT_GE(s.count("line"), 5) << "the two lines, the dimension line and two witness lines";
}

// The load conversion of dimension type codes, called by name as the
// drawing reader calls it: the stored codes 3019, 3020 and 3021 leave only
// the working types 3015 and 3016 in the model.
TEST_F(Qzhost, DimensionTypesAtDrawingLoad) {
  const HostRun r = run("dimtypes.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_NE(r.transcript.find("call 1 C_utdim_cvdimtyp (line 18)\n  passed\n"), std::string::npos) << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "dimtypes.dump.expected"));
}

// A diameter through the dimensioning menu: one preview in the position
// wait, taken out again, and the final dimension of 20 on the circle.
TEST_F(Qzhost, DiameterOfACircleFromTheDimensioningMenu) {
  const HostRun r = run("diameter.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "diameter.dump.expected"));
  for (const char* says : {"run 1 C_fkdm2_maindm (line 12): returned 1\n",
                           "  wait 2 mask 0x7 armed event 2 (script line 16)\n", "  message 2 block 15\n", "  passed"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The window library loaded by the host: window to all from the window
// menu, the overview window with a dragged box and ended at once; the
// rubber band previews two outlines and no outline stays in the drawing.
TEST_F(Qzhost, WindowFunctionAndOverviewWindowLeaveNoOutline) {
  const HostRun r = run("window.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "window.dump.expected"));
  for (const char* says : {"run 1 C_fkwn1_mainwn (line 13): returned 1\n", "  message 30 block 22 values 0 0\n",
                           "run 2 C_fkwn1_radar (line 17): returned 0\n",
                           "  wait 1 mask 0x20004A armed event 2 (script line 20)\n",
                           "  preview in wait 1 event 2 at 30 5 result 2 1:61 1:73\n",
                           "run 3 C_fkwn1_radar (line 22): returned 3\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
  const qz::test::Svg s = qz::test::parse_svg(r.svg);
  ASSERT_TRUE(s.ok) << s.error << "\n" << r.svg;
  EXPECT_EQ(s.count("line"), 2) << "the two lines and no outline";
}

// The overlay library loaded by the host: the overlay function on a plain
// drawing offers the start menu, refuses a keyed name that is no drawing
// name of the place and asks again, and ends without opening an overlay;
// the drawing is unchanged.
TEST_F(Qzhost, OverlayFunctionOffersTheStartAndRefusesABadName) {
  const HostRun r = run("overlay.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "overlay.dump.expected"));
  for (const char* says : {"run 1 C_fkov1_mainov (line 12): returned 1\n", "  message 84 block 23\n",
                           "  message 1 block 23\n", "  message 2 block 23\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The window commands loaded by the host: keyed coordinates in move, turn
// onto a picked line, the zoom factor keyed and used, and the window saved
// into slot 1 of the work-station element (centre (30, 5), rotation 0 (the
// base line already runs along +x; stored as -0),
// scale 2.5 in its first eight words) and applied again.
TEST_F(Qzhost, WindowCommandsMoveTurnZoomAndASavedWindow) {
  const HostRun r = run("window_commands.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "window_commands.dump.expected"));
  for (const char* says : {"run 1 C_fkwn1_mainwn (line 12): returned 1\n", "  message 3 block 22 values 10\n",
                           "  message 4 block 22 values 20\n", "  message 18 block 22 values 2.5\n",
                           "  message 25 block 22\n", "  wait 6 mask 0xC event 3 (script line 19)\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The offset function loaded by the host: the normal offset chosen for a
// menu without a choice, three copies of the picked line 10, 20 and 30
// below it, kept when the function ends.
TEST_F(Qzhost, OffsetFunctionMakesThreeCopiesOfAPickedLine) {
  const HostRun r = run("offset.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "offset.dump.expected"));
  for (const char* says : {"run 1 C_fkof1_mainof (line 11): returned 1\n", "  message 7 block 10 values 10 3\n",
                           "  wait 2 mask 0xC event 3 (script line 14)\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// A continuous offset loaded by the host: the continuous item chosen with
// a menu step, a copy 10 below the line; a point on that copy picked as the
// second element of a further copy makes nothing (messages 29, 7 and 30,
// then a wait for a pick, a position or a key-in), and the key-in of 5
// steps on to 15 below the line.
TEST_F(Qzhost, ContinuousOffsetTakesBackACopyOnThePreviousOne) {
  const HostRun r = run("offset_continuous.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "offset_continuous.dump.expected"));
  for (const char* says : {"run 1 C_fkof1_mainof (line 13): returned 1\n",
                           "  message 29 block 10\n  message 7 block 10 values 10 1\n  message 30 block 10\n",
                           "  wait 5 mask 0x7 event 3 (script line 19)\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The corner function loaded by the host: with no item chosen the entry
// asks for one (message 9, a wait for a menu choice only); the chamfer
// chosen cuts the corner of the two loaded lines, which stay in the model
// trimmed to the chamfer, and keeps the corner point.
TEST_F(Qzhost, CornerFunctionChamfersTwoLoadedLines) {
  const HostRun r = run("corner.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "corner.dump.expected"));
  for (const char* says : {"run 1 C_fkcn1_maincn (line 13): returned 1\n", "  message 9 block 9\n",
                           "  wait 0 mask 0x0 event 5 (script line 14)\n", "  passed"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The fillet loaded by the host: the entry asks for an item, the fillet
// chosen rounds the corner of the two loaded lines with the keyed radius;
// the lines end at the tangent points, the arc and the corner point stay,
// and no working element of the solver is left in the model.
TEST_F(Qzhost, CornerFunctionFilletsTwoLoadedLines) {
  const HostRun r = run("fillet.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "fillet.dump.expected"));
  for (const char* says : {"run 1 C_fkcn1_maincn (line 14): returned 1\n", "  message 9 block 9\n",
                           "  wait 3 mask 0xF event 3 (script line 18)\n", "  passed"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

TEST_F(Qzhost, BadInputIsReportedWithItsFileAndLine) {
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"bad.scn", "codepage 932\nmodel toy.model\nrun qzhost_toy_main\n  pick one\nendrun\n",
       "bad.scn:4: script: pick and hover need M:I"},
      {"bad.scn", "model broken.model\n", "broken.model:3: model: no element named 'ghost'"},
      {"bad.scn", "model missing.model\n", "bad.scn:1: cannot read"},
      {"bad.scn", "load @TOY@\nrun qzhost_toy_main script broken.script\n", "broken.script:2: unknown action 'jump'"},
      {"bad.scn", "model toy.model\nrun C_no_such_entry\nend\nendrun\n", "bad.scn:2: no loaded library exports C_no_such_entry"},
      {"bad.scn", "load nowhere/libnothing.so\n", "bad.scn:1: cannot load nowhere/libnothing.so"},
      {"bad.scn", "drives Q=relative/dir\n", "bad.scn:1: drive entry 'Q=relative/dir' was refused"},
      {"bad.scn", "codepage 932\nunits 0\n", "bad.scn:2: the units value must be above 0"},
  };
  put_file("broken.model", "header\nview\nset 3011 0 ghost\n");
  put_file("broken.script", "pick 1:25\njump\n");
  for (const auto& c : cases) {
    put_file(c.name, c.text);
    const HostRun r = run(c.name);
    EXPECT_EQ(r.status, 2) << c.text << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.text << " gave: " << r.errors;
  }
  const HostRun none = run("no-such.scn");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.errors.find("no-such.scn:0: cannot read"), std::string::npos) << none.errors;
}

TEST_F(Qzhost, ARunThatFailsItsChecksEndsTheRunsAndTheProgramWithOne) {
  put_file("fail.scn",
           "load @TOY@\nmodel toy.model\n"
           "run qzhost_toy_unbalanced expect 1\n  pick 1:25\nendrun\n"
           "run qzhost_toy_main\n  end\nendrun\n");
  const HostRun r = run("fail.scn");
  EXPECT_EQ(r.status, 1);
  for (const char* says : {"fail.scn:3: qzhost_toy_unbalanced: the module entry's result is 0, not 1",
                           "fail.scn:3: qzhost_toy_unbalanced: message blocks left open"}) {
    EXPECT_NE(r.errors.find(says), std::string::npos) << r.errors;
  }
  EXPECT_NE(r.transcript.find("  FAILED\n"), std::string::npos);
  EXPECT_EQ(r.transcript.find("run 2"), std::string::npos) << "a failed run ends the runs";
  EXPECT_TRUE(qz::test::parse_svg(r.svg).ok) << "the outputs are written all the same";

  // A step the wait does not admit is a fault of the stand-in.
  put_file("fault.scn", "load @TOY@\nmodel toy.model\nrun qzhost_toy_main\n  key 5\n  end\nendrun\n");
  const HostRun f = run("fault.scn");
  EXPECT_EQ(f.status, 1);
  EXPECT_NE(f.errors.find("fault.scn:3: qzhost_toy_main: fault: "), std::string::npos) << f.errors;
  EXPECT_NE(f.errors.find("is not admitted by mask 0x1"), std::string::npos) << f.errors;
}

TEST_F(Qzhost, TheCommandLineIsChecked) {
  const std::string bin = std::string("ASAN_OPTIONS=detect_leaks=0 '") + QZHOST_PROGRAM + "'";
  for (const std::string args : {"", " --dump", " a.scn b.scn", " a.scn --svg x --svg y", " --bogus a.scn"}) {
    const int rc = std::system((bin + args + " 2>/dev/null >/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << args;
  }
  // Without an output option the transcript goes to standard output.
  const std::string out = (dir / "stdout.txt").string();
  const int rc = std::system((bin + " '" + (dir / "toy.scn").string() + "' > '" + out + "'").c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  EXPECT_NE(slurp(out).find("run 1 qzhost_toy_main"), std::string::npos);
}

}  // namespace
