// Drawing information output file: golden files with a fixed clock in
// append and numbered mode (the numbers, their wrap after 999, the refused
// stem), a stored drawing's facts and a failed facts query, an
// operating-system drawing, the parts section, and the information output
// mode with an overlay drawing followed by its members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDRM1/uexit_fixture.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

class UexitOutput : public UexitFixture {
 protected:
  void SetUp() override {
    UexitFixture::SetUp();
    fix_clock();
    fs::create_directories(base / "d" / "OUT");
    ASSERT_EQ(C_dwg_mkdir("WSRV", "D:", "GRP", "USER01"), 0);
  }
  // Definitions naming the item list and the output, and the item list.
  void setup(const std::string& mode, const std::string& items, const std::string& output = "D:\\OUT\\INFO") {
    definitions("DATA=D:\\ITEMS\nOUTPUT=" + output + "\nMODE=" + mode + "\n");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    write_text("ITEMS", items);
    ASSERT_EQ(C_uexit_outinffl(), 0);
  }
  // A model with a model header, a view and `lines` lines; made current.
  int open_model(int lines = 1) {
    const int m = C_mltmi_miopen(12, 16);
    EXPECT_GT(m, 0);
    EXPECT_EQ(C_mltmi_micrnt(m), 0);
    ModelBuilder b(m);
    b.model_header();
    b.view();
    for (int i = 0; i < lines; ++i) b.line(0, i, 10, i);
    return m;
  }
  // Writes the file of the drawing; its result, and the path in *path.
  int write(const UserExitDrawing& d, std::string* path = nullptr) {
    char file[257] = "untouched";
    const int r = C_uexit_outputfl(d, file);
    if (path != nullptr) *path = file;
    return r;
  }
  static const std::string& header() {
    static const std::string h = "QZ FILE INFORMATION 2024031514302545";
    return h;
  }
};

// The drawing section of a stored drawing, the whole file in append mode:
// a second call appends its header and section after the first.
TEST_F(UexitOutput, AppendModeGolden) {
  setup("APPEND", "DWG_INFO\n");
  DrawingFacts f;
  f.plot = 'Y';
  ASSERT_EQ(store("WSRV", "D:", "GRP", "USER01", "PLAN", drawing_bytes(f)), 0);
  const int m = open_model(2);
  qz::mlt::set_drawing_log(m, 0, 2024, 75, 9, 5);
  qz::mlt::set_drawing_log(m, 1, 2024, 366, 23, 59);
  qz::mlt::set_drawing_text(m, "TABLE TEXT");
  const UserExitDrawing d = drawing(m, kWin, "GRP", "USER01", "PLAN");
  std::string path;
  ASSERT_EQ(write(d, &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO");
  std::vector<std::string> want = {header(),
                                   "DWG INFORMATION",
                                   "DWG_VOL=D:",
                                   "DWG_GROUP=GRP",
                                   "DWG_USER=USER01",
                                   "DWG_ID=PLAN                ",
                                   "DWG_HOSTNAME=WSRV",
                                   "DWG_TRUEPATH=D:\\QZHOME\\GRP\\USER01\\PLAN.QZD",
                                   "DWG_USERID=ALICE   ",
                                   "DWG_MODELTEXT=TABLE TEXT",
                                   "DWG_CRDATE=202403150905",
                                   "DWG_UPDATE=202412312359",
                                   "DWG_PLOT=YES",
                                   "DWG_RASTER=NO",
                                   "DWG_OVERLAY=NO",
                                   "DWG_ATTRIBUTE=RW,2D",
                                   "DWG_SIZE=456,4,94"};
  EXPECT_EQ(lines_of("OUT/INFO"), want);
  // The model's own text wins over the table's.
  qz::vmi1::set_model_text(m, "OWN TEXT");
  ASSERT_EQ(write(d), 0);
  qz::vmi1::set_model_text(m, nullptr);
  std::vector<std::string> twice = want;
  twice.insert(twice.end(), want.begin(), want.end());
  twice[want.size() + 9] = "DWG_MODELTEXT=OWN TEXT";
  EXPECT_EQ(lines_of("OUT/INFO"), twice);
}

TEST_F(UexitOutput, NumberedFilesAndTheirWrap) {
  setup("numbered", "\n");  // selects nothing: the header alone
  const UserExitDrawing d = drawing(open_model(), kWin, "GRP", "USER01", "PLAN");
  std::string path;
  ASSERT_EQ(write(d, &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.001");
  EXPECT_EQ(lines_of("OUT/INFO.001"), std::vector<std::string>{header()});
  ASSERT_EQ(write(d, &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.002");
  for (int n = 3; n <= 999; ++n) ASSERT_EQ(write(d, &path), 0) << n;
  EXPECT_EQ(path, "D:\\OUT\\INFO.999");
  fs::remove(base / "d" / "OUT" / "INFO.001");
  ASSERT_EQ(write(d, &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.001") << "after 999 the numbers start again";
  EXPECT_EQ(lines_of("OUT/INFO.001"), std::vector<std::string>{header()});
  EXPECT_FALSE(fs::exists(base / "d" / "OUT" / "INFO.1000"));
}

TEST_F(UexitOutput, RefusedOutputPaths) {
  const UserExitDrawing d = drawing(open_model(), kWin, "GRP", "USER01", "PLAN");
  std::string path;
  EXPECT_EQ(write(d, &path), 9) << "OUTPUT= undefined";
  EXPECT_EQ(path, "untouched");
  const std::string stem252 = "D:\\OUT\\" + std::string(245, 'N');
  struct Case {
    const char* mode;
    std::string output;
    int want;
  };
  const Case cases[] = {
      {"numbered", "D:\\OUT\\IN.FO", 9},
      {"numbered", stem252 + "N", 9},
      {"append", "D:\\OUT\\" + std::string(250, 'A'), 9},
      {"append", "D:\\NODIR\\INFO", 2},
      {"numbered", "D:\\NODIR\\INFO", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    C_uexit_reset();
    setup(c.mode, "DWG_ID\n", c.output);
    path = "untouched";
    EXPECT_EQ(write(d, &path), c.want);
    EXPECT_EQ(path, "untouched");
  }
  // The longest stem that fits: 252 characters and the number.
  C_uexit_reset();
  setup("numbered", "DWG_ID\n", stem252);
  EXPECT_EQ(write(d, &path), 0);
  EXPECT_EQ(path.size(), 256u);
  // A failed open still uses up its number.
  C_uexit_reset();
  setup("numbered", "DWG_ID\n", "D:\\OUT\\INFO");
  EXPECT_EQ(write(d, &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.001");
  fs::rename(base / "d" / "OUT", base / "d" / "AWAY");
  EXPECT_EQ(write(d, &path), 2);
  fs::rename(base / "d" / "AWAY", base / "d" / "OUT");
  EXPECT_EQ(write(d, &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.003");
}

// A drawing the directory service does not know: overlay, plot and raster
// read NO, the attribute PW without kind, the size starts with 0 and the
// user id is empty.
TEST_F(UexitOutput, FailedFactsQuery) {
  setup("append", "DWG_USERID\nDWG_PLOT\nDWG_RASTER\nDWG_OVERLAY\nDWG_ATTRIBUTE\nDWG_SIZE\n");
  const int m = open_model(0);
  ASSERT_EQ(write(drawing(m, kWin, "GRP", "USER01", "NOTSTORED")), 0);
  EXPECT_EQ(lines_of("OUT/INFO"),
            (std::vector<std::string>{header(), "DWG INFORMATION", "DWG_USERID=", "DWG_PLOT=NO", "DWG_RASTER=NO",
                                      "DWG_OVERLAY=NO", "DWG_ATTRIBUTE=PW", "DWG_SIZE=0,2,70"}));
}

TEST_F(UexitOutput, AttributeByVolumeKindAndSecurity) {
  struct Case {
    int volume;
    const char* host;
    const char* part;
    char security;
    const char* want;
  };
  const Case cases[] = {{kWin, "WSRV", "D:", '1', "DWG_ATTRIBUTE=RW,2D"},
                        {kWin, "WSRV", "D:", '2', "DWG_ATTRIBUTE=PW,2D"},
                        {kUnix, "USRV", "vol1", '1', "DWG_ATTRIBUTE=RW,2S"},
                        {kWin4, "WSRV", "D:", '1', "DWG_ATTRIBUTE=RW,23"}};
  ASSERT_EQ(C_dwg_mkdir("USRV", "vol1", "GRP", "USER01"), 0);
  setup("append", "DWG_ATTRIBUTE\nDWG_TRUEPATH\n");
  const int m = open_model(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    fs::remove(base / "d" / "OUT" / "INFO");
    DrawingFacts f;
    f.security = c.security;
    ASSERT_EQ(store(c.host, c.part, "GRP", "USER01", "PLAN", drawing_bytes(f)), 0);
    ASSERT_EQ(write(drawing(m, c.volume, "GRP", "USER01", "PLAN")), 0);
    const auto l = lines_of("OUT/INFO");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3], c.want);
    EXPECT_EQ(l[2], std::string(c.volume == kUnix ? "DWG_TRUEPATH=/vol1/QZHOME/GRP/USER01/PLAN.QZD"
                                                  : "DWG_TRUEPATH=D:\\QZHOME\\GRP\\USER01\\PLAN.QZD"));
  }
}

// An operating-system drawing has no volume, group or user lines; with only
// those selected its drawing section is left out.
TEST_F(UexitOutput, OperatingSystemDrawing) {
  C_drm_cfsext_os(".DRW");
  const int m = open_model(0);
  const UserExitDrawing d = drawing(m, kWinDir, "", "D:\\OSDIR", "SHEET 7");
  setup("append", "DWG_VOL\nDWG_GROUP\nDWG_USER\n");
  ASSERT_EQ(write(d), 0);
  EXPECT_EQ(lines_of("OUT/INFO"), std::vector<std::string>{header()});
  fs::remove(base / "d" / "OUT" / "INFO");
  write_text("ITEMS", "DWG_VOL\nDWG_ID\nDWG_HOSTNAME\nDWG_TRUEPATH\n");
  ASSERT_EQ(C_uexit_outinffl(), 0);
  ASSERT_EQ(write(d), 0);
  EXPECT_EQ(lines_of("OUT/INFO"),
            (std::vector<std::string>{header(), "DWG INFORMATION", "DWG_ID=SHEET 7             ", "DWG_HOSTNAME=WSRV",
                                      "DWG_TRUEPATH=D:\\OSDIR\\SHEET.DRW"}));
}

// A full path longer than a value may be leaves its line out.
TEST_F(UexitOutput, OverlongPathLeavesItsLineOut) {
  C_drm_cfsext_os(".DRW");
  setup("append", "DWG_TRUEPATH\nDWG_ID\n");
  const std::string dir = "D:\\" + std::string(250, 'L');
  ASSERT_EQ(write(drawing(open_model(0), kWinDir, "", dir, "X")), 0);
  EXPECT_EQ(lines_of("OUT/INFO"), (std::vector<std::string>{header(), "DWG INFORMATION", "DWG_ID=X                   "}));
}

}  // namespace
}  // namespace qz::test
