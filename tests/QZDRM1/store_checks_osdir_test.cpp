// Drawing store checks on operating-system-directory volumes (drive style
// WSRV "D:\OSDIR" and slash style USRV "/osdir"): the existence check by the
// drawing's file name (name and the configured extension) with its flags
// and password twenty bytes further on in the directory list's entry, the
// stored time stamp of that file, the drawing-count limit counting only
// the files with the drawing extension, and the creation of the last level
// of a directory.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ctime>
#include <string>

#include "QZDRM1/drm_fixture.h"
#include "support/scratch_folder.h"

namespace qz::test {
namespace {

class DirectoryStoreChecks : public DrmFixture {
 protected:
  void SetUp() override {
    DrmFixture::SetUp();
    login("ALICE", "PW");
    ASSERT_EQ(C_drm_cfsext_os(".DRW"), 0);
  }
  fs::path win_dir() const { return base / "d" / "OSDIR"; }
  fs::path unix_dir() const { return base / "u" / "osdir"; }
  // Writes a drawing file with the given security byte, attribute byte,
  // the byte after it and password.
  static void drawing_file(const fs::path& file, char security, char attribute = ' ', char next = ' ',
                           const char* password = "        ") {
    write_file(file, flagged_drawing(security, attribute, next, password));
  }
  // The next volume connection is refused.
  static void refuse_next_connection() { qzidm::fail_nth(qzidm::Family::connections, 1, 0); }
};

TEST_F(DirectoryStoreChecks, ExistenceCheckByFileNameFlagsAndPassword) {
  drawing_file(win_dir() / "LOCKED.DRW", '2', 'O', 'N', "SECRET  ");
  drawing_file(win_dir() / "PLAIN.DRW", '1', ' ', 'M');
  drawing_file(win_dir() / "OTHER.TXT", '1');
  drawing_file(unix_dir() / "AREA.DRW", 'P');
  struct Case {
    const char* what;
    int mode;
    int volume;
    const char* directory;
    const char* name;
    int result;
    int32_t flags;
    const char* password;
  };
  const Case cases[] = {
      {"a password drawing", 20, kWinDir, "D:\\OSDIR", "LOCKED", 0, 0x1 | 0x2 | 0x4, "SECRET  "},
      {"blank-padded name", 20, kWinDir, "D:\\OSDIR", "LOCKED              ", 0, 0x1 | 0x2 | 0x4, "SECRET  "},
      {"with the privilege check", 0, kWinDir, "D:\\OSDIR", "PLAIN", 0, 0x40 | 0x4, "        "},
      {"a slash-style volume", 20, kUnixDir, "/osdir", "AREA", 0, 0x200, "        "},
      {"only another extension stored", 20, kWinDir, "D:\\OSDIR", "OTHER", 1, 0, "        "},
      {"not stored", 20, kWinDir, "D:\\OSDIR", "NONE", 1, 0, "        "},
      {"directory missing", 20, kWinDir, "D:\\OSDIR\\NOPE", "PLAIN", 20, 0, "        "},
      {"directory missing, privilege check", 0, kWinDir, "D:\\OSDIR\\NOPE", "PLAIN", 20, 0, "        "},
      {"a slash on a drive-style volume", 20, kWinDir, "D:/OSDIR", "PLAIN", 20, 0, "        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t flags = -1;
    std::array<char, 9> field;
    field.fill('x');
    EXPECT_EQ(C_drm_drmchk(c.mode, c.volume, "", c.directory, c.name, &flags, field.data()), c.result);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(std::string(field.data(), 8), c.password);
    EXPECT_EQ(field[8], '\0');
  }
  refuse_next_connection();
  int32_t flags = 0;
  EXPECT_EQ(C_drm_drmchk(20, kWinDir, "", "D:\\OSDIR", "PLAIN", &flags, nullptr), 60);
}

TEST_F(DirectoryStoreChecks, StoredTimeStampOfTheDrawingFile) {
  drawing_file(win_dir() / "PLAIN.DRW", '1');
  ASSERT_TRUE(set_local_mtime(win_dir() / "PLAIN.DRW", 2023, 5, 17, 14, 30, 45));
  drawing_file(win_dir() / "OTHER.TXT", '1');
  const std::array<int32_t, 6> expected{2023, 5, 17, 14, 30, 45};
  struct Case {
    const char* what;
    int mode;
    const char* directory;
    const char* name;
    int result;
  };
  const Case cases[] = {
      {"stored", 0, "D:\\OSDIR", "PLAIN", 0},
      {"stored, connected first", 1, "D:\\OSDIR", "PLAIN", 0},
      {"blank-padded name", 0, "D:\\OSDIR", "PLAIN               ", 0},
      {"only another extension stored", 0, "D:\\OSDIR", "OTHER", 1},
      {"directory missing", 0, "D:\\OSDIR\\NOPE", "PLAIN", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int32_t, 6> stamp{};
    stamp.fill(-1);
    EXPECT_EQ(C_drm_drmgtm(c.mode, kWinDir, "", c.directory, c.name, stamp.data()), c.result);
    if (c.result == 0) {
      EXPECT_EQ(stamp, expected);
    }
  }
  // Mode 0 makes no connection; mode 1 does, and a refused one is 60.
  refuse_next_connection();
  std::array<int32_t, 6> stamp{};
  EXPECT_EQ(C_drm_drmgtm(0, kWinDir, "", "D:\\OSDIR", "PLAIN", stamp.data()), 0);
  EXPECT_EQ(C_drm_drmgtm(1, kWinDir, "", "D:\\OSDIR", "PLAIN", stamp.data()), 60);
}

TEST_F(DirectoryStoreChecks, CountLimitCountsOnlyDrawingFiles) {
  qznet::set_limit("WSRV", "D:\\OSDIR", 3);
  drawing_file(win_dir() / "A.DRW", '1');
  drawing_file(win_dir() / "B.DRW", '1');
  drawing_file(win_dir() / "C.TXT", '1');
  drawing_file(win_dir() / "D.QZD", '1');
  EXPECT_EQ(C_drm_drmflm(0, kWinDir, "", "D:\\OSDIR"), 0) << "two drawing files, limit 3";
  drawing_file(win_dir() / "E.DRW", '1');
  EXPECT_EQ(C_drm_drmflm(0, kWinDir, "", "D:\\OSDIR"), 110) << "three drawing files";
  EXPECT_EQ(C_drm_drmflm(1, kWinDir, "", "D:\\OSDIR"), 110);
  qznet::set_limit("WSRV", "D:\\OSDIR", 0);
  EXPECT_EQ(C_drm_drmflm(0, kWinDir, "", "D:\\OSDIR"), 0) << "a limit of 0 is none";
  fs::create_directories(win_dir() / "FREE");
  for (const char* n : {"A.DRW", "B.DRW", "C.DRW"}) drawing_file(win_dir() / "FREE" / n, '1');
  EXPECT_EQ(C_drm_drmflm(0, kWinDir, "", "D:\\OSDIR\\FREE"), 0) << "no limit configured";
  qznet::set_limit("USRV", "/osdir", 1);
  EXPECT_EQ(C_drm_drmflm(0, kUnixDir, "", "/osdir"), 0) << "none stored";
  drawing_file(unix_dir() / "A.DRW", '1');
  EXPECT_EQ(C_drm_drmflm(0, kUnixDir, "", "/osdir"), 110);
  EXPECT_EQ(C_drm_drmflm(0, kWinDir, "", "D:\\OSDIR\\NOPE"), 60) << "directory missing";
  refuse_next_connection();
  EXPECT_EQ(C_drm_drmflm(1, kWinDir, "", "D:\\OSDIR"), 60);
}

TEST_F(DirectoryStoreChecks, DirectoryCreationMakesTheLastLevel) {
  struct Case {
    const char* what;
    int volume;
    const char* directory;
    int result;
    fs::path made;    // empty: nothing is made
    fs::path absent;  // empty, or a level that must not be there afterwards
  };
  const Case cases[] = {
      {"a new level", kWinDir, "D:\\OSDIR\\NEW", 0, win_dir() / "NEW", {}},
      {"already there", kWinDir, "D:\\OSDIR\\NEW", 0, win_dir() / "NEW", {}},
      {"a slash-style volume", kUnixDir, "/osdir/NEW", 0, unix_dir() / "NEW", {}},
      // Only the last level is made; a refused request makes no level on
      // the way to it either.
      {"the level above missing", kWinDir, "D:\\OSDIR\\NO\\DEEPER", 99, {}, win_dir() / "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(C_drm_dircrt(c.volume, "", c.directory), c.result);
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::is_directory(c.made));
    }
    if (!c.absent.empty()) {
      EXPECT_FALSE(fs::exists(c.absent));
    }
  }
  // The directory cache is not touched: a made directory that goes away
  // again is found missing by the next check.
  fs::remove(win_dir() / "NEW");
  EXPECT_EQ(C_drm_dirchk(kWinDir, "", "D:\\OSDIR\\NEW"), 4);
  refuse_next_connection();
  EXPECT_EQ(C_drm_dircrt(kWinDir, "", "D:\\OSDIR\\OTHER"), 60);
  EXPECT_FALSE(fs::exists(win_dir() / "OTHER"));
}

}  // namespace
}  // namespace qz::test
