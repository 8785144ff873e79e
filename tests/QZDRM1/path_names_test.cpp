// Drawing path names: place and host directory texts taken apart, field
// lists of a group's layout turned into drawing names and back, the layout
// cache (answered by the privilege volume, the oldest dropped at the 101st
// group), typed names and wildcard names checked, place texts checked
// against the volume table and the user's rights, display paths.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QZDRM1/drm_fixture.h"
#include "qzincl_qzfile.h"

namespace qz::test {
namespace {

// The sample installation with a group PART of fields 10, 6 and 4 and
// `extra` groups G001, G002, ... of one field of 20.
std::string path_definition(int extra = 0) {
  // Inserts the group lines in front of the first MASTERID of the sample text. That word has to be
  // there: without it the position would lie past the end and the insert would throw.
  std::string d = sample_privilege_definition();
  std::string groups = "GROUPDEF PART,(10,PN,6,SH,4,RV),ALICE,BOB\n";
  // Counts from 1, so `extra` 2 adds G001 and G002. Up to 999 the names keep the four characters
  // that a group may have.
  for (int i = 1; i <= extra; ++i) {
    char g[16];
    std::snprintf(g, sizeof g, "G%03d", i);
    groups += std::string("GROUPDEF ") + g + ",(20,PN),ALICE\n";
  }
  const std::size_t at = d.find("MASTERID");
  d.insert(at, groups);
  return d;
}

// Logs in as ADMIN for each test but leaves the group definitions to install, since some tests
// need none and the cache test needs 101 more.
class PathNames : public DrmFixture {
 protected:
  void SetUp() override {
    DrmFixture::SetUp();
    login("ADMIN", "TOPSECRT");
  }
  // Writes the same definition to three volumes, so that a layout comes out alike whichever of
  // them answers. It returns nothing because ASSERT_TRUE can stand only in a void function.
  void install(int extra = 0) {
    const std::string def = path_definition(extra);
    ASSERT_TRUE(generate_privileges(base / "d", def));
    ASSERT_TRUE(generate_privileges(base / "u", def));
    ASSERT_TRUE(generate_privileges(base / "q", def));
  }
  // Counts the group checks that reached the storage layer. An answer from the cache adds none,
  // which is how the tests see the cache at work.
  static int layout_lookups() { return storage_calls("C_rpr_ckgrp"); }
};

TEST(PlaceTexts, AreTakenApartIntoVolumeGroupAndUser) {
  // The result tells what was wrong: 2 a volume of more than one letter, 3 a group that is too
  // long, 4 a user that is too long or missing after the comma, 5 nothing at all, 1 a delimiter
  // too many. ",U12345" has a user of six characters and passes; ",U1234567" has eight and gives
  // 4.
  struct {
    const char* text;
    int result;
    const char *volume, *group, *user;
  } cases[] = {
      {"B:", 0, "B", "", ""},           {"G1,U1", 0, "", "G1", "U1"},
      {"A:GRP1,USER01", 0, "A", "GRP1", "USER01"},
      {"ABCDE", 3, "", "", ""},         {"G1,", 4, "", "", ""},
      {"A:B:C", 1, "", "", ""},         {"G1,U1,X", 1, "", "", ""},
      {":", 5, "", "", ""},             {"", 5, "", "", ""},
      {"AB:G", 2, "", "", ""},          {",U1234567", 4, "", "", ""},
      {",U12345", 0, "", "", "U12345"}, {"C:,U1", 0, "C", "", "U1"},
  };
  for (const auto& c : cases) {
    // Room for one, four and six characters, each with a terminator. The question mark shows up if
    // an accepted text leaves an output unwritten where an empty one is due.
    char v[2] = "?", g[5] = "?", u[7] = "?";
    EXPECT_EQ(C_flut_exgrpusr(c.text, v, g, u), c.result) << c.text;
    // The outputs of a refused text are not compared.
    if (c.result != 0) continue;
    EXPECT_STREQ(v, c.volume) << c.text;
    EXPECT_STREQ(g, c.group) << c.text;
    EXPECT_STREQ(u, c.user) << c.text;
  }
}

TEST(HostDirectoryTexts, AreTakenApartIntoHostAndDirectory) {
  // A ':' after a single letter and before a backslash belongs to the drive, so "D:\DATA" gets the
  // host QZLOCAL. In "SRV:D:\DATA" the first ':' ends the host and the second stays in the
  // directory. Doubled and trailing backslashes are dropped from the result.
  struct {
    const char* text;
    int result;
    const char *host, *directory;
  } cases[] = {
      {"D:\\DATA", 0, "QZLOCAL", "D:\\DATA"},
      {"SRV:D:\\DATA", 0, "SRV", "D:\\DATA"},
      {"SRV:/usr/dwg", 0, "SRV", "/usr/dwg"},
      {"/usr/dwg", 0, "QZLOCAL", "/usr/dwg"},
      {"D:\\DATA\\\\SUB\\", 0, "QZLOCAL", "D:\\DATA\\SUB"},  // cleaned
      {"C:\\A\\B.C", 2, "", ""},
      {"A/B\\C", 1, "", ""},
      {"D:", 1, "", ""},
      {"SRV:D\\X", 3, "", ""},      // one ':' not after the drive letter
      {":\\DATA", 3, "", ""},       // nothing before the ':'
      {"SRV:DX:\\", 3, "", ""},     // second ':' not after one drive letter
      {"SRV:", 1, "", ""},
      {"/usr/dwg:", 3, "", ""},     // ':' last
  };
  for (const auto& c : cases) {
    char host[QZ_FLUT_HOST_MAX + 1] = "?", dir[QZ_FLUT_DIR_MAX + 1] = "?";
    EXPECT_EQ(C_flut_exhstdir(c.text, host, dir), c.result) << c.text;
    if (c.result != 0) continue;
    EXPECT_STREQ(host, c.host) << c.text;
    EXPECT_STREQ(dir, c.directory) << c.text;
  }
}

TEST(Tokens, EndAtTheDelimiter) {
  char t[32];
  // The return value is the length of the token, and the delimiter itself is not copied. Without a
  // delimiter the whole text is the token.
  EXPECT_EQ(C_flut_token("AB,CD", ",", t), 2);
  EXPECT_STREQ(t, "AB");
  EXPECT_EQ(C_flut_token(",CD", ",", t), 0);
  EXPECT_STREQ(t, "");
  EXPECT_EQ(C_flut_token("ABCD", ",", t), 4);
  EXPECT_STREQ(t, "ABCD");
  // The delimiter may be longer than one character.
  EXPECT_EQ(C_flut_token("A--B", "--", t), 1);
}

TEST_F(PathNames, FieldListsOfTheGroupLayoutBecomeDrawingNames) {
  install();
  const char* current = "ABCDEFGHIJKLMNOPQRST";
  // The fields start at 0, 10 and 16. An empty field keeps the current text and a given one is
  // filled up with blanks: ",02" keeps ABCDEFGHIJ, sets "02" and four blanks, and leaves QRST. A
  // comma at the very end blanks the field behind it, so ",02," loses QRST.
  struct {
    std::string text;
    int result;
    const char* name;
  } cases[] = {
      {",02", 0, "ABCDEFGHIJ02    QRST"},
      {",02,", 0, "ABCDEFGHIJ02        "},
      {"NEW", 0, "NEW       KLMNOPQRST"},
      {"A,,B", 0, "A         KLMNOPB   "},
      {"0123456789,012345,0123", 0, "01234567890123450123"},
      {"A,B,C,D", 2, nullptr},
      {std::string(28, 'X'), 2, nullptr},
      {"01234567890", 2, nullptr},      // more than field 0
      {"A,0123456,B", 2, nullptr},      // token too long for field 1
  };
  for (const auto& c : cases) {
    // The text is replaced in place, so the buffer must have room for the name and not just for
    // the typed list. The copy adds no terminator; the zeros already there supply it.
    std::array<char, 64> text{};
    c.text.copy(text.data(), c.text.size());
    EXPECT_EQ(C_flut_pnfnlex(kWin, "PART", current, text.data()), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_STREQ(text.data(), c.name) << c.text;
    }
  }
  std::array<char, 64> text{};
  std::string("A").copy(text.data(), 1);
  // An unknown group has its own result, 1, apart from the 2 for a list that does not fit the
  // layout.
  EXPECT_EQ(C_flut_pnfnlex(kWin, "NONE", current, text.data()), 1);  // no such group
}

TEST_F(PathNames, NamesAreDividedIntoTheirFields) {
  install();
  std::array<char, QZ_FLUT_FIELD_TEXT> text{};
  EXPECT_EQ(C_flut_pnfndiv(kWin, "PART", "ABCDEFGHIJKLMNOPQRST", text.data()), 0);
  EXPECT_STREQ(text.data(), "ABCDEFGHIJ,KLMNOP,QRST");
  // A short name is filled up first, so the fields keep their widths of 10, 6 and 4 even when they
  // are blank.
  EXPECT_EQ(C_flut_pnfndiv(kWin, "PART", "AB", text.data()), 0);
  EXPECT_STREQ(text.data(), "AB        ,      ,    ");
  // One character more than the 20 a name may have.
  EXPECT_EQ(C_flut_pnfndiv(kWin, "PART", "ABCDEFGHIJKLMNOPQRSTU", text.data()), 2);
  EXPECT_EQ(C_flut_pnfndiv(kWin, "NONE", "AB", text.data()), 1);
  // A directory volume has one field of 20, so the name comes back padded and without commas.
  EXPECT_EQ(C_flut_pnfndiv(kWinDir, "", "FILE", text.data()), 0);
  EXPECT_STREQ(text.data(), "FILE                ");
}

TEST_F(PathNames, LayoutsComeFromThePrivilegeVolumeAndAreCached) {
  install();
  // One length for each field, and 0 behind the last one; the codes take two characters a field,
  // so three fields give six.
  std::array<std::int32_t, 8> lengths{};
  std::array<char, 16> codes{};
  ASSERT_EQ(C_flut_ptnflds(kWin, "PART", lengths.data(), codes.data()), 0);
  EXPECT_EQ((std::array<std::int32_t, 3>{lengths[0], lengths[1], lengths[2]}), (std::array<std::int32_t, 3>{10, 6, 4}));
  EXPECT_EQ(std::string(codes.data(), 6), "PNSHRV");
  EXPECT_EQ(C_flut_ptnflds(kWin, "PART", lengths.data(), codes.data()), 0);
  // The second call is answered from the cache, so the count stays at 1.
  EXPECT_EQ(layout_lookups(), 1);
  // without a privilege volume each native volume answers for itself
  EXPECT_EQ(C_flut_ptnflds(kUnix, "PART", lengths.data(), codes.data()), 0);
  EXPECT_EQ(layout_lookups(), 2);
  // with one, both are answered by it, once
  C_flut_ptnflds_term();
  qz::qzfile::set_privilege_volume(kPrv);
  EXPECT_EQ(C_flut_ptnflds(kWin, "PART", lengths.data(), codes.data()), 0);
  EXPECT_EQ(C_flut_ptnflds(kUnix, "PART", lengths.data(), codes.data()), 0);
  // One more lookup for two volumes: the first call reads the layout from the privilege volume and
  // the second finds it cached.
  EXPECT_EQ(layout_lookups(), 3);
  // directory volumes have their one field without a lookup
  EXPECT_EQ(C_flut_ptnflds(kWinDir, "ANY", lengths.data(), codes.data()), 0);
  EXPECT_EQ(lengths[0], 20);
  EXPECT_EQ(lengths[1], 0);
  EXPECT_EQ(std::string(codes.data(), 4), "PN  ");
  EXPECT_EQ(layout_lookups(), 3);
  // failures: unknown group, unusable volume, a refused login
  EXPECT_EQ(C_flut_ptnflds(kWin, "NONE", lengths.data(), codes.data()), 20);
  // Without a privilege volume each volume has to answer for itself again, so its own failure
  // comes through.
  qz::qzfile::set_privilege_volume(0);
  EXPECT_EQ(C_flut_ptnflds(kDown, "PART", lengths.data(), codes.data()), 60);
  EXPECT_EQ(C_flut_ptnflds(kJvBare, "DSGN", lengths.data(), codes.data()), 60);
  login("ADMIN", "WRONGPW");
  // MECH has not been asked for in this test, so no cached layout can hide the refused login.
  EXPECT_EQ(C_flut_ptnflds(kUnix, "MECH", lengths.data(), codes.data()), 90);
  EXPECT_EQ(C_flut_ptnflds(kJvWrong, "DSGN", lengths.data(), codes.data()), 90);
}

TEST_F(PathNames, TheHundredAndFirstGroupDropsTheOldestLayout) {
  // One group more than the cache holds.
  install(101);
  qz::qzfile::set_privilege_volume(kPrv);
  std::array<std::int32_t, 8> lengths{};
  std::array<char, 16> codes{};
  // Asks for the layout of one numbered group; the lookup count before and after tells whether it
  // was cached.
  auto ask = [&](int i) {
    char g[16];
    std::snprintf(g, sizeof g, "G%03d", i);
    return C_flut_ptnflds(kWin, g, lengths.data(), codes.data());
  };
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(ask(i), 0) << i;
  EXPECT_EQ(layout_lookups(), 100);
  // This hit does not renew the entry. G001 is still the one dropped later, so the cache goes by
  // the order of loading and not by the last use.
  EXPECT_EQ(ask(1), 0);  // still cached
  EXPECT_EQ(layout_lookups(), 100);
  EXPECT_EQ(ask(101), 0);
  // Asked before G001, because reading G001 again loads another layout into the full cache and
  // drops the next oldest, which would be G002.
  EXPECT_EQ(ask(2), 0);  // kept
  EXPECT_EQ(layout_lookups(), 101);
  EXPECT_EQ(ask(1), 0);  // dropped by the 101st
  EXPECT_EQ(layout_lookups(), 102);
}

TEST_F(PathNames, TypedNamesAreCheckedAndNormalised) {
  install();
  const std::string blanks(20, ' ');
  // On a native volume the text is a field list: "x,02,y" becomes X with nine blanks, 02 with four
  // and Y with three. On a directory volume the whole text is one name. Both are put in capitals,
  // and a name left with nothing but blanks is refused.
  struct {
    int volume;
    std::string text;
    const char* current;
    int result;
    const char* name;
  } cases[] = {
      {kWin, "x,02,y", "ABCDEFGHIJKLMNOPQRST", 0, "X         02    Y   "},
      {kWin, ",,", "                    ", 1, nullptr},  // a name of blanks
      {kWinDir, blanks, "", 1, nullptr},
      {kWinDir, "ab", "", 0, "AB                  "},
      {kWinDir, "name                ", "", 0, "NAME                "},  // a name shown padded
      {kWinDir, "a23456789012345678901234", "", 0, "A2345678901234567890"},  // cut at 20
      {kWinDir, "a/b", "", 1, nullptr},                                     // no file name
      {kWin, "A\x81" "B", "", 1, nullptr},                                  // a lead byte
      {kWin, "A\tB", "", 1, nullptr},
      {kWin, "A,B,C,D", "", 1, nullptr},
  };
  for (const auto& c : cases) {
    // the text exactly as long as it is: no terminator to read past
    std::vector<char> text(c.text.begin(), c.text.end());
    std::array<char, 21> name{};
    // The fill shows up in the comparison if part of the 20 characters is left unwritten.
    name.fill('?');
    EXPECT_EQ(C_flut_chkpnfn(static_cast<int>(text.size()), text.data(), c.volume, "PART", c.current, name.data()),
              c.result)
        << c.text;
    if (c.result == 0) {
      EXPECT_EQ(std::string(name.data()), c.name) << c.text;
    }
  }
  std::array<char, 21> name{};
  // The length decides and not the text: with 0 the "A" is not looked at and the name counts as
  // empty.
  EXPECT_EQ(C_flut_chkpnfn(0, "A", kWinDir, "", "", name.data()), 1);
}

TEST_F(PathNames, WildcardNames) {
  // Native volumes get the name in capitals, while directory volumes keep its case. A text without
  // a wildcard gives 1 and one with a forbidden byte gives 2, so a caller can tell a plain name
  // from a bad one.
  struct {
    int volume;
    std::string text;
    int result;
    const char* name;
  } cases[] = {
      {kWin, "a*", 0, "A*"},      {kWin, "a?c", 0, "A?C"}, {kWinDir, "a*.x", 0, "a*.x"},
      {kWin, "abc", 1, nullptr},  {kWin, "\x01*", 2, nullptr}, {kWin, "\x81*", 2, nullptr},
  };
  for (const auto& c : cases) {
    // The vector has no terminator, so the call has to keep to the length it is given.
    std::vector<char> text(c.text.begin(), c.text.end());
    std::array<char, 64> name{};
    EXPECT_EQ(C_flut_wildck(static_cast<int>(text.size()), text.data(), c.volume, "", name.data()), c.result)
        << c.text;
    if (c.result == 0) {
      EXPECT_STREQ(name.data(), c.name) << c.text;
    }
  }
  std::array<char, 4> name{};
  // An empty text counts as bad, 2, and not as a name without a wildcard, 1.
  EXPECT_EQ(C_flut_wildck(0, "*", kWin, "", name.data()), 2);
}

TEST_F(PathNames, PlaceTextsAreCheckedAgainstTableAndRights) {
  sample_privileges();
  login("ALICE", "ALICEPW");
  // These hold the current place on entry and the new one on success, so a part missing from the
  // typed text keeps its value.
  char v[2] = "D", g[5] = "MECH", u[7] = "BOB";
  char text[32] = "d:mech,alice";
  // The typed text itself is put in capitals, which is why it has to be a writable array.
  EXPECT_EQ(C_flut_pathck(text, v, g, u), 0);
  EXPECT_STREQ(text, "D:MECH,ALICE");
  EXPECT_STREQ(v, "D");
  EXPECT_STREQ(g, "MECH");
  EXPECT_STREQ(u, "ALICE");
  char only_user[16] = ",bob";  // volume and group kept
  EXPECT_EQ(C_flut_pathck(only_user, v, g, u), 0);
  EXPECT_STREQ(u, "BOB");
  char nobody[16] = ",nobody";
  // A user that is not known gives 2, while a volume that can't be used or a malformed text gives
  // 1.
  EXPECT_EQ(C_flut_pathck(nobody, v, g, u), 2);
  EXPECT_STREQ(u, "BOB");  // unchanged on refusal
  for (const char* bad : {"N:MECH", "X:MECH", "Q:MECH", "AB:C", ":"}) {
    char t[16];
    // A fresh writable copy for each text, as the call may change what it is given.
    std::snprintf(t, sizeof t, "%s", bad);
    EXPECT_EQ(C_flut_pathck(t, v, g, u), 1) << bad;
  }
}

TEST_F(PathNames, HostDirectoryTextsAreCheckedAgainstTheTable) {
  char host[QZ_FLUT_HOST_MAX + 1] = "WSRV", dir[QZ_FLUT_DIR_MAX + 1] = "D:\\OSDIR";
  char text[32] = "WSRV:D:\\OSDIR";
  const int ok = C_flut_pathck_os(text, host, dir);
  EXPECT_EQ(ok, 0);
  EXPECT_STREQ(host, "WSRV");
  EXPECT_STREQ(dir, "D:\\OSDIR");
  // The host is known but not with this directory, which gives 2. An unknown host or a malformed
  // directory gives 1.
  EXPECT_EQ(C_flut_pathck_os("WSRV:D:\\MISSING", host, dir), 2);
  EXPECT_EQ(C_flut_pathck_os("NOHOST:D:\\OSDIR", host, dir), 1);
  EXPECT_EQ(C_flut_pathck_os("D:\\A.B", host, dir), 1);
  // After three refusals host and directory still hold what the accepted text gave them.
  EXPECT_STREQ(host, "WSRV");
  EXPECT_STREQ(dir, "D:\\OSDIR");
}

TEST_F(PathNames, DisplayPathsStayWithinTheirRoom) {
  std::vector<qzidm::Volume> v = {
      {1, 2, 0, 2, 0, "D", "WSRV", "D:", "", "", "", ""},
      {2, 1, 0, 1, 0, "U", "USRV", "vol1", "", "", "", ""},
      {3, 2, 0, 4, 0, "E", "WSRV", "D:\\OSDIR", "", "", "", ""},
      {4, 2, 0, 2, 0, std::string(400, 'L'), "WSRV", "D:", "", "", "", ""},
  };
  // The table is written to a file and loaded from there, so the paths below come from these four
  // volumes and no longer from the sample ones.
  ASSERT_TRUE(qzidm::write_volume_file((base / "VG").string(), v));
  ASSERT_TRUE(qzidm::load_volume_file((base / "VG").string()));
  // The group loses its trailing blanks and the user ends at the first blank, so "U1 X" gives U1.
  // Without a drawing name no separator is left at the end. Volume 1 puts a backslash before the
  // name and volume 2 a slash; volume 3 shows its host and directory in place of letter, group and
  // user.
  struct {
    int volume;
    const char *group, *user, *name, *path;
  } cases[] = {
      {1, "G1  ", "U1", "NAME", "D:G1,U1\\NAME"},
      {2, "G1", "U1 X", "NAME", "U:G1,U1/NAME"},
      {1, "G1", "U1", "", "D:G1,U1"},
      {3, "", "D:\\OSDIR", "X", "WSRV:D:\\OSDIR\\X"},
  };
  for (const auto& c : cases) {
    std::array<char, QZ_DRM_PATH_MAX + 1> path{};
    EXPECT_EQ(C_flut_get_path(c.volume, c.group, c.user, c.name, path.data()), 0);
    EXPECT_STREQ(path.data(), c.path);
  }
  const std::string user(255, 'U');
  std::array<char, QZ_DRM_PATH_MAX + 1> path{};
  // A label of 400 letters and a user of 255 run past the room. The call still returns 0 and cuts
  // the path to exactly QZ_DRM_PATH_MAX characters.
  EXPECT_EQ(C_flut_get_path(4, "G1", user.c_str(), "NAME", path.data()), 0);
  EXPECT_EQ(std::string(path.data()).size(), static_cast<std::size_t>(QZ_DRM_PATH_MAX));
  EXPECT_EQ(C_flut_getosqz(3), 1);
  EXPECT_EQ(C_flut_getosqz(1), 0);
}

TEST_F(PathNames, HostileTypedTextsStayInsideTheirBuffers) {
  install();
  // texts of every byte value and length up to twice the longest accepted,
  // each in a buffer of exactly its length (the sanitizer sees any read past
  // it), outputs in buffers of exactly their contract's room
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 59, so empty texts are tried too.
    const std::size_t n = next() % 60;
    std::vector<char> raw(n);
    // When the first draw divides by 4, the byte comes from the characters the parsers treat
    // specially. The literal has eight of them and index 8 is its terminator, so zero bytes turn
    // up inside a text as well.
    for (char& c : raw) c = static_cast<char>(next() % 4 == 0 ? "*?,:\\/. "[next() % 9] : next() % 256);
    // The place and directory parsers take terminated texts, so they get the part before the first
    // zero byte; the name checks below get all n bytes with their length.
    const std::string z(raw.begin(), std::find(raw.begin(), raw.end(), '\0'));
    auto v = std::make_unique<char[]>(2), g = std::make_unique<char[]>(5), u = std::make_unique<char[]>(7);
    C_flut_exgrpusr(z.c_str(), v.get(), g.get(), u.get());
    auto host = std::make_unique<char[]>(QZ_FLUT_HOST_MAX + 1), dir = std::make_unique<char[]>(QZ_FLUT_DIR_MAX + 1);
    C_flut_exhstdir(z.c_str(), host.get(), dir.get());
    auto name = std::make_unique<char[]>(21), wild = std::make_unique<char[]>(n + 1);
    // One volume with field lists and one directory volume, so both ways of reading a name are
    // tried on the same bytes.
    for (int volume : {kWin, kWinDir}) {
      if (C_flut_chkpnfn(static_cast<int>(n), raw.data(), volume, "PART", "ABCDEFGHIJKLMNOPQRST", name.get()) == 0) {
        // An accepted name must be exactly 20 characters whatever was typed. The other results are
        // left unchecked, since here it is the reads and writes that matter.
        EXPECT_EQ(std::strlen(name.get()), 20u);
      }
      C_flut_wildck(static_cast<int>(n), raw.data(), volume, "PART", wild.get());
    }
  }
}

TEST_F(PathNames, OnlyDirectoryVolumesAreOperatingSystemVolumes) {
  // A volume that is not defined answers 0 like a native one, so the answer 0 alone does not prove
  // that a volume exists.
  struct {
    int volume, answer;
  } cases[] = {{kWin, 0}, {kUnix, 0}, {kWinDir, 1}, {kUnixDir, 1}, {kJv, 0}, {kUndefined, 0}};
  for (const auto& c : cases) EXPECT_EQ(C_flut_getosqz(c.volume), c.answer) << c.volume;
}

}  // namespace
}  // namespace qz::test
