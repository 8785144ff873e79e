// User settings, volume connection and volume items: fixed-width fields
// and their getters, the version gate and the directory checked per kind,
// counterpart sockets opened and closed in pairs, and the volume classes.
#include <gtest/gtest.h>

#include <string>

#include "QZDRM1/drm_fixture.h"

namespace qz::test {
namespace {

using UserSettings = DrmFixture;

// Each row sends one input through a setter and reads it back through the matching getter. A field
// can change a value in two ways: by its width, as when "MECHANICS" comes back as "MECH", or at an
// inner blank, as when "A B" comes back as "A". The user id is the exception that keeps its
// blanks, so "AL" returns eight characters.
TEST_F(UserSettings, FieldsKeepTheirWidthsAndGettersCutAtTheFirstBlank) {
  struct Case {
    int (*set)(const char*);
    const char* (*get)();
    const char* in;
    std::string out;
  };
  // The second string is three characters longer than the first, so the directory row passes only
  // if exactly the 255 leading characters survive. Both must outlive the table, because a row
  // keeps just the pointer from c_str().
  const std::string dir255(255, 'd');
  const std::string dir258 = dir255 + "xyz";
  const Case cases[] = {
      {C_drm_cfsuid, C_drm_cfguid, "ABCDEFGHIJ", "ABCDEFGH"},   // ten kept as eight
      {C_drm_cfsuid, C_drm_cfguid, "", "        "},             // empty: eight blanks
      {C_drm_cfsuid, C_drm_cfguid, "AL", "AL      "},           // trailing blanks included
      {C_drm_cfspsw, C_drm_cfgpsw, "SECRETPASSWORD", "SECRETPA"},
      {C_drm_cfsgrp, C_drm_cfggrp, "A B", "A"},                 // an inner blank ends it
      {C_drm_cfsgrp, C_drm_cfggrp, "MECHANICS", "MECH"},
      {C_drm_cfssgp, C_drm_cfgsgp, "ALICE", "ALICE"},
      {C_drm_cfssgp, C_drm_cfgsgp, "LONGUSER", "LONGUS"},
      {C_drm_cfsdir_os, C_drm_cfgdir_os, "D:\\DATA\\PROJ", "D:\\DATA\\PROJ"},
      {C_drm_cfsdir_os, C_drm_cfgdir_os, dir258.c_str(), dir255},
      {C_drm_cfsext_os, C_drm_cfgext_os, ".DRWX", ".DRW"},
      {C_drm_cfsgrp, C_drm_cfggrp, nullptr, ""},
  };
  // The last row passes a null pointer, which a setter has to take as an empty value and still
  // answer 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in == nullptr ? "null" : c.in);
    EXPECT_EQ(c.set(c.in), 0);
    EXPECT_EQ(std::string(c.get()), c.out);
  }
}

// Every field gets a non-empty value first, so that an empty one afterwards can only come from the
// initialisation.
TEST_F(UserSettings, InitialisationClearsAllButTheExtensionAndCopiesTheSystemFlag) {
  C_drm_cfsuid("ALICE");
  C_drm_cfspsw("ALICEPW");
  C_drm_cfsgrp("MECH");
  C_drm_cfssgp("BOB");
  C_drm_cfsdir_os("D:\\X");
  C_drm_cfsext_os(".DRW");
  C_drm_cfsdrv(3);
  C_drm_cfsdrv_os(4);
  qz::qzfile::set_system_flag(7);
  EXPECT_EQ(C_drm_cfinit(), 0);
  // Cleared means an empty string here, unlike setting an empty user id, which gives eight blanks.
  EXPECT_STREQ(C_drm_cfguid(), "");
  EXPECT_STREQ(C_drm_cfgpsw(), "");
  EXPECT_STREQ(C_drm_cfggrp(), "");
  EXPECT_STREQ(C_drm_cfgsgp(), "");
  EXPECT_STREQ(C_drm_cfgdir_os(), "");
  EXPECT_STREQ(C_drm_cfgext_os(), ".DRW");
  EXPECT_EQ(C_drm_cfgdrv(), 0);
  EXPECT_EQ(C_drm_cfgdrv_os(), 0);
  EXPECT_EQ(C_drm_cfgsys(), 7) << "copied unchanged";
  // Initialisation copies the flag as it is, but the setter reduces it: 1 gives 1, and 2, 0 and -1
  // all give 0. The first element names std::pair so that the type of the others can be deduced.
  for (const auto& [value, flag] : {std::pair{1, 1}, {2, 0}, {0, 0}, {-1, 0}}) {
    C_drm_cfssys(value);
    EXPECT_EQ(C_drm_cfgsys(), flag) << value;
  }
  // 0x1FE is 510, and keeping the low byte leaves 0xFE, which is 254.
  C_drm_cfsdrv(0x1FE);
  EXPECT_EQ(C_drm_cfgdrv(), 0xFE) << "a volume id is one byte";
}

TEST_F(UserSettings, EachGetterOwnsItsBuffer) {
  C_drm_cfsgrp("AAAA");
  C_drm_cfssgp("BBBBBB");
  const char* g = C_drm_cfggrp();
  const char* s = C_drm_cfgsgp();
  EXPECT_NE(g, s);
  EXPECT_STREQ(g, "AAAA");
  // The shorter value goes over "AAAA" on purpose. If only a terminator were written behind "CC",
  // the fourth byte would still hold an old 'A'. The getter is called again before g is read,
  // since that call is what refreshes the buffer.
  C_drm_cfsgrp("CC");
  EXPECT_EQ(C_drm_cfggrp(), g) << "the same buffer, overwritten";
  EXPECT_STREQ(g, "CC");
  EXPECT_EQ(g[2], '\0');
  EXPECT_EQ(g[3], '\0') << "zero-filled behind";
}

using Volumes = DrmFixture;

// The version gate: only the tens of the minor numbers count.
TEST_F(Volumes, ServerMustNotBeOlderThanTheInterface) {
  struct Case {
    int server_major, server_minor, major, minor, result;
  };
  // The major numbers decide first, then the tens of the minor ones. Server 4.5 passes against 4.9
  // because both have 0 tens, while 4.0 fails against 4.10 because 0 is less than 1. Server 3.99
  // fails against 4.0 on the major number alone.
  const Case cases[] = {
      {3, 39, 3, 39, 0}, {3, 39, 3, 30, 0}, {3, 39, 3, 40, 2}, {3, 99, 4, 0, 2},
      {4, 0, 3, 99, 0},  {4, 5, 4, 9, 0},   {4, 0, 4, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.server_major) + "." + std::to_string(c.server_minor) + " / " +
                 std::to_string(c.major) + "." + std::to_string(c.minor));
    qznet::HostConfig w;
    w.name = "WSRV";
    w.home_drive = 'D';
    w.server_major = c.server_major;
    w.server_minor = c.server_minor;
    qznet::set_host(w);
    qznet::set_api_version(c.major, c.minor);
    EXPECT_EQ(C_drm_volchk(kWin), c.result);
  }
}

// The directory each kind checks, and the control mode of drive-style
// native volumes.
TEST_F(Volumes, DirectoryCheckedPerKind) {
  // This runs before V2 is loaded, so it still uses the volumes the fixture set up.
  EXPECT_EQ(C_drm_volchk(kDown), 2) << "a host out of reach";
  // The first number of a row is the volume id that the cases below refer to. Row 8 has no path,
  // so its check ends with 2 and no directory is looked at.
  std::vector<qzidm::Volume> v = {
      {1, 2, 0, 2, 0, "A", "WSRV", "D\\X", "", "", "", ""},
      {2, 1, 0, 1, 0, "B", "USRV", "vol", "", "", "", ""},
      {3, 2, 0, 4, 0, "C", "WSRV", "D:\\OSDIR", "", "", "", ""},
      {4, 1, 0, 4, 0, "E", "USRV", "/osdir", "", "", "", ""},
      {5, 4, 0, 3, 0, "F", "WSRV", "D:", "", "", "", ""},
      {6, 4, 0, 7, 0, "G", "WSRV", "D:", "", "", "", ""},
      {7, 3, 0, 1, 0, "H", "WSRV", "D:", "", "", "", ""},
      {8, 2, 0, 2, 0, "I", "WSRV", "", "", "", "", ""},
  };
  ASSERT_TRUE(qzidm::write_volume_file((base / "V2").string(), v));
  ASSERT_TRUE(qzidm::load_volume_file((base / "V2").string()));
  // Volume 2 is checked as "/vol", which has to exist for the result 0 and is removed at the end
  // to get the result 1.
  fs::create_directories(base / "u" / "vol");
  struct Case {
    int volume;
    std::string directory;  // "" no directory check
    std::string control;    // "" no control mode
    int result;
  };
  const Case cases[] = {
      {1, "D:\\", "D2", 0},  {2, "/vol", "", 0},     {3, "D:\\OSDIR", "", 0}, {4, "/osdir", "", 0},
      {5, "D:\\", "D3", 0},  {6, "D:\\", "D0", 0},  {7, "", "", 0},          {8, "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    // Without clearing, the calls of an earlier volume would be found again, and the rows that
    // expect no directory or control mode would fail.
    qznet::clear_calls();
    EXPECT_EQ(C_drm_volchk(c.volume), c.result);
    std::string checked, control;
    for (const auto& call : qznet::calls()) {
      if (call.name == "C_gfl_ckdir") checked = call.args.at(1);
      // Just the first two characters of the argument are compared, such as "D2"; anything behind
      // them is left open.
      if (call.name == "C_dwg_sctlmd") control = call.args.at(1).substr(0, 2);
    }
    EXPECT_EQ(checked, c.directory);
    EXPECT_EQ(control, c.control);
  }
  fs::remove_all(base / "u" / "vol");
  EXPECT_EQ(C_drm_volchk(2), 1) << "connected, directory missing";
}

TEST_F(Volumes, ConnectionCarriesTheLoginOfTheUserSettings) {
  C_drm_cfsuid("ALICE");
  C_drm_cfspsw("ALICEPW");
  EXPECT_EQ(C_drm_volchk(kWin), 0);
  EXPECT_EQ(qzidm::connections(), 1);
  // The refusal is armed only after the first check has connected, so it strikes the connection
  // asked for next.
  qzidm::fail_nth(qzidm::Family::connections, 1, 0);
  C_drm_cfsuid("BOB");  // a new login: a new connection is asked for
  EXPECT_EQ(C_drm_volchk(kUnix), 2) << "a refused connection";
  for (const auto& c : qzidm::calls())
    for (const std::string& a : c.args) EXPECT_EQ(a.find("ALICEPW"), std::string::npos) << c.name;
}

// Opening and closing are counted per step. Cutting kJv a second time answers 2, but cutting
// kJvBare, which never opened a socket, answers 0.
TEST_F(Volumes, CounterpartSocketsAreClosedAsTheyWereOpened) {
  EXPECT_EQ(C_drm_volchk(kJv), 0);
  EXPECT_EQ(qzidm::open_sockets(), 1);
  EXPECT_EQ(C_drm_volcut(kJv), 0);
  EXPECT_EQ(qzidm::open_sockets(), 0) << "the socket opened is closed";
  EXPECT_EQ(C_drm_volcut(kJv), 2) << "none left to close";
  EXPECT_EQ(C_drm_volchk(kJvBare), 1) << "no socket, no login registered";
  EXPECT_EQ(qzidm::open_sockets(), 0);
  EXPECT_EQ(C_drm_volcut(kJvBare), 0);
  EXPECT_EQ(C_drm_volcut(kWin), 0);
  // Armed last, so that none of the checks above uses up the failure.
  qzidm::fail_nth(qzidm::Family::connections, 1, 0);
  EXPECT_EQ(C_drm_volchk(kJv), 2) << "the socket cannot be opened";
}

TEST_F(Volumes, VolumeItemsByKindAndMode) {
  struct Case {
    int volume, mode2, mode5;
  };
  // The two modes differ only for kUnixDir and kJv. Both a volume that is not defined and the
  // unknown id 99 give 0 rather than an error code. Null outputs are allowed because these modes
  // answer through the result alone.
  const Case cases[] = {{kUnix, 3, 3},  {kUnixDir, 12, 13}, {kWin, 2, 2},  {kWinDir, 12, 12},
                        {kWin4, 6, 6},  {kJv, 4, 7},        {kJvBare, 4, 4}, {kUndefined, 0, 0},
                        {99, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(C_drm_dcgethv(2, c.volume, nullptr, nullptr), c.mode2);
    EXPECT_EQ(C_drm_dcgethv(5, c.volume, nullptr, nullptr), c.mode5);
  }
  std::vector<qzidm::Volume> v = {{1, 4, 0, 4, 0, "K", "WSRV", "D:\\K", "", "", "", ""},
                                  {2, 2, 0, 0, 0, "N", "WSRV", "D:", "", "", "", ""}};
  ASSERT_TRUE(qzidm::write_volume_file((base / "V3").string(), v));
  ASSERT_TRUE(qzidm::load_volume_file((base / "V3").string()));
  EXPECT_EQ(C_drm_dcgethv(2, 1, nullptr, nullptr), 12);
  EXPECT_EQ(C_drm_dcgethv(5, 1, nullptr, nullptr), 16);
  EXPECT_EQ(C_drm_dcgethv(2, 2, nullptr, nullptr), 0) << "access mode 0";
}

TEST_F(Volumes, HostPathAndCounterpartLogin) {
  // Both buffers start with text so that a later empty path is known to have been written.
  char host[QZ_DRM_TEXT_OUT] = "untouched", path[QZ_DRM_TEXT_OUT] = "untouched";
  EXPECT_EQ(C_drm_dcgethv(0, kUnix, host, path), 0);
  EXPECT_STREQ(host, "USRV");
  EXPECT_STREQ(path, "vol1");
  EXPECT_EQ(C_drm_dcgethv(1, kJv, host, path), 0);
  EXPECT_STREQ(host, "JSRV");
  EXPECT_STREQ(path, "") << "counterpart volumes have no path part";
  char id[9] = {}, pw[9] = {};
  // The meaning of the result depends on the mode: in modes 3 and 4, 1 says the fields were filled
  // and 0 that there was nothing to give, whereas in mode 0 a 0 is success. The fields are
  // compared by their full width because they are padded with blanks.
  EXPECT_EQ(C_drm_dcgethv(3, kJv, id, pw), 1);
  EXPECT_EQ(std::string(id, 8), "JLOGIN  ");
  EXPECT_EQ(std::string(pw, 8), "JPASS   ");
  char group[5] = {}, user[7] = {};
  EXPECT_EQ(C_drm_dcgethv(4, kJv, group, user), 1);
  EXPECT_EQ(std::string(group, 4), "DSGN");
  EXPECT_EQ(std::string(user, 6), "KATO  ");
  // One buffer serves as both outputs, so a write through either of them would show.
  char untouched[9] = "xxxxxxxx";
  EXPECT_EQ(C_drm_dcgethv(3, kJvBare, untouched, untouched), 0) << "no login registered";
  EXPECT_EQ(C_drm_dcgethv(3, kWin, untouched, untouched), 0);
  EXPECT_STREQ(untouched, "xxxxxxxx");
  EXPECT_EQ(C_drm_dcgethv(9, kWin, untouched, untouched), 0);
  // a missing path part leaves out2 untouched; a missing host gives 1
  std::vector<qzidm::Volume> v = {{1, 2, 0, 2, 0, "A", "WSRV", "", "", "", "", ""},
                                  {2, 2, 0, 2, 0, "B", "", "D:", "", "", "", ""}};
  ASSERT_TRUE(qzidm::write_volume_file((base / "V4").string(), v));
  ASSERT_TRUE(qzidm::load_volume_file((base / "V4").string()));
  std::strcpy(path, "kept");
  EXPECT_EQ(C_drm_dcgethv(0, 1, host, path), 0);
  EXPECT_STREQ(path, "kept");
  // The call before left "WSRV" in host, so it is refilled to show that a missing host writes
  // nothing.
  std::strcpy(host, "kept");
  EXPECT_EQ(C_drm_dcgethv(0, 2, host, path), 1);
  EXPECT_STREQ(host, "kept");
}

}  // namespace
}  // namespace qz::test
