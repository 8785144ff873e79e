// Operating-system path utilities of the library: the extension of the user
// settings added and removed, directory paths and full drawing paths built
// in the host style of their volume (one separator, texts cut at their
// first blank, fitted widths), and counterpart and native volumes refused.
#include <gtest/gtest.h>

#include <string>

#include "QZDRM1/drm_fixture.h"

namespace qz::test {
namespace {

class Paths : public DrmFixture {
 protected:
  // The volumes are written to a file and loaded back, so the path functions see them as the file
  // reader delivers them. The extension is set again here for each test, which lets a test clear
  // it without disturbing the next.
  void SetUp() override {
    DrmFixture::SetUp();
    // Volumes 1 to 3 can carry a drawing path: a drive-style host, a slash-style host and a host
    // text that needs cleaning. Volume 4 is the counterpart, volume 5 the native one, with 2
    // instead of 4 in its fourth field, and volume 6 has no host.
    std::vector<qzidm::Volume> v = {
        {1, 2, 0, 4, 0, "H", "HOST", "D:\\DATA", "", "", "", ""},
        {2, 1, 0, 4, 0, "S", "UHOST", "/usr/dwg", "", "", "", ""},
        {3, 4, 0, 4, 0, "L", "  \\\\LONGHOSTNAME host", "D:\\", "", "", "", ""},
        {4, 16, 0, 4, 1, "J", "JSRV", "", "", "", "", ""},
        {5, 2, 0, 2, 0, "N", "HOST", "D:", "", "", "", ""},
        {6, 2, 0, 4, 0, "X", "", "D:\\", "", "", "", ""},
    };
    ASSERT_TRUE(qzidm::write_volume_file((base / "VP").string(), v));
    ASSERT_TRUE(qzidm::load_volume_file((base / "VP").string()));
    C_drm_cfsext_os(".DRW");
  }
  // The buffer starts as "junk" and is returned whatever the result, so a refusal passes a test
  // for "" only if the function itself emptied the output.
  static std::string full(int volume, const char* dir, const char* name, int* result = nullptr) {
    char out[QZ_DRM_PATH_MAX + 1] = "junk";
    const int r = C_osut_make_full_path(volume, "GRP", dir, name, out);
    if (result != nullptr) *result = r;
    return out;
  }
  // On a refusal this returns "" without looking at the buffer, so callers must test the result
  // and can't conclude anything about the output from the empty text.
  static std::string dirpath(int mode, int volume, const char* dir, const char* name, int* result = nullptr) {
    char out[QZ_DRM_PATH_MAX + 1] = "junk";
    const int r = C_osut_mkpath2(mode, volume, dir, name, out);
    if (result != nullptr) *result = r;
    return r == 0 ? std::string(out) : "";
  }
};

TEST_F(Paths, FullPathOfADrawingFile) {
  struct Case {
    int volume;
    const char *dir, *name, *path;
  };
  const Case cases[] = {
      {1, "D:\\DATA", "P1", "HOST:D:\\DATA\\P1.DRW"},
      {1, "D:\\DATA", "", "HOST:D:\\DATA\\"},               // ends in the separator, no extension
      {1, "D:\\DATA\\", "P1", "HOST:D:\\DATA\\P1.DRW"},     // the separator is not doubled
      {1, "D:\\DATA  ", "P1                  ", "HOST:D:\\DATA\\P1.DRW"},
      {1, "D:\\MY DATA", "P1", "HOST:D:\\MY\\P1.DRW"},        // texts end at their first blank
      {2, "/usr/dwg", "P1", "UHOST:/usr/dwg/P1.DRW"},
      {3, "D:\\", "A", "LONGHOSTNAME:D:\\A.DRW"},             // the host cleaned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int r = -1;
    EXPECT_EQ(full(c.volume, c.dir, c.name, &r), c.path);
    EXPECT_EQ(r, 0);
  }
  C_drm_cfsext_os("");
  EXPECT_EQ(full(1, "D:\\DATA", "P1"), "HOST:D:\\DATA\\P1") << "no extension configured";
}

TEST_F(Paths, FullPathRefusals) {
  // Refused for four reasons: 4 is a counterpart, 5 is native, 6 has no host to put before the
  // colon, and 99 is not in the loaded list.
  for (int volume : {4, 5, 6, 99}) {
    SCOPED_TRACE(volume);
    int r = -1;
    EXPECT_EQ(full(volume, "D:\\DATA", "P1", &r), "");
    EXPECT_EQ(r, 1);
  }
  // Climbing and separators are refused in both styles, even the slash on a drive-style host, and
  // so is CON, a device name reserved by Windows. The directory path must refuse the same names.
  for (const char* name : {"..\\..\\X", "A/B", "..", "CON"}) {
    SCOPED_TRACE(name);
    int r = -1;
    EXPECT_EQ(full(1, "D:\\DATA", name, &r), "") << "a name may not leave its directory";
    EXPECT_EQ(r, 1);
    dirpath(1, 1, "D:\\DATA", name, &r);
    EXPECT_EQ(r, 1);
  }
  // Three characters of drive and root plus QZ_DRM_PATH_MAX more are already too long before host,
  // name and extension are added. The path must be refused, not cut.
  const std::string dir = "D:\\" + std::string(QZ_DRM_PATH_MAX, 'd');
  int r = -1;
  EXPECT_EQ(full(1, dir.c_str(), "P1", &r), "") << "longer than a path holds";
  EXPECT_EQ(r, 1);
}

TEST_F(Paths, DirectoryPathNeverDoublesASeparator) {
  struct Case {
    int mode, volume;
    const char *dir, *name, *path;
  };
  // Mode 1 leads with the host and mode 0 leaves it out; no extension is added in either. Fitting
  // drops middle directories first: the 21 characters of D:\DATA\PROJECTS\2024 become D:\...\2024.
  // A single long directory keeps its last 11 characters behind three dots, 14 in all, and a long
  // host keeps 7 characters and a tilde.
  const Case cases[] = {
      {1, 1, "D:\\DATA\\", "P1", "HOST:D:\\DATA\\P1"},
      {1, 1, "D:\\DATA", "P1", "HOST:D:\\DATA\\P1"},
      {0, 1, "D:\\DATA", "", "D:\\DATA"},
      {0, 2, "/usr/dwg/", "P1", "/usr/dwg/P1"},
      {1, 2, "/usr/dwg", "P1 X", "UHOST:/usr/dwg/P1"},
      {0, 1, "D:\\DATA\\PROJECTS\\2024", "P1", "D:\\...\\2024\\P1"},  // fitted to 14
      {1, 3, "D:\\", "A", "LONGHOS~:D:\\A"},                         // the host fitted to 8
      {0, 2, "/abcdefghijklmnopqrstuvwxyz", "", "...pqrstuvwxyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int r = -1;
    EXPECT_EQ(dirpath(c.mode, c.volume, c.dir, c.name, &r), c.path);
    EXPECT_EQ(r, 0);
  }
  for (int volume : {4, 5, 99}) {
    int r = -1;
    dirpath(1, volume, "D:\\DATA", "P1", &r);
    EXPECT_EQ(r, 1) << volume;
  }
  int r = -1;
  // Volume 6 is kept out of the loop above because its refusal depends on the mode: without the
  // host in front, the same volume gives a path.
  dirpath(1, 6, "D:\\", "P1", &r);
  EXPECT_EQ(r, 1) << "no host to lead with";
  EXPECT_EQ(dirpath(0, 6, "D:\\", "P1"), "D:\\P1");
}

TEST_F(Paths, ExtensionOfTheUserSettings) {
  struct Case {
    int (*fn)(const char*, char*);
    const char *in, *out;
  };
  // The extension is compared with its case, so P1.drw gets a second one and loses none. Finding
  // nothing to remove still returns 0, and a name that is nothing but the extension stays whole,
  // since removing it would leave an empty name.
  const Case cases[] = {
      {C_osut_addext, "P1", "P1.DRW"},     {C_osut_addext, "P1.DRW", "P1.DRW"},
      {C_osut_addext, "P1.drw", "P1.drw.DRW"}, {C_osut_delext, "P1.DRW", "P1"},
      {C_osut_delext, "P1.drw", "P1.drw"}, {C_osut_delext, ".DRW", ".DRW"},
  };
  for (const Case& c : cases) {
    char out[CFU_NAME_MAX + 1] = {};
    EXPECT_EQ(c.fn(c.in, out), 0) << c.in;
    EXPECT_STREQ(out, c.out) << c.in;
  }
  char out[CFU_NAME_MAX + 1] = {};
  EXPECT_EQ(C_osut_addext("", out), 1);
  C_drm_cfsext_os("");
  EXPECT_EQ(C_osut_addext("P1", out), 1) << "no extension configured";
  EXPECT_EQ(C_osut_delext("P1.DRW", out), 1);
}

TEST_F(Paths, PassThroughsAndTheVolumeOfAHost) {
  EXPECT_EQ(C_osut_ckname("PART1.DRW"), 0);
  EXPECT_EQ(C_osut_ckname("..\\PART1"), 1);
  char out[CFU_PATH_MAX + 1] = {};
  // Both separators and the colon become underscores, and trailing blanks are dropped instead of
  // being converted.
  EXPECT_EQ(C_osut_cvname("A/B:C  ", out), 0);
  EXPECT_STREQ(out, "A_B_C");
  EXPECT_EQ(C_osut_mkpath(1, "H", "D:\\X", "N", out), 0);
  EXPECT_STREQ(out, "H:D:\\X\\N");
  EXPECT_EQ(C_osut_mkpath(2, "", "/x/", "N", out), 0);
  EXPECT_STREQ(out, "/x/N");
  EXPECT_EQ(C_osut_mkpath(2, "", "/x", "../N", out), 1) << "a name that would climb";
  EXPECT_EQ(C_osut_cvthst(1, 8, out), 0);
  EXPECT_STREQ(out, "HOST");
  EXPECT_EQ(C_osut_cvtdir(2, "/usr/dwg", 14, out), 0);
  EXPECT_STREQ(out, "/usr/dwg");
  EXPECT_EQ(C_osut_cvtdir(4, "/usr/dwg", 14, out), 1) << "counterpart";
  EXPECT_EQ(C_osut_clnhost("  \\\\SRV\\share", out), 0);
  EXPECT_STREQ(out, "SRV");
  // The host is matched without regard to case. Volumes 1 and 5 both hold HOST, and the directory
  // volume 1 is the answer; volume 3 is found by its cleaned host, not by the stored text.
  EXPECT_EQ(C_osut_getdrv("host"), 1);
  EXPECT_EQ(C_osut_getdrv("UHOST"), 2);
  EXPECT_EQ(C_osut_getdrv("LONGHOSTNAME"), 3);
  EXPECT_EQ(C_osut_getdrv("JSRV"), 0) << "a counterpart volume is no directory volume";
  EXPECT_EQ(C_osut_getdrv("NONE"), 0);
}

}  // namespace
}  // namespace qz::test
