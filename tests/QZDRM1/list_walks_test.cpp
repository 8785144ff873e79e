// The host's list walks: groups, users, drawings and drawing files, their
// end and restart cases, names bounded to their fields, long file names
// skipped, and no list memory left behind on any path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QZDRM1/dwio_fixture.h"
#include "qzidm.h"

namespace qz::test {
namespace {

class ListWalks : public DwioFixture {
 protected:
  void SetUp() override {
    DwioFixture::SetUp();
    login("ALICE", "PW");
    for (const char* g : {"ELEC", "MECH"}) fs::create_directories(base / "d" / "QZHOME" / g / "ALICE");
    fs::create_directories(base / "d" / "QZHOME" / "MECH" / "BOB");
    fs::create_directories(base / "d" / "QZHOME" / "MECH" / "EMPTY");
    for (const char* n : {"GEAR", "SHAFT"}) write_file(drawing_path(n), drawing_bytes());
  }
  void TearDown() override {
    for (int mode : {3}) {
      C_drm_nextgrp(mode, kWin, nullptr);
      C_drm_nextusr(mode, kWin, "MECH", nullptr);
      C_drm_nextdwg(mode, kWin, "MECH", "ALICE", nullptr);
      C_drm_nextfile(mode, kWinDir, "D:\\OSDIR", nullptr);
    }
    DwioFixture::TearDown();
  }
  static void expect_released(const std::string& what) {
    EXPECT_EQ(qzidm::lists_held(), 0) << what;
    EXPECT_EQ(qzidm::walks_open(), 0) << what;
  }
  // Every name of one walk, and the end code after the last.
  template <class Next>
  static std::vector<std::string> walk(Next next, int& end) {
    std::vector<std::string> names;
    char out[32];
    int r = next(0, out);
    while (r == 0) {
      names.emplace_back(out);
      r = next(1, out);
    }
    end = r;
    return names;
  }
};

TEST_F(ListWalks, EachWalkEndsAndReleasesItsList) {
  int end = 0;
  EXPECT_EQ(walk([](int mode, char* out) { return C_drm_nextgrp(mode, kWin, out); }, end),
            (std::vector<std::string>{"ELEC", "MECH"}));
  EXPECT_EQ(end, 20);
  expect_released("groups");
  EXPECT_EQ(walk([](int mode, char* out) { return C_drm_nextusr(mode, kWin, "MECH", out); }, end),
            (std::vector<std::string>{"ALICE", "BOB", "EMPTY"}));
  EXPECT_EQ(end, 20);
  expect_released("users");
  EXPECT_EQ(walk([](int mode, char* out) { return C_drm_nextdwg(mode, kWin, "MECH", "ALICE", out); }, end),
            (std::vector<std::string>{name20("GEAR"), name20("SHAFT")}));
  EXPECT_EQ(end, 1);
  expect_released("drawings");
}

TEST_F(ListWalks, EndAndRestartCases) {
  char out[32];
  // Next without a start.
  EXPECT_EQ(C_drm_nextgrp(1, kWin, out), 20);
  EXPECT_EQ(C_drm_nextusr(1, kWin, "MECH", out), 20);
  EXPECT_EQ(C_drm_nextdwg(1, kWin, "MECH", "ALICE", out), 1);
  EXPECT_EQ(C_drm_nextfile(1, kWinDir, "D:\\OSDIR", out), 1);
  // After the end, again the end code without touching a list.
  ASSERT_EQ(C_drm_nextdwg(0, kWin, "MECH", "ALICE", out), 0);
  ASSERT_EQ(C_drm_nextdwg(1, kWin, "MECH", "ALICE", out), 0);
  EXPECT_EQ(C_drm_nextdwg(1, kWin, "MECH", "ALICE", out), 1);
  EXPECT_EQ(C_drm_nextdwg(1, kWin, "MECH", "ALICE", out), 1);
  expect_released("after the end");
  // A group without drawings.
  EXPECT_EQ(C_drm_nextdwg(0, kWin, "MECH", "EMPTY", out), 1);
  expect_released("empty place");
  // A start while a list is open closes it first.
  ASSERT_EQ(C_drm_nextgrp(0, kWin, out), 0);
  ASSERT_EQ(C_drm_nextgrp(0, kWin, out), 0);
  EXPECT_STREQ(out, "ELEC");
  EXPECT_EQ(qzidm::lists_held(), 1);
  EXPECT_EQ(C_drm_nextgrp(3, kWin, out), 0);
  expect_released("closed");
  // Mode 3 without a list.
  EXPECT_EQ(C_drm_nextusr(3, kWin, "MECH", out), 0);
  // A volume that cannot be connected.
  EXPECT_EQ(C_drm_nextgrp(0, kDown, out), 60);
  EXPECT_EQ(C_drm_nextdwg(0, kDown, "MECH", "ALICE", out), 60);
  expect_released("volume");
}

TEST_F(ListWalks, FailedStartsLeaveNoList) {
  char out[32];
  struct Case {
    const char* what;
    int nth;  // the failing call of the list family
    int group_result, drawing_result;
  } cases[] = {{"allocation or count", 1, 20, 1}, {"list or allocation", 2, 20, 1}, {"open or fetch", 3, 20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qzidm::fail_nth(qzidm::Family::lists, c.nth, 0);
    EXPECT_EQ(C_drm_nextgrp(0, kWin, out), c.group_result);
    expect_released("groups");
    qzidm::fail_nth(qzidm::Family::lists, c.nth, 0);
    EXPECT_EQ(C_drm_nextdwg(0, kWin, "MECH", "ALICE", out), c.drawing_result);
    expect_released("drawings");
  }
  // The walk works again afterwards.
  EXPECT_EQ(C_drm_nextgrp(0, kWin, out), 0);
}

TEST_F(ListWalks, NamesStayInTheirFields) {
  // Canaries right after the fields of 5, 7 and 21 bytes.
  char group[6], user[8], name[22];
  std::memset(group, '#', sizeof group);
  std::memset(user, '#', sizeof user);
  std::memset(name, '#', sizeof name);
  ASSERT_EQ(C_drm_nextgrp(0, kWin, group), 0);
  ASSERT_EQ(C_drm_nextusr(0, kWin, "MECH", user), 0);
  ASSERT_EQ(C_drm_nextdwg(0, kWin, "MECH", "ALICE", name), 0);
  EXPECT_EQ(group[5], '#');
  EXPECT_EQ(user[7], '#');
  EXPECT_EQ(name[21], '#');
  EXPECT_STREQ(name, name20("GEAR").c_str());
}

TEST_F(ListWalks, DrawingFilesSkipNamesTooLongForADrawing) {
  C_drm_cfsext_os(".DRW");
  const fs::path dir = base / "d" / "OSDIR";
  for (const char* f : {"BRACKET.DRW", "A_VERY_LONG_FILE_NAME_X.DRW", "NOTE.TXT", "TWENTY_CHARACTERS_OK.DRW"})
    write_file(dir / f, drawing_bytes());
  int end = 0;
  const auto names = walk([](int mode, char* out) { return C_drm_nextfile(mode, kWinDir, "D:\\OSDIR", out); }, end);
  EXPECT_EQ(names, (std::vector<std::string>{name20("BRACKET"), "TWENTY_CHARACTERS_OK"}));
  EXPECT_EQ(end, 1);
  expect_released("files");
}

}  // namespace
}  // namespace qz::test
