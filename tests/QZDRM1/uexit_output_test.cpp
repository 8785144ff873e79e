// Drawing information output file: golden files with a fixed clock in
// append and numbered mode (the numbers, their wrap after 999, the refused
// stem), a stored drawing's facts and a failed facts query, an
// operating-system drawing, the parts section, and the information output
// mode with an overlay drawing followed by its members, and drawing texts
// holding control characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QZDRM1/uexit_fixture.h"
#include "common/model_word.h"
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
  // An empty model with a model header and a view, made current and
  // active for part elements; its number, and the view in *view.
  int open_parts_model(ElementPointer* view) {
    const int m = C_mltmi_miopen(12, 16);
    EXPECT_EQ(C_mltmi_micrnt(m), 0);
    EXPECT_EQ(C_mltmi_miactv(m), 0);
    ModelBuilder b(m);
    b.model_header();
    *view = b.view();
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
    reset_user_exits();
    setup(c.mode, "DWG_ID\n", c.output);
    path = "untouched";
    EXPECT_EQ(write(d, &path), c.want);
    EXPECT_EQ(path, "untouched");
  }
  // The longest stem that fits: 252 characters and the number.
  reset_user_exits();
  setup("numbered", "DWG_ID\n", stem252);
  EXPECT_EQ(write(d, &path), 0);
  EXPECT_EQ(path.size(), 256u);
  // A failed open still uses up its number.
  reset_user_exits();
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

// Header slots freed by an erase are not counted as elements.
TEST_F(UexitOutput, SizeLeavesFreedSlotsOut) {
  setup("append", "DWG_SIZE\nMEN_SIZE\n");
  const int m = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(m), 0);
  ModelBuilder b(m);
  b.model_header();
  b.view();
  b.line(0, 0, 1, 0);
  const ElementPointer gone = b.line(0, 1, 1, 1);
  b.line(0, 2, 1, 2);
  ASSERT_TRUE(qz::vmi1::take_out(gone));
  ASSERT_NE(MODEL.word(3), MODEL.word(4)) << "a slot waits for reuse";
  ASSERT_EQ(write(drawing(m, kWin, "GRP", "USER01", "NOTSTORED")), 0);
  EXPECT_EQ(lines_of("OUT/INFO"),
            (std::vector<std::string>{header(), "DWG INFORMATION", "DWG_SIZE=0,4,106"}))
      << "five slots, one of them free";
}

// A full path longer than a value may be leaves its line out.
TEST_F(UexitOutput, OverlongPathLeavesItsLineOut) {
  C_drm_cfsext_os(".DRW");
  setup("append", "DWG_TRUEPATH\nDWG_ID\n");
  const std::string dir = "D:\\" + std::string(250, 'L');
  ASSERT_EQ(write(drawing(open_model(0), kWinDir, "", dir, "X")), 0);
  EXPECT_EQ(lines_of("OUT/INFO"), (std::vector<std::string>{header(), "DWG INFORMATION", "DWG_ID=X                   "}));
}

// A part element of `part_subtype` lying in `where` and an instance of it;
// the instance is stored in no chain (as the part library leaves it).
ElementPointer linked_part_instance(int model, int part_subtype, const ElementPointer& where,
                                    ElementPointer* part_out) {
  if (C_mgqry_getgt(&where) == 3005) {
    EXPECT_EQ(C_mgoper_activv(&where), 0);
  } else {
    EXPECT_EQ(C_mgoper_activd(1, &where), 0);
  }
  const std::int32_t pv[QZ_HEADER_VALUES] = {2003, part_subtype, 1};
  const double pd[4] = {0, 0, 1, 0};
  ElementPointer part{};
  int st = -1;
  C_mgcrt_stoelm(pv, 4, pd, qz::vmi::Word{}, &part, &st);
  EXPECT_EQ(st, 0);
  const std::int32_t w5 = MODEL.word(5), w6 = MODEL.word(6);
  MODEL.word(5) = MODEL.word(6) = 0;
  const std::int32_t iv[QZ_HEADER_VALUES] = {3410, 0, 1};
  std::vector<std::int32_t> payload(31, 0);
  ElementPointer inst{};
  C_mgcrt_stoelm_l(iv, 31, payload.data(), qz::vmi::Word{}, &inst, &st);
  EXPECT_EQ(st, 0);
  MODEL.word(5) = w5;
  MODEL.word(6) = w6;
  RawModel raw{model};
  const std::int32_t d = raw.h(inst.index + 7);
  for (int k = 0; k < 24; ++k) raw.set_d(d + 2 + k, inst.index);
  raw.set_d(d + 2 + 30, part.index);
  EXPECT_EQ(C_meqry_getpaptr(&inst), part.index);
  if (part_out != nullptr) *part_out = part;
  return inst;
}

// The parts section: every instance in depth-first order, the lines each
// subtype has, and the work areas cleared afterwards.
TEST_F(UexitOutput, PartsSection) {
  setup("append", "PARTS_INFO\n");
  ElementPointer view{};
  const int m = open_parts_model(&view);
  ElementPointer pa{}, pb{}, pc{}, pd{};
  const ElementPointer a = linked_part_instance(m, 10, view, &pa);
  linked_part_instance(m, 20, a, &pb);
  linked_part_instance(m, 30, view, &pc);
  linked_part_instance(m, 11, view, &pd);
  qz::parts1::set_part_facts(pa, {"PA01", "S1", "", "", "", "LOCAL PART", ""});
  qz::parts1::set_part_facts(pb, {"PB02", "", "", "", "", "NESTED, WITH = SIGNS", ""});
  qz::parts1::set_part_facts(pc, {"", "", "RG", "RUSER", "REF1", "", ""});
  qz::parts1::set_part_facts(pd, {"PD", "", "", "", "", "", "STDLIB"});
  ASSERT_EQ(write(drawing(m, kWin, "GRP", "USER01", "PLAN")), 0);
  EXPECT_EQ(lines_of("OUT/INFO"),
            (std::vector<std::string>{header(), "PARTS INFORMATION",
                                      "PARTS_NAME=PA01S1", "PARTS_KIND=L", "PARTS_CHILD=1", "PARTS_LEVEL=1",
                                      "PARTS_DESCRIPTION=LOCAL PART",
                                      "PARTS_NAME=PB02", "PARTS_KIND=LP", "PARTS_CHILD=0", "PARTS_LEVEL=2",
                                      "PARTS_DESCRIPTION=NESTED, WITH = SIGNS",
                                      "PARTS_NAME=REF1                ", "PARTS_KIND=R", "PARTS_GRPUSR=RG,RUSER",
                                      "PARTS_NAME=PD", "PARTS_KIND=G", "PARTS_CHILD=0", "PARTS_DESCRIPTION=",
                                      "PARTS_LIB=STDLIB  "}));
  EXPECT_FALSE(qz::parts1::holding()) << "the parts work areas are cleared";
  // A drawing without parts gets no parts section.
  fs::remove(base / "d" / "OUT" / "INFO");
  ASSERT_EQ(write(drawing(open_model(1), kWin, "GRP", "USER01", "PLAN")), 0);
  EXPECT_EQ(lines_of("OUT/INFO"), std::vector<std::string>{header()});
}

// Output mode on: the overlay drawing begins a numbered file with its
// drawing section and the unloaded members before the first loaded one;
// each member drawing filed after it adds its member section and the
// unloaded members that follow it; a drawing not in the list shows no entry
// facts.
TEST_F(UexitOutput, OverlayDrawingFollowedByItsMembers) {
  C_ovut2_ovinitia();
  const int ov = open_model(0);
  const int m3 = open_model(0);
  ASSERT_EQ(C_mltmi_micrnt(ov), 0);
  ASSERT_EQ(C_mltmi_miactv(ov), 0);
  FKOVY2.word(qz::ovy2::kOverlayModel) = ov;
  std::vector<OvMemberEntry> list(4);
  const int16_t colours[] = {-1000, 5, 7, -12};
  for (int n = 1; n <= 4; ++n) {
    OvMemberEntry& e = list[static_cast<std::size_t>(n - 1)];
    e = {};
    e.status = n == 3 ? 1 : 0;
    e.priority = static_cast<int16_t>(n);
    e.colour = colours[n - 1];
    e.show = n == 2 ? 0 : 1;
    e.plot = n == 2 ? 0 : 1;
    const std::string name = name20("M" + std::to_string(n));
    std::memcpy(e.name, name.data(), 20);
  }
  ASSERT_EQ(C_ovut2_ovlyput(4, list.data()), 0);
  const int states[] = {qz::ovl::kNotLoaded, qz::ovl::kExists, qz::ovl::kLoaded, qz::ovl::kNotLoaded};
  for (int n = 1; n <= 4; ++n) FKOVY2.word(qz::ovy2::load_state(n)) = states[n - 1];
  FKOVY2.word(qz::ovy2::member_model(3)) = m3;
  DrawingFacts overlay;
  overlay.attribute = 'O';
  ASSERT_EQ(store("WSRV", "D:", "GRP", "USER01", "OVL", drawing_bytes(overlay)), 0);
  ASSERT_EQ(store("WSRV", "D:", "GRP", "USER01", "M3", drawing_bytes()), 0);
  setup("numbered",
        "DWG_ID\nMEM_NO\nMEM_ID\nMEM_STATUS\nMEM_PRIORITY\nMEM_SHO\nMEM_PLOT\nMEM_COLOR\nMEM_COLORMODE\nMEM_ATTRIBUTE\n");
  EXPECT_EQ(C_uexit_memoutmd(1), 0);
  EXPECT_EQ(C_uexit_memoutmd(2), 1);
  EXPECT_EQ(C_uexit_memoutmd(3), 0);
  EXPECT_EQ(C_uexit_memoutmd(2), 1) << "another op changes nothing";

  std::string path;
  ASSERT_EQ(write(drawing(ov, kWin, "GRP", "USER01", "OVL"), &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.001");
  ASSERT_EQ(write(drawing(m3, kWin, "GRP", "USER01", "M3"), &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.001");
  ASSERT_EQ(write(drawing(m3, kWin, "GRP", "USER01", "M9"), &path), 0);
  const std::vector<std::string> want = {
      header(), "DWG INFORMATION", "DWG_ID=" + name20("OVL"),
      // unloaded members before the first loaded one
      "MEM INFORMATION", "MEM_NO=1", "MEM_ID=" + name20("M1"), "MEM_STATUS=NOT-ALLOC", "MEM_PRIORITY=1", "MEM_SHO=SHO",
      "MEM_PLOT=PLOT", "MEM_COLOR=0", "MEM_COLORMODE=OFF",
      "MEM INFORMATION", "MEM_NO=2", "MEM_ID=" + name20("M2"), "MEM_STATUS=PURGE", "MEM_PRIORITY=2", "MEM_SHO=NOSHO",
      "MEM_PLOT=NOPLOT", "MEM_COLOR=5", "MEM_COLORMODE=ON",
      // the member drawing M3
      "MEM INFORMATION", "MEM_NO=3", "MEM_ID=" + name20("M3"), "MEM_ATTRIBUTE=RW,2D", "MEM_STATUS=ACTIVE",
      "MEM_PRIORITY=3", "MEM_SHO=SHO", "MEM_PLOT=PLOT", "MEM_COLOR=7", "MEM_COLORMODE=ON",
      "MEM INFORMATION", "MEM_NO=4", "MEM_ID=" + name20("M4"), "MEM_STATUS=NOT-ALLOC", "MEM_PRIORITY=4", "MEM_SHO=SHO",
      "MEM_PLOT=PLOT", "MEM_COLOR=12", "MEM_COLORMODE=OFF",
      // a drawing not in the member list
      "MEM INFORMATION", "MEM_NO=5", "MEM_ID=" + name20("M9"), "MEM_ATTRIBUTE=PW"};
  EXPECT_EQ(lines_of("OUT/INFO.001"), want);
  EXPECT_EQ(C_uexit_memoutmd(4), 0);
  EXPECT_EQ(C_uexit_memoutmd(2), 0);
  ASSERT_EQ(write(drawing(m3, kWin, "GRP", "USER01", "M3"), &path), 0);
  EXPECT_EQ(path, "D:\\OUT\\INFO.002") << "with the mode off every drawing begins a file";
}

// A line feed, carriage return or delete in a drawing text leaves that
// item's line out: the text cannot add a line (a forged path line, say),
// and the lines of the other items stay as they are without it.
TEST_F(UexitOutput, ControlCharacterInADrawingTextLeavesItsLineOut) {
  C_drm_cfsext_os(".DRW");
  // Writes a fresh file for a drawing that holds `value` in one of its
  // texts; the file's lines.
  struct Text {
    const char* what;
    const char* key;  // the line the text gives
    std::function<void(const std::string&)> write;
  };
  const std::vector<Text> texts = {
      {"model text", "DWG_MODELTEXT",
       [&](const std::string& value) {
         setup("append", "DWG_ID\nDWG_MODELTEXT\nDWG_SIZE\n");
         const int m = open_model(1);
         qz::mlt::set_drawing_text(m, value.c_str());
         ASSERT_EQ(write(drawing(m, kWin, "GRP", "USER01", "PLAN")), 0);
       }},
      {"part description", "PARTS_DESCRIPTION",
       [&](const std::string& value) {
         setup("append", "PARTS_INFO\n");
         ElementPointer view{};
         const int m = open_parts_model(&view);
         ElementPointer part{};
         linked_part_instance(m, 10, view, &part);
         qz::parts1::set_part_facts(part, {"PA01", "S1", "", "", "", value, ""});
         ASSERT_EQ(write(drawing(m, kWin, "GRP", "USER01", "PLAN")), 0);
       }},
      {"member name", "MEM_ID",
       [&](const std::string& value) {
         C_ovut2_ovinitia();
         const int ov = open_model(0);
         ASSERT_EQ(C_mltmi_miactv(ov), 0);
         FKOVY2.word(qz::ovy2::kOverlayModel) = ov;
         std::vector<OvMemberEntry> list(2);
         for (int n = 1; n <= 2; ++n) {
           OvMemberEntry& e = list[static_cast<std::size_t>(n - 1)];
           e = {};
           e.priority = static_cast<int16_t>(n);
           const std::string name = name20(n == 1 ? value : "M2");
           std::memcpy(e.name, name.data(), 20);
           FKOVY2.word(qz::ovy2::load_state(n)) = qz::ovl::kNotLoaded;
         }
         ASSERT_EQ(C_ovut2_ovlyput(2, list.data()), 0);
         DrawingFacts overlay;
         overlay.attribute = 'O';
         ASSERT_EQ(store("WSRV", "D:", "GRP", "USER01", "OVL", drawing_bytes(overlay)), 0);
         setup("append", "DWG_ID\nMEM_NO\nMEM_ID\nMEM_PRIORITY\n");
         C_uexit_memoutmd(1);
         ASSERT_EQ(write(drawing(ov, kWin, "GRP", "USER01", "OVL")), 0);
         C_uexit_memoutmd(4);
       }},
      {"directory", "DWG_TRUEPATH",
       [&](const std::string& value) {
         setup("append", "DWG_ID\nDWG_HOSTNAME\nDWG_TRUEPATH\n");
         ASSERT_EQ(write(drawing(open_model(0), kWinDir, "", "D:\\" + value, "SHEET")), 0);
       }},
  };
  const auto lines_for = [&](const Text& t, const std::string& value) {
    fs::remove(base / "d" / "OUT" / "INFO");
    t.write(value);
    return lines_of("OUT/INFO");
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.what);
    // The same drawing with a plain text: its item's line, and the lines
    // every other item gives.
    std::vector<std::string> others = lines_for(t, "AB");
    const std::string prefix = std::string(t.key) + "=";
    const auto own = std::find_if(others.begin(), others.end(),
                                  [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    ASSERT_NE(own, others.end()) << "a plain text gives its line";
    others.erase(own);
    for (const char* control : {"\n", "\r", "\x7f"}) {
      SCOPED_TRACE(static_cast<int>(control[0]));
      const std::string forged = std::string("A") + control + "DWG_TRUEPATH=D:\\FORGED";
      EXPECT_EQ(lines_for(t, forged), others);
      const std::string trailing = std::string("AB") + control;
      EXPECT_EQ(lines_for(t, trailing), others);
    }
  }
}

}  // namespace
}  // namespace qz::test
