// Drawing store checks: the existence check's list results, flags and
// password (and mode 30 handing out no password), the drawing-count limit,
// the free space at the need and one byte short, directory creation, the
// stored time stamp, and the verification after filing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QZDRM1/dwio_fixture.h"

namespace qz::test {
namespace {

// Tests of the calls that examine the drawing store before and after filing: existence, count
// limit, free space, directory creation, time stamp and verification. Each test logs in as ALICE,
// whose directory exists from the start, writes drawings straight into it or files one through the
// dwio calls, and then compares result codes. Server answers, limits and free space are set
// through qznet, so a test can place a value exactly on a boundary. The calls are also made for a
// volume whose server is down, where 60 is expected.
class StoreChecks : public DwioFixture {
 protected:
  // The base fixture has to be set up first. The directory made here lets stored_drawing write
  // without a filing call, and is why DirectoryCreation finds ALICE's "already there".
  void SetUp() override {
    DwioFixture::SetUp();
    login("ALICE", "PW");
    fs::create_directories(user_dir());
  }
  // Stores drawing `name` with the given security byte, attribute byte,
  // the byte after it and password.
  void stored_drawing(const std::string& name, char security, char attribute = ' ', char next = ' ',
                      const char* password = "        ") {
    write_file(drawing_path(name), flagged_drawing(security, attribute, next, password));
  }
  // The field is 9 bytes: 8 password characters and a NUL. Filling it with 'x' first makes any
  // byte the call leaves unwritten show up in the comparison with blanks or in the check of
  // field[8].
  int drmchk(int mode, const std::string& name, int32_t& flags, std::string& password) {
    char field[9];
    std::memset(field, 'x', sizeof field);
    const int r = C_drm_drmchk(mode, kWin, "MECH", "ALICE", name20(name).c_str(), &flags, field);
    password.assign(field, 8);
    EXPECT_EQ(field[8], '\0');
    return r;
  }
};

TEST_F(StoreChecks, ExistenceCheckListResults) {
  stored_drawing("PART1", '1');
  // Code 40 appears twice because the code alone does not decide: with no count delivered the
  // drawing is missing (1), with a count of 1 it exists (0).
  struct Case {
    int list_code;
    bool after_work;  // the list does its work (count 1) and then answers the code
    int result;
  } cases[] = {
      {2, false, 1}, {3, false, 20}, {40, false, 1}, {40, true, 0}, {65, false, 65}, {100, false, 60}, {9, false, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list_code << (c.after_work ? " after work" : ""));
    if (c.after_work) qznet::answer_nth_after_work(qznet::Family::queries, 1, c.list_code);
    else qznet::fail_nth(qznet::Family::queries, 1, c.list_code);
    // Starts at -1, so the 0x40 expected on success must have been written by the call.
    int32_t flags = -1;
    std::string password;
    EXPECT_EQ(drmchk(30, "PART1", flags, password), c.result);  // mode 30: the list is the only question
    EXPECT_EQ(password, "        ");
    if (c.result == 0) {
      EXPECT_EQ(flags, 0x40);
    }
  }
}

TEST_F(StoreChecks, ExistenceCheckFlagsAndPassword) {
  stored_drawing("LOCKED", '2', 'O', 'N', "SECRET  ");
  stored_drawing("PLAIN", '1', ' ', 'M');
  stored_drawing("AREA", 'P');
  // The rows show the flags adding up: LOCKED gives 0x7 and PLAIN 0x44, where 0x4 comes with both
  // 'N' and 'M' in the byte after the attribute but not with a blank. MISSING must turn the preset
  // -1 into 0 and still return a blank password.
  struct Case {
    int mode;
    const char* name;
    int result;
    int32_t flags;
    const char* password;
  } cases[] = {
      {20, "LOCKED", 0, 0x1 | 0x2 | 0x4, "SECRET  "},
      {30, "LOCKED", 0, 0x1 | 0x2 | 0x4, "        "},  // nothing checked, no password handed out
      {20, "PLAIN", 0, 0x40 | 0x4, "        "},
      {20, "AREA", 0, 0x200, "        "},
      {20, "MISSING", 1, 0, "        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.name);
    int32_t flags = -1;
    std::string password;
    EXPECT_EQ(drmchk(c.mode, c.name, flags, password), c.result);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(password, c.password);
  }
  int32_t flags = 0;
  EXPECT_EQ(C_drm_drmchk(20, kDown, "MECH", "ALICE", name20("LOCKED").c_str(), &flags, nullptr), 60);
  EXPECT_EQ(C_drm_drmchk(20, kWin, "MECH", "NOBODY", name20("LOCKED").c_str(), &flags, nullptr), 20);
}

// The limit is reached at equality: with a limit of 5, four stored drawings pass and the fifth
// gives 110. A limit of 0 means none, so the same five then pass.
TEST_F(StoreChecks, DrawingCountLimit) {
  qznet::set_limit("WSRV", "D:|MECH|ALICE", 5);
  for (int i = 0; i < 4; ++i) stored_drawing("P" + std::to_string(i), '1');
  EXPECT_EQ(C_drm_drmflm(0, kWin, "MECH", "ALICE"), 0) << "4 stored";
  stored_drawing("P4", '1');
  EXPECT_EQ(C_drm_drmflm(0, kWin, "MECH", "ALICE"), 110) << "5 stored";
  EXPECT_EQ(C_drm_drmflm(1, kWin, "MECH", "ALICE"), 110);
  qznet::set_limit("WSRV", "D:|MECH|ALICE", 0);
  EXPECT_EQ(C_drm_drmflm(0, kWin, "MECH", "ALICE"), 0) << "no limit";
  EXPECT_EQ(C_drm_drmflm(0, kJv, "DSGN", "KATO"), 0);
  EXPECT_EQ(C_drm_drmflm(1, kDown, "MECH", "ALICE"), 60);
}

TEST_F(StoreChecks, FreeSpaceAtTheNeedAndOneByteShort) {
  const int m = C_mltmi_miopen(4000, 4000);
  // drmfsp takes no model argument, so the model to be measured must be made current first.
  C_mltmi_micrnt(m);
  auto& w = *qz::mlt::model_words(m);
  w.word(4) = 1201;  // 1,200 header words
  w.word(2) = 2001;  // 2,000 data words
  int32_t total = 0, parameters = 400, reserved = 0;
  C_mltmi_dwsiz(1, m, &total, &parameters, &reserved);
  // 8000 + 4800 + 400 + 24 + 12000 + 4000 = 29224 bytes. Both word counts are one less than the
  // stored words and count 4 bytes each; the 400 passed to dwsiz goes in unscaled.
  const std::int64_t need = 4 * 2000 + 4 * 1200 + 400 + 24 + 12000 + 4000;
  struct Case {
    std::int64_t free;
    int result;
  } cases[] = {{need, 0}, {need - 1, 120}, {std::int64_t{1} << 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    qznet::HostConfig h;
    h.name = "WSRV";
    h.home_drive = 'D';
    h.free_bytes = c.free;
    qznet::set_host(h);
    EXPECT_EQ(C_drm_drmfsp(0, kWin, "MECH", "ALICE"), c.result);
  }
  EXPECT_EQ(C_drm_drmfsp(0, kJv, "DSGN", "KATO"), 0);
  EXPECT_EQ(C_drm_drmfsp(1, kDown, "MECH", "ALICE"), 60);
  C_mltmi_miclos(m);
}

TEST_F(StoreChecks, DirectoryCreation) {
  EXPECT_EQ(C_drm_dircrt(kWin, "MECH", "ALICE"), 0) << "already there";
  EXPECT_EQ(C_drm_dircrt(kWin, "MECH", "BOB"), 0);
  EXPECT_TRUE(fs::is_directory(base / "d" / "QZHOME" / "MECH" / "BOB"));
  // A user name that would climb out of the group directory is refused with 99, not resolved.
  EXPECT_EQ(C_drm_dircrt(kWin, "MECH", ".."), 99);
  EXPECT_EQ(C_drm_dircrt(kJv, "DSGN", "NEW"), 0);
  EXPECT_EQ(C_drm_dircrt(kDown, "MECH", "ALICE"), 60);
  EXPECT_EQ(C_drm_dircrt(kNoHost, "MECH", "ALICE"), 60);
}

TEST_F(StoreChecks, StoredTimeStamp) {
  stored_drawing("PART1", '1');
  int32_t stamp[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(C_drm_drmgtm(0, kWin, "MECH", "ALICE", name20("PART1").c_str(), stamp), 0);
  // The file was written a moment ago, so a first element above 2000 shows it holds a full
  // four-digit year.
  EXPECT_GT(stamp[0], 2000);
  EXPECT_EQ(C_drm_drmgtm(0, kWin, "MECH", "ALICE", name20("NONE").c_str(), stamp), 1);
  // The -1 presets prove that the kJv volume's answer really writes six zeros along with result 0.
  int32_t zeros[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(C_drm_drmgtm(0, kJv, "DSGN", "KATO", name20("ANY").c_str(), zeros), 0);
  for (const int32_t v : zeros) EXPECT_EQ(v, 0);
  EXPECT_EQ(C_drm_drmgtm(1, kDown, "MECH", "ALICE", name20("PART1").c_str(), stamp), 60);
}

TEST_F(StoreChecks, VerificationAfterFiling) {
  int32_t m = 0;
  ASSERT_EQ(C_dwio_mistart(0, 0, "", "", "", "", name20("PART1").c_str(), &m), 0);
  ASSERT_EQ(C_dwio_misave(0, 0, m, "WSRV", "D:", "MECH", "ALICE", name20("PART1").c_str()), 0);
  // drmvrf is given only the drawing's place and name, so the filed model is made current before
  // the call.
  C_mltmi_micrnt(m);
  EXPECT_EQ(C_drm_drmvrf(kWin, "MECH", "ALICE", name20("PART1").c_str()), 0);
  FileBytes f = read_file(drawing_path());
  // Dropping only the last byte leaves the rest of the file intact, so the 70 has to come from
  // noticing the shorter length.
  f.pop_back();
  write_file(drawing_path(), f);
  EXPECT_EQ(C_drm_drmvrf(kWin, "MECH", "ALICE", name20("PART1").c_str()), 70) << "one byte short";
  EXPECT_EQ(C_drm_drmvrf(kWin, "MECH", "NOBODY", name20("PART1").c_str()), 20);
  EXPECT_EQ(C_drm_drmvrf(kDown, "MECH", "ALICE", name20("PART1").c_str()), 60);
  C_mltmi_miclos(m);
}

}  // namespace
}  // namespace qz::test
