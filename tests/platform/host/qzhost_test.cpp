// qzhost end to end: the bundled toy scenario (a small drawing, a test's
// own module entry run from a script file and inline, a service call) gives
// the expected dump, transcript and a well-formed picture; bad scenarios,
// model descriptions and scripts give their file and line; a name no
// library exports and a run that fails its checks end with their codes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "qzhost_run.h"
#include "svg_parse.h"

namespace {

using qz::test::HostRun;
using qz::test::slurp;
using qz::test::write_file;
using Qzhost = qz::test::QzhostScratch;
namespace fs = std::filesystem;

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

// The transcript is the dialogue in time order. The toy entry (toy_entry.cpp)
// shows its menu, prompts with message 12, waits for a pick (mask 1; the
// wait's line names the element picked and where),
// clears line 3 and shows the picked type (20) and message 21, then waits
// with its preview armed (mask 0xB): the script's move and hover call the
// preview inside that wait, before the confirm answers it; the circle's
// place goes out as message 22 and the loop prompts again until the end.
// The service call shows message 30 with its mode and doubles the mode into
// its cell; it returns nothing the scenario names, so no result is shown.
TEST_F(Qzhost, TheTranscriptIsTheDialogueInTimeOrder) {
  const HostRun r = run("toy.scn");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.transcript,
            "model 1: base=1:25 bend=1:61 dim=1:121 label=1:85 pair=1:97 ring=1:49 side=1:37 spot=1:73\n"
            "run 1 qzhost_toy_main (line 8)\n"
            "  menu 1 shown\n"
            "  message 12 block 15\n"
            "  wait 0 mask 0x1 answered by pick 1:25 at 5 0 (script line 2)\n"
            "  clear line 3\n"
            "  message 20 block 15 values 2 0\n"
            "  message 21 block 15\n"
            "  preview in wait 1 move to 6 6 result 1 1:133\n"
            "  preview in wait 1 hover at 3 4 result 1 1:133\n"
            "  wait 1 mask 0xB armed answered by confirm (script line 5)\n"
            "  clear line 3\n"
            "  message 22 block 15 values 3 4\n"
            "  message 12 block 15\n"
            "  wait 2 mask 0x1 answered by end (script line 6)\n"
            "  clear line 3\n"
            "  returned 1\n"
            "  passed\n"
            "call 2 qzhost_toy_service (line 9)\n"
            "  message 30 block 0 values 5\n"
            "  argument 2 holds 10\n"
            "  passed\n"
            "run 3 qzhost_toy_main (line 10)\n"
            "  menu 1 shown\n"
            "  message 12 block 15\n"
            "  wait 0 mask 0x1 answered by pick 1:37 at 10 2 (script line 12)\n"
            "  clear line 3\n"
            "  message 20 block 15 values 2 0\n"
            "  message 21 block 15\n"
            "  wait 1 mask 0xB armed answered by indicate at 12 6 (script line 13)\n"
            "  clear line 3\n"
            "  message 22 block 15 values 12 6\n"
            "  message 12 block 15\n"
            "  wait 2 mask 0x1 answered by end (script line 14)\n"
            "  clear line 3\n"
            "  returned 1\n"
            "  passed\n");
}

// Each wait says what answered it, so that the run reads without its
// script: the element picked and where (and the element under the pick),
// the position indicated (a tiny value as itself), the keyed text escaped
// as the dump's text bytes, a cancelled key-in, the menu item chosen and
// that no menu was shown (the entry shows none); a shown text keyed into a
// message is escaped the same way.
TEST_F(Qzhost, TheTranscriptSaysWhatEachAnswerWas) {
  put_file("answers.scn",
           "load @TOY@\n"
           "model\nheader\nview\np = point 3 4\nendmodel\n"
           "run qzhost_toy_answers\n"
           "  pick 1:25 at 3 4 second 1:25\n"
           "  indicate -1.5 2e-12\n"
           "  key 10, \"A\\B\"\n"
           "  cancel\n"
           "  menu 2 7\n"
           "  confirm\n"
           "  end\n"
           "endrun\n");
  const HostRun r = run("answers.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.transcript,
            "model 1: p=1:25\n"
            "run 1 qzhost_toy_answers (line 7)\n"
            "  wait 0 mask 0x4F answered by pick 1:25 at 3 4 second 1:25 (script line 8)\n"
            "  wait 1 mask 0x4F answered by indicate at -1.5 2e-12 (script line 9)\n"
            "  wait 2 mask 0x4F answered by key-in \"10, \\\"A\\\\B\\\"\" (script line 10)\n"
            "  wait 3 mask 0x4F answered by key-in cancelled (script line 11)\n"
            "  wait 4 mask 0x4F answered by menu item 7 of column 2 with no menu shown (script line 12)\n"
            "  wait 5 mask 0x4F answered by confirm (script line 13)\n"
            "  wait 6 mask 0x4F answered by end (script line 14)\n"
            "  returned 1\n"
            "  passed\n");
}

// The dimensioning library loaded by the host itself: no-show of all
// dimensions from its menu leaves the dimensions and their members unshown
// and only the free line in the picture.
TEST_F(Qzhost, DimensionNoShowFromTheDimensioningMenu) {
  const HostRun r = run("dimshow.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "dimshow.dump.expected"));
  EXPECT_NE(r.transcript.find("run 1 C_fkdm2_maindm (line 15)\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  message 45 block 15\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  message 45 block 15\n  wait 1 mask 0x8 answered by end (script line 17)\n"), std::string::npos) << r.transcript;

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
  EXPECT_NE(r.transcript.find("C_fkdm2_maindm (line 46)\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("preview in wait 3 move to 15 65 result 1"), std::string::npos) << r.transcript;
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

// The main job's first sample: a plate drawn by the functions themselves.
// Its elements, worked out from plain geometry: the 80 by 50 outline
// rounded at (0, 0) with radius 12 (tangent points (12, 0) and (0, 12)) and
// chamfered at (80, 50) by 10 at 45 degrees ((80, 40) to (70, 50)), both
// corner points kept; the chain offset 6 inside (the chamfer's copy on
// x + y = 120 - 6 sqrt 2, so at (74, 37.51471863) and (67.51471863, 44));
// and the dimensions 80, 50, 12 and 45. The picture is the one the README
// shows.
TEST_F(Qzhost, PartSampleDrawsAFilletedChamferedOffsetAndDimensionedPlate) {
  put_file("part.scn", slurp(fs::path(QZHOST_SAMPLES) / "part.scn"));
  const HostRun r = run("part.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  std::size_t passed = 0;
  for (std::size_t at = 0; (at = r.transcript.find("  passed\n", at)) != std::string::npos; ++at) ++passed;
  EXPECT_EQ(passed, 8u) << "three function runs, a call and four dimensioning runs: " << r.transcript;
  // A line may run either way: what counts here is where it lies.
  const auto has_line = [&](const std::string& a, const std::string& b) {
    return r.dump.find("  line from " + a + " to " + b + "\n") != std::string::npos ||
           r.dump.find("  line from " + b + " to " + a + "\n") != std::string::npos;
  };
  const char* const sides[][2] = {
      {"12 0", "80 0"},  {"80 0", "80 40"}, {"80 40", "70 50"}, {"70 50", "0 50"}, {"0 50", "0 12"},  // outline
      {"12 6", "74 6"},  {"74 6", "74 37.51471863"}, {"74 37.51471863", "67.51471863 44"},
      {"67.51471863 44", "6 44"}, {"6 44", "6 12"},  // inner contour
  };
  for (const auto& s : sides) EXPECT_TRUE(has_line(s[0], s[1])) << s[0] << " - " << s[1] << "\n" << r.dump;
  for (const char* says : {"  arc centre 12 12 radius 12 from 180 to 270 degrees\n",
                           "  arc centre 12 12 radius 6 from -180 to -90 degrees\n", "  point 0 0\n",
                           "  point 80 50\n", "  values 80 0\n", "  values 50 0\n", "  values 12 0\n",
                           "  values 45 0\n"}) {
    EXPECT_NE(r.dump.find(says), std::string::npos) << says << r.dump;
  }
  EXPECT_EQ(r.svg, slurp(QZHOST_PART_PICTURE)) << "docs/part.svg is the main job's part.svg: copy it there again";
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
  for (const char* says : {"run 1 C_fkdm2_maindm (line 12)\n",
                           "  wait 2 mask 0x7 armed answered by indicate at 4 20 (script line 16)\n", "  message 2 block 15\n", "  passed"}) {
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
  for (const char* says : {"run 1 C_fkwn1_mainwn (line 13)\n", "  message 30 block 22 values 0 0\n",
                           "run 2 C_fkwn1_radar (line 17)\n"
                           "  wait 0 mask 0x20004B answered by indicate at 0 0 (script line 18)\n"
                           "  preview in wait 1 move to 30 5 result 2 1:61 1:73\n"
                           "  wait 1 mask 0x20004A armed answered by indicate at 50 10 (script line 20)\n"
                           "  returned 0\n",
                           "run 3 C_fkwn1_radar (line 22)\n"
                           "  wait 0 mask 0x20004B answered by end (script line 23)\n"
                           "  returned 3\n"}) {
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
  for (const char* says : {"run 1 C_fkov1_mainov (line 12)\n", "  message 84 block 23\n",
                           "  message 1 block 23\n", "  message 2 block 23\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// TMPDIR set to a folder while a run goes, and put back after it.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const fs::path& folder) : folder_(folder) {}
  template <class Run>
  HostRun run(Run go) {
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> kept = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    setenv("TMPDIR", folder_.c_str(), 1);
    const HostRun r = go();
    if (kept) setenv("TMPDIR", kept->c_str(), 1); else unsetenv("TMPDIR");
    return r;
  }

 private:
  fs::path folder_;
};

// Drawings filed by the scenario on the place's scratch volume, read by the
// overlay function: the call of OVLM loads each filed member and makes the
// scenario's drawing CUR (filed there too) its active fifth member, the
// member table holding the filed list's flags; restoring status set 1
// gives the members what the set's rows say. The model is left as its
// description built it (the same model as overlay.scn's), and the scratch
// folder made in TMPDIR is gone once the run has ended.
TEST_F(Qzhost, AScenarioFilesDrawingsAndCallsAnOverlayOverThem) {
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  const HostRun r = TemporaryFolder(tmp).run([&] { return run("filed_overlay.scn"); });
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "overlay.dump.expected"));
  EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch place is left in " << tmp;
  // Entry n of the member table: status + 65536 priority, colour + 65536
  // show, plot.
  const auto entry = [](int n, int status, int priority, int colour, int show, int plot) {
    const int w = 13 * n;
    return "show OVLY word " + std::to_string(w) + " = " + std::to_string(status + 65536 * priority) + "\n" +
           "show OVLY word " + std::to_string(w + 1) + " = " + std::to_string(colour + 65536 * show) + "\n" +
           "show OVLY word " + std::to_string(w + 2) + " = " + std::to_string(plot) + "\n";
  };
  const std::string in_order[] = {
      "file CUR (line 15)\n  filed\n  passed\n",
      "file OVLM (line 16)\n  filed as an overlay of 4 members and 2 status sets\n  passed\n",
      "run 1 C_fkov1_mainov (line 26)\n",
      "  message 85 block 23 values \"MM1                 \"\n",
      "  message 85 block 23 values \"MM2                 \"\n",
      "  message 85 block 23 values \"MM3                 \"\n",
      "  message 85 block 23 values \"MM4                 \"\n",
      "  message 19 block 23 values \"OVLM                \"\n  message 20 block 23 values \"CUR                 \"\n",
      "  passed\n",
      // As filed: MM1 no longer active (CUR is), MM3 hidden, MM4 not plotted.
      entry(1, 0, 1, 1, 1, 1) + entry(2, 0, 2, 2, 1, 1) + entry(3, 0, 3, 3, 0, 1) + entry(4, 0, 4, 4, 1, 0) +
          "show OVLY text 64 = \"MM1                 \"\n" + entry(5, 1, 5, 5, 1, 1) +
          "show OVLY text 272 = \"CUR                 \"\n",
      "run 2 C_fkov1_mainov (line 38)\n",
      "  message 20 block 23 values \"MM2                 \"\n",
      "  passed\n",
      // Set 1: MM2 active first, MM1, MM3 hidden, MM4 shown and plotted.
      entry(1, 0, 2, 1, 1, 1) + entry(2, 1, 1, 2, 1, 1) + entry(3, 0, 3, 3, 0, 1) + entry(4, 0, 4, 4, 1, 1),
  };
  std::size_t at = 0;
  for (const std::string& says : in_order) {
    const std::size_t found = r.transcript.find(says, at);
    ASSERT_NE(found, std::string::npos) << says << "\nafter " << at << " in\n" << r.transcript;
    at = found + says.size();
  }
}

// A place whose folder cannot be made refuses the scenario before any
// output is opened.
TEST_F(Qzhost, APlaceThatCannotBeMadeRefusesTheScenario) {
  put_file("no_room.scn", "place MECH ALICE\nfile A\nmodel\nheader\nendmodel\ncall C_ovut2_ovinitia\n");
  const HostRun refused = TemporaryFolder(dir / "missing").run([&] { return run("no_room.scn"); });
  EXPECT_EQ(refused.status, 2) << refused.errors;
  EXPECT_NE(refused.errors.find("no_room.scn:1: place: no scratch folder could be made in " + (dir / "missing").string()),
            std::string::npos)
      << refused.errors;
  EXPECT_FALSE(fs::exists(dir / "out.txt"));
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
  for (const char* says : {"run 1 C_fkwn1_mainwn (line 12)\n", "  message 3 block 22 values 10\n",
                           "  message 4 block 22 values 20\n", "  message 18 block 22 values 2.5\n",
                           "  message 25 block 22\n", "  wait 6 mask 0xC answered by key-in \"2.5\" (script line 19)\n"}) {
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
  for (const char* says : {"run 1 C_fkof1_mainof (line 11)\n", "  message 7 block 10 values 10 3\n",
                           "  wait 2 mask 0xC answered by key-in \"10,3\" (script line 14)\n"}) {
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
  for (const char* says : {"run 1 C_fkof1_mainof (line 13)\n",
                           "  message 29 block 10\n  message 7 block 10 values 10 1\n  message 30 block 10\n",
                           "  wait 5 mask 0x7 answered by key-in \"5\" (script line 19)\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The corner function loaded by the host: with no item chosen the entry
// asks for one (message 9, a wait for a menu choice only), and the item
// chosen is named with the entry's menu, shown then, though the script's
// click does not name it; the chamfer
// chosen cuts the corner of the two loaded lines, which stay in the model
// trimmed to the chamfer, and keeps the corner point.
TEST_F(Qzhost, CornerFunctionChamfersTwoLoadedLines) {
  const HostRun r = run("corner.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "corner.dump.expected"));
  for (const char* says : {"run 1 C_fkcn1_maincn (line 13)\n", "  message 9 block 9\n  wait 0 mask 0x0 answered by menu item 2 of column 1 in menu 1 (script line 14)\n",
                           "  returned 1\n  passed\n"}) {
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
  for (const char* says : {"run 1 C_fkcn1_maincn (line 14)\n", "  message 9 block 9\n",
                           "  wait 3 mask 0xF answered by key-in \"5\" (script line 18)\n", "  returned 1\n  passed\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// Settings in file order around the host's initialisation call of the
// dimension settings: a field set before the call is what the call finds
// and replaces or copies to the defaults, a field set after it stays until
// a reset takes the default back.
TEST_F(Qzhost, SettingsApplyInFileOrderAroundAnInitialisationCall) {
  const HostRun r = run("settings_order.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_NE(r.transcript.find("call 1 C_utdim_dminit (line 12)\n  passed\n"
                              "show DMDTA real 72 = 60\nshow DMDEF word 7 = 1\n"
                              "show DMDTA word 7 = 3\nshow DMDTA real 72 = 30\n"
                              "call 2 C_utdim_dminit (line 24)\n  passed\ncall 3 C_utdim_dminit (line 25)\n  passed\n"
                              "show DMDTA word 7 = 1\nshow DMDTA real 72 = 60\nshow DMDTA real 80 = 0\n"),
            std::string::npos)
      << r.transcript;
}

// The corner settings a user left from an earlier use, set in the entry's
// save area: a confirmed radius is that radius, and the fillet is the one a
// keyed radius of 5 makes (fillet.scn); a radius set in CNCOM before the
// entry gives way to the save area's, which stays there after the run.
TEST_F(Qzhost, CornerSettingsFromTheSaveAreaOfAnEarlierUse) {
  const HostRun r = run("corner_settings.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_EQ(r.dump, slurp(fs::path(QZHOST_SCENARIOS) / "fillet.dump.expected"));
  for (const char* says : {"show CNCOM real 32 = 7\nrun 1", "  message 37 block 9 values 5\n",
                           "  wait 3 mask 0xF answered by confirm (script line 23)\n",
                           "show CNCOM real 32 = 5\nshow CNSAVE real 0 = 0.7853982\nshow CNSAVE real 8 = 0\n",
                           "show CNSAVE real 32 = 5\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
}

// The offset distance and copy count in OFCM1, set by the host and taken
// by a confirm: two copies 15 and 30 below the line.
TEST_F(Qzhost, OffsetSettingsInOfcm1AreTakenByAConfirm) {
  const HostRun r = run("offset_settings.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  EXPECT_NE(r.transcript.find("  message 6 block 10 values 15 2\n"), std::string::npos) << r.transcript;
  for (const char* says : {"model 1: 5 elements,", "1:37 type 2 ", "  line from 0 -15 to 100 -15\n", "1:49 type 2 ",
                           "  line from 0 -30 to 100 -30\n"}) {
    EXPECT_NE(r.dump.find(says), std::string::npos) << says << r.dump;
  }
}

// Element pointers and doubles as call arguments, and what the functions
// wrote in the dump: a start parameter, a line style with its end marks, a
// user width with its additional data, the current width.
TEST_F(Qzhost, CallsTakeElementPointersAndDoubles) {
  const std::string scn = "call_arguments.scn";
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(QZHOST_PROGRAM) + "' '" + (dir / scn).string() +
                          "' --records --transcript '" + (dir / "out.txt").string() + "' --dump '" +
                          (dir / "out.dump").string() + "'";
  const int rc = qz::test::run_shell(cmd);
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  const std::string t = slurp(dir / "out.txt"), d = slurp(dir / "out.dump");
  for (const char* says : {"call 1 C_mgrpl_replce (line 13)\n  argument 1 holds 1:25\n  argument 4 holds 2.5\n  passed\n",
                           "call 2 C_styl2_chgstyl (line 15)\n  argument 1 holds 1:37\n  passed\n",
                           "show LWLS2 word 1 = 100\nshow LWLS2 word 2 = 0\nshow LWLS2 word 3 = 1\nshow LWLS2 real 16 = 0.35\n"}) {
    EXPECT_NE(t.find(says), std::string::npos) << says << t;
  }
  for (const char* says : {
           // base: width 100, starting at parameter 2.5, with the width item
           // (length 2, code 5002: 5002 * 65536 + 2) naming entry 1.
           "1:25 type 2 subtype 0 view 1:13 status shown (word 00000001)\n  header style 0 width 100 colour 0 ends 0 0\n"
           "  line from 2.5 0 to 10 0\n",
           "  additional data 2 words: 327811074 1\n",
           "1:37 type 2 subtype 0 view 1:13 status shown (word 00000001)\n  header style 7 width 0 colour 0 ends 5 5\n",
       }) {
    EXPECT_NE(d.find(says), std::string::npos) << says << d;
  }
}

// Every run starts with the menus as the host leaves them at its start,
// unless the scenario preselects an item for it; a script's menu step may
// name the menu it clicks in, and a click in a menu that is not shown is a
// fault.
TEST_F(Qzhost, EveryRunStartsWithTheMenusOfTheHostsStart) {
  const HostRun r = run("menus.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  for (const char* says : {"run 1 C_fkcn1_maincn (line 14)\n  clear line 10\n  menu 1 shown\n  message 9 block 9\n",
                           "run 2 C_fkcn1_maincn (line 18)\n  clear line 10\n  menu 1 shown\n  clear line 3\n  menu 3 shown\n"
                           "  message 48 block 9\n",
                           "run 3 C_fkcn1_maincn (line 21)\n  clear line 10\n  menu 1 shown\n  message 9 block 9\n",
                           "  wait 0 mask 0x0 answered by menu item 1 of column 1 in menu 1 (script line 26)\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
  put_file("wrong.scn", "model\nheader\nview\nendmodel\nrun C_fkcn1_maincn\n  menu 2 1 1\n  end\nendrun\n");
  const HostRun w = run("wrong.scn");
  EXPECT_EQ(w.status, 1);
  EXPECT_NE(w.errors.find("wrong.scn:5: C_fkcn1_maincn: fault: step 'menu' (script line 6) clicks in menu 2, but menu 1 is shown"),
            std::string::npos)
      << w.errors;
}

// A model with saved windows and a screen in its work-station element:
// show windows decodes them; the window menu applies window 2, which the
// window manager's record then holds.
TEST_F(Qzhost, SavedWindowsOfTheModelAndTheWindowManagersRecord) {
  const HostRun r = run("saved_windows.scn");
  ASSERT_EQ(r.status, 0) << r.errors << r.transcript;
  for (const char* says : {"show windows (line 15)\n  work-station element 1:37\n  window 1 undefined\n"
                           "  window 2 centre 40 5 rotation 90 scale 4\n",
                           "  screen 1 layout 1 split 100 0\n  screen 1 viewport 1 page 0 centre 50 0 rotation 0 scale 1\n",
                           "  screen 2 undefined\n",
                           "show DWMINFO real 312 = 40\nshow DWMINFO real 320 = 5\nshow DWMINFO real 328 = 1.570796327\n"
                           "show DWMINFO real 336 = 4\n"}) {
    EXPECT_NE(r.transcript.find(says), std::string::npos) << says << r.transcript;
  }
  EXPECT_NE(r.dump.find("1:37 type 3017 "), std::string::npos) << r.dump;
}

TEST_F(Qzhost, BadInputIsReportedWithItsFileAndLine) {
  const struct {
    const char* name;
    std::string text;
    const char* says;
    const char* hidden = nullptr;  // never in the message
  } cases[] = {
      {"bad.scn", "codepage 932\nmodel toy.model\nrun qzhost_toy_main\n  pick one\nendrun\n",
       "bad.scn:4: script: pick and hover need M:I"},
      {"bad.scn", "model broken.model\ncall C_utdim_cvdimtyp 0\n", "broken.model:3: model: no element named 'ghost'"},
      {"bad.scn", "model missing.model\ncall C_utdim_cvdimtyp 0\n", "bad.scn:1: cannot read"},
      // A script file's faulty word is not quoted: it may be a file the
      // user cannot read.
      {"bad.scn", "load @TOY@\nrun qzhost_toy_main script broken.script\n", "broken.script:2: unknown action\n", "jump"},
      {"bad.scn", "model toy.model\nrun C_no_such_entry\nend\nendrun\n", "bad.scn:2: no loaded library exports C_no_such_entry"},
      {"bad.scn", "load nowhere/libnothing.so\ncall C_utdim_cvdimtyp 0\n", "bad.scn:1: cannot load nowhere/libnothing.so"},
      {"bad.scn", "drives Q=relative/dir\ncall C_utdim_cvdimtyp 0\n", "bad.scn:1: drive entry 'Q=relative/dir' was refused"},
      {"bad.scn", "codepage 932\nunits 0\n", "bad.scn:2: the units value must be above 0"},
      // Nothing to run: nothing would be checked.
      {"bad.scn", "", "bad.scn:1: no run or call"},
      {"bad.scn", "model toy.model\n", "bad.scn:1: no run or call"},
      // Model values beyond the bound of a drawing.
      {"bad.scn", "model\nheader\nview\np = point 0 1e308\nendmodel\ncall C_utdim_cvdimtyp 0\n",
       "bad.scn:4: model: number '1e308' lies beyond +-1e9"},
      {"bad.scn", "model\nheader\nview\ntext 0 -1e10 label\nendmodel\ncall C_utdim_cvdimtyp 0\n",
       "bad.scn:4: model: number '-1e10' lies beyond"},
      // A model or script file that is some other file: its first line is
      // not shown.
      {"bad.scn", "model secret.txt\ncall C_utdim_cvdimtyp 0\n", "secret.txt:1: model: unknown element kind\n", "hunter2"},
      {"bad.scn", "load @TOY@\nrun qzhost_toy_main script secret.txt\n", "secret.txt:1: unknown action\n", "hunter2"},
      // An element argument that names nothing in the model.
      {"bad.scn", "model toy.model\ncall C_mgrpl_replce @nobody 1 3 &real 2\n", "bad.scn:2: no element named 'nobody' in the model"},
  };
  put_file("broken.model", "header\nview\nset 3011 0 ghost\n");
  put_file("broken.script", "pick 1:25\njump\n");
  put_file("secret.txt", "root:hunter2:19000:0:99999:7:::\n");
  for (const auto& c : cases) {
    put_file(c.name, c.text);
    const HostRun r = run(c.name);
    EXPECT_EQ(r.status, 2) << c.text << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.text << " gave: " << r.errors;
    if (c.hidden != nullptr) {
      EXPECT_EQ(r.errors.find(c.hidden), std::string::npos) << c.text << " gave: " << r.errors;
    }
  }
  const HostRun none = run("no-such.scn");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.errors.find("no-such.scn:0: cannot read"), std::string::npos) << none.errors;
}

// Inputs that are no regular file, or longer than the limit, are refused
// without being read whole: a device that never ends, a pipe with no
// writer, a directory, a sparse file past the limit.
TEST_F(Qzhost, InputsThatAreNoRegularFileOrTooLongAreRefused) {
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  {
    std::ofstream big(dir / "big.model", std::ios::binary);
    big.seekp((std::streamoff{65} << 20) - 1);
    big.put('\n');
  }
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"model /dev/zero\ncall C_utdim_cvdimtyp 0\n", "/dev/zero is no regular file"},
      {"model pipe\ncall C_utdim_cvdimtyp 0\n", "pipe is no regular file"},
      {"model folder\ncall C_utdim_cvdimtyp 0\n", "folder is no regular file"},
      {"model big.model\ncall C_utdim_cvdimtyp 0\n", "big.model is longer than 67108864 bytes"},
      {"load @TOY@\nrun qzhost_toy_main script /dev/zero\n", "/dev/zero is no regular file"},
      {"load @TOY@\nrun qzhost_toy_main script folder\n", "folder is no regular file"},
  };
  for (const auto& c : cases) {
    put_file("bad.scn", c.text);
    const HostRun r = run("bad.scn");
    EXPECT_EQ(r.status, 2) << c.text << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.text << " gave: " << r.errors;
  }
  // The scenario itself.
  for (const char* scenario : {"folder", "pipe"}) {
    const HostRun r = run(scenario);
    EXPECT_EQ(r.status, 2) << scenario;
    EXPECT_NE(r.errors.find("is no regular file"), std::string::npos) << r.errors;
  }
}

// An output that names an input (the scenario, its model, its script, a
// library it loads; by any name) is refused before anything is written,
// and the input is left as it was.
TEST_F(Qzhost, AnOutputThatNamesAnInputIsRefused) {
  fs::create_symlink(dir / "toy.scn", dir / "link.scn");
  const std::string bin = std::string("ASAN_OPTIONS=detect_leaks=0 '") + QZHOST_PROGRAM + "' '" + (dir / "toy.scn").string() + "'";
  const std::string scenario = slurp(dir / "toy.scn"), model = slurp(dir / "toy.model"), script = slurp(dir / "toy.script");
  for (const std::string& out : {" --transcript '" + (dir / "toy.scn").string() + "'",
                                " --dump '" + (dir / "toy.model").string() + "'",
                                " --svg '" + (dir / "toy.script").string() + "'",
                                " --dump '" + (dir / "link.scn").string() + "'",
                                std::string(" --dump '") + QZHOST_TOY + "'"}) {
    const std::string err = (dir / "err.txt").string();
    const int rc = qz::test::run_shell(bin + out + " 2> '" + err + "'");
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << out;
    EXPECT_NE(slurp(err).find("is an input of the scenario"), std::string::npos) << out << slurp(err);
  }
  EXPECT_EQ(slurp(dir / "toy.scn"), scenario);
  EXPECT_EQ(slurp(dir / "toy.model"), model);
  EXPECT_EQ(slurp(dir / "toy.script"), script);
}

// A call or run reaches only the functions of the project's libraries, the
// platform stand-ins and the libraries the scenario loads; what the process
// binds elsewhere (the C library, the host program) or what is no function
// is refused with its line before anything runs.
TEST_F(Qzhost, CallsReachOnlyTheFunctionsOfTheProjectsLibraries) {
  for (const char* line : {"call free 0", "call abort", "call exit 0", "run exit", "call system 0", "call UNITS 0",
                           "call main"}) {
    put_file("bad.scn", "load @TOY@\nmodel toy.model\n" + std::string(line) + "\n" +
                            (std::string(line).rfind("run", 0) == 0 ? "endrun\n" : ""));
    const HostRun r = run("bad.scn");
    EXPECT_EQ(r.status, 2) << line << r.errors;
    EXPECT_NE(r.errors.find("bad.scn:3: "), std::string::npos) << line << " gave: " << r.errors;
    EXPECT_EQ(r.transcript.find("call 1"), std::string::npos) << "nothing ran: " << r.transcript;
  }
  // A deliverable's, a stand-in's and a loaded library's functions.
  put_file("good.scn", "load @TOY@\nmodel toy.model\ncall C_utdim_cvdimtyp 0\ncall C_mltmi_micrnt 1\n"
                       "call qzhost_toy_service 3 &0\n");
  const HostRun r = run("good.scn");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.transcript.find("call 3 qzhost_toy_service (line 5)\n  message 30 block 0 values 3\n"
                              "  argument 2 holds 6\n  passed\n"),
            std::string::npos)
      << r.transcript;
}

// An argument passed by address is a zeroed buffer of 4 KiB, not a cell:
// a service that writes a long text into it writes inside it.
TEST_F(Qzhost, AnArgumentByAddressHoldsALongText) {
  put_file("fill.scn", "load @TOY@\ncall qzhost_toy_fill &0 4000\ncall qzhost_toy_fill &7 0\n");
  const HostRun r = run("fill.scn");
  EXPECT_EQ(r.status, 0) << r.errors;
  // The first cell holds the first four bytes "xxxx" (0x78787878); a write
  // of no bytes puts the ending zero byte in front of the 7.
  EXPECT_NE(r.transcript.find("  argument 1 holds 2021161080\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  argument 1 holds 0\n"), std::string::npos) << r.transcript;
  EXPECT_EQ(r.errors, "");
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
  // In the transcript the fault comes where it happened: inside the wait
  // whose step it refused, which the stand-in answered with the end.
  EXPECT_NE(f.transcript.find("  message 12 block 15\n"
                              "  fault: step 'key' (script line 4) (event 3) is not admitted by mask 0x1\n"
                              "  wait 0 mask 0x1 answered by end, its step refused (script line 4)\n"),
            std::string::npos)
      << f.transcript;
}

TEST_F(Qzhost, TheCommandLineIsChecked) {
  const std::string bin = std::string("ASAN_OPTIONS=detect_leaks=0 '") + QZHOST_PROGRAM + "'";
  for (const std::string args : {"", " --dump", " a.scn b.scn", " a.scn --svg x --svg y", " --bogus a.scn"}) {
    const int rc = qz::test::run_shell(bin + args + " 2>/dev/null >/dev/null");
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << args;
  }
  // Without an output option the transcript goes to standard output.
  const std::string out = (dir / "stdout.txt").string();
  const int rc = qz::test::run_shell(bin + " '" + (dir / "toy.scn").string() + "' > '" + out + "'");
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  EXPECT_NE(slurp(out).find("run 1 qzhost_toy_main"), std::string::npos);
}

// Every picture that the bundled scenarios and the main job's samples give
// is read as a reader would: well-formed, no byte left as an escape, and
// rendered by a real SVG renderer without an error.
TEST_F(Qzhost, EveryPictureRendersWithARealRenderer) {
  ASSERT_STRNE(QZHOST_RSVG, "") << "rsvg-convert is needed (Debian: librsvg2-bin)";
  std::set<std::string> scenarios;
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() == ".scn") scenarios.insert(f.path().filename().string());
  }
  for (const auto& f : fs::directory_iterator(QZHOST_SAMPLES)) {
    if (f.path().extension() != ".scn") continue;
    put_file("sample_" + f.path().filename().string(), slurp(f.path()));
    scenarios.insert("sample_" + f.path().filename().string());
  }
  ASSERT_GE(scenarios.size(), 13u) << "the bundled scenarios and samples were not found";
  for (const std::string& scn : scenarios) {
    SCOPED_TRACE(scn);
    const HostRun r = run(scn);
    EXPECT_EQ(r.status, 0) << r.errors;
    ASSERT_FALSE(r.svg.empty());
    EXPECT_EQ(r.svg.find("\\x"), std::string::npos) << r.svg;
    const qz::test::Svg s = qz::test::parse_svg(r.svg);
    EXPECT_TRUE(s.ok) << s.error;
    const fs::path png = dir / "out.png";
    fs::remove(png);
    const std::string cmd = std::string("'") + QZHOST_RSVG + "' '" + (dir / "out.svg").string() + "' -o '" +
                            png.string() + "' 2> '" + (dir / "rsvg.err").string() + "'";
    const int rc = qz::test::run_shell(cmd);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(dir / "rsvg.err") << r.svg;
    EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0);
  }
}

// On a Japanese installation a single-byte text is read in Shift-JIS: the
// bytes 0xB1 0xB2 are the half-width katakana U+FF71 U+FF72.
TEST_F(Qzhost, SingleByteTextsAreReadInTheInstallationsCode) {
  // A scenario checks something: one call that leaves the model as it is.
  put_file("katakana.scn",
           "codepage 932\nmodel\nheader\nview\nt = text 0 0 height 2 \xB1\xB2 A\nendmodel\ncall C_utdim_cvdimtyp 0\n");
  const HostRun r = run("katakana.scn");
  ASSERT_EQ(r.status, 0) << r.errors;
  const qz::test::Svg s = qz::test::parse_svg(r.svg);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.text_of.at("e1_25"), "\uFF71\uFF72 A");
}

}  // namespace
