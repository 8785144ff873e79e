// Drawing information output of a drawing on an operating-system folder
// volume: its facts (updater, plot, raster and overlay flags, access,
// size) come from the folder's drawing file, found by the drawing name cut
// at its first blank with the folder extension; without that file the
// flags read as not set and the access as "PW".
//
// Workload: two output files written for one small model.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "QZDRM1/uexit_fixture.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

class UexitOutputFolder : public UexitFixture {
 protected:
  void SetUp() override {
    UexitFixture::SetUp();
    fix_clock();
    fs::create_directories(base / "d" / "OUT");
    fs::create_directories(base / "d" / "OSDIR");
    C_drm_cfsext_os(".DRW");
    definitions("DATA=D:\\ITEMS\nOUTPUT=D:\\OUT\\INFO\nMODE=append\n");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    write_text("ITEMS", "DWG_ID\nDWG_TRUEPATH\nDWG_USERID\nDWG_PLOT\nDWG_RASTER\nDWG_OVERLAY\nDWG_ATTRIBUTE\n");
    ASSERT_EQ(C_uexit_outinffl(), 0);
  }
  // A model with a model header, a view and two lines; made current.
  int open_model() {
    const int m = C_mltmi_miopen(12, 16);
    EXPECT_GT(m, 0);
    EXPECT_EQ(C_mltmi_micrnt(m), 0);
    ModelBuilder b(m);
    b.model_header();
    b.view();
    for (int i = 0; i < 2; ++i) b.line(0, i, 10, i);
    return m;
  }
  void put_drawing_file(const Bytes& bytes) {
    std::ofstream out(base / "d" / "OSDIR" / "SHEET.DRW", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(UexitOutputFolder, TheFactsComeFromTheFoldersDrawingFile) {
  DrawingFacts f;
  f.plot = 'Y';
  f.updater = "BOB     ";
  put_drawing_file(drawing_bytes(f));
  const int m = open_model();
  const UserExitDrawing d = drawing(m, kWinDir, "", "D:\\OSDIR", "SHEET 7");
  char path[257] = "";
  ASSERT_EQ(C_uexit_outputfl(d, path), 0);
  const std::vector<std::string> l = lines_of("OUT/INFO");
  ASSERT_EQ(l.size(), 9u) << "header, section title and seven items";
  EXPECT_EQ(l[1], "DWG INFORMATION");
  EXPECT_EQ(l[2], "DWG_ID=SHEET 7             ");
  EXPECT_EQ(l[3], "DWG_TRUEPATH=D:\\OSDIR\\SHEET.DRW");
  EXPECT_EQ(l[4], "DWG_USERID=BOB     ") << "the updater of the folder's file";
  EXPECT_EQ(l[5], "DWG_PLOT=YES");
  EXPECT_EQ(l[6], "DWG_RASTER=NO");
  EXPECT_EQ(l[7], "DWG_OVERLAY=NO");
  EXPECT_EQ(l[8].rfind("DWG_ATTRIBUTE=RW", 0), 0u) << l[8];

  // Without the file the directory service gives nothing.
  fs::remove(base / "d" / "OSDIR" / "SHEET.DRW");
  fs::remove(base / "d" / "OUT" / "INFO");
  ASSERT_EQ(C_uexit_outputfl(d, path), 0);
  const std::vector<std::string> none = lines_of("OUT/INFO");
  ASSERT_EQ(none.size(), 9u);
  EXPECT_EQ(none[5], "DWG_PLOT=NO");
  EXPECT_EQ(none[6], "DWG_RASTER=NO");
  EXPECT_EQ(none[7], "DWG_OVERLAY=NO");
  EXPECT_EQ(none[8], "DWG_ATTRIBUTE=PW");
}

}  // namespace
}  // namespace qz::test
