// Drawing, group and file selection windows end to end: the location check
// before any window, the retained wildcard and options stored back on every
// answer, the kept kind-19 wildcard, the chosen entries copied into the
// caller's fields, the list memory freed on every path, and the file path
// rewritten from the file window's choice within the caller's room.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "QZDRM1/life_fixture.h"
#include "qzidm.h"
#include "qzincl.h"

namespace qz::test {
namespace {

constexpr std::size_t kWildName = 32;  // the wildcard name in a retained descriptor

class SelectionWindows : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    std::memset(IUEMQZD.w, 0, sizeof IUEMQZD.w);
    store("PART1", drawing_layout());
    store("PART2", drawing_layout());
    store("PART3", drawing_layout());
    qzidm::reset();
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
  }
  void TearDown() override {
    EXPECT_EQ(qzidm::lists_held(), 0) << "list memory freed";
    EXPECT_EQ(qzidm::walks_open(), 0);
    EXPECT_EQ(qzidm::windows_left(), 0u);
    std::memset(IUEMQZD.w, 0, sizeof IUEMQZD.w);
    LifeFixture::TearDown();
  }
  // The caller's fields of the native place.
  struct Fields {
    char volume = static_cast<char>(kWin);
    char group[5] = "MECH";
    char user[256] = "ALICE";
    char name[21] = "OLD";
  };
  static int windows_opened() {
    int n = 0;
    for (const auto& c : qzidm::calls())
      if (c.name.rfind("MQZD_", 0) == 0) ++n;
    return n;
  }
  static std::string wildcard_name(int kind) {
    std::array<char, QZ_WILD_SETTINGS_BYTES> d{};
    EXPECT_EQ(C_flut_wildrtrv(kind, d.data()), 0);
    return std::string(d.data() + kWildName);
  }
  static void set_wildcard_name(int kind, const char* text) {
    std::array<char, QZ_WILD_SETTINGS_BYTES> d{};
    ASSERT_EQ(C_flut_wildrtrv(kind, d.data()), 0);
    std::memset(d.data() + kWildName, 0, 48);
    std::strcpy(d.data() + kWildName, text);
    ASSERT_EQ(C_flut_wildrplc(kind, d.data()), 0);
  }
  static std::array<std::int32_t, 15> options(int kind) {
    std::array<std::int32_t, 15> o{};
    EXPECT_EQ(C_flut_optrtrv(kind, o.data()), 0);
    return o;
  }
};

TEST_F(SelectionWindows, AFailedLocationCheckOpensNoWindow) {
  Fields f;
  std::strcpy(f.group, "NONE");
  EXPECT_EQ(C_flut_mqzdmdl(1, &f.volume, f.group, f.user, f.name), 7);
  EXPECT_EQ(windows_opened(), 0);
  EXPECT_STREQ(f.name, "OLD");
}

// A multiple choice leaves the last entry; the preview setting picks the
// preview window.
TEST_F(SelectionWindows, TheLastChosenDrawingIsLeftInTheFields) {
  for (int preview : {0, 1}) {
    SCOPED_TRACE(preview);
    C_flut_stmdlsel(preview);
    qzidm::script_window({1, {"PART2", "PART3"}, {}, {}, {}, {}});
    Fields f;
    EXPECT_EQ(C_flut_mqzdmdl(1, &f.volume, f.group, f.user, f.name), 1);
    EXPECT_EQ(std::string(f.name), "PART3" + std::string(15, ' ')) << "the listed name, blank-padded";
    EXPECT_STREQ(f.group, "MECH");
    EXPECT_STREQ(f.user, "ALICE");
    EXPECT_EQ(static_cast<unsigned char>(f.volume), kWin);
    bool seen = false;
    for (const auto& c : qzidm::calls()) seen |= c.name == (preview ? "MQZD_mqzd_mdlselpv" : "MQZD_mqzd_mdlsel");
    EXPECT_TRUE(seen);
  }
  C_flut_stmdlsel(0);
}

// The option words set for each kind are stored back with the options,
// also when the window answers anything but 1 (fields left as they were).
TEST_F(SelectionWindows, OptionWordsOfEachKindAreStoredBackWhateverTheAnswer) {
  struct Case {
    int kind;
    std::array<int, 4> words;  // expected words 4, 5, 6, 8
  };
  IUEMQZD.word(0) = 1;
  IUEMQZD.word(2) = 5;
  const Case cases[] = {{1, {1, 1, 1, 255}},  {2, {1, 1, 0, 3}},  {3, {1, 1, 1, 3}}, {15, {1, 1, 1, 3}},
                        {12, {1, 0, 0, 3}},   {14, {0, 0, 0, 255}}, {19, {1, 0, 1, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    qzidm::script_window({4, {}, {}, {}, {}, {}});
    Fields f;
    EXPECT_EQ(C_flut_mqzdmdl(c.kind, &f.volume, f.group, f.user, f.name), 4);
    EXPECT_STREQ(f.name, "OLD");
    const auto o = options(c.kind);
    EXPECT_EQ(o[1], 2);
    EXPECT_EQ((std::array<int, 4>{o[4], o[5], o[6], o[8]}), c.words);
  }
}

// Kind 19: the first selection keeps the retained wildcard in IUEMQZD;
// while word 3 is 0 every later one starts from it again.
TEST_F(SelectionWindows, TheKeptKind19WildcardIsPutBackWhileWord3IsZero) {
  set_wildcard_name(19, "PART*");
  qzidm::script_window({0, {}, {}, {}, {}, {}});
  Fields f;
  C_flut_mqzdmdl(19, &f.volume, f.group, f.user, f.name);
  EXPECT_EQ(IUEMQZD.word(54), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&IUEMQZD.word(4)) + kWildName, "PART*");

  set_wildcard_name(19, "OTHER*");
  qzidm::script_window({0, {}, {}, {}, {}, {}});
  C_flut_mqzdmdl(19, &f.volume, f.group, f.user, f.name);
  EXPECT_EQ(wildcard_name(19), "PART*") << "started from the kept wildcard";

  IUEMQZD.word(3) = 1;
  set_wildcard_name(19, "OTHER*");
  qzidm::script_window({0, {}, {}, {}, {}, {}});
  C_flut_mqzdmdl(19, &f.volume, f.group, f.user, f.name);
  EXPECT_EQ(wildcard_name(19), "OTHER*");
  EXPECT_STREQ(reinterpret_cast<const char*>(&IUEMQZD.word(4)) + kWildName, "PART*") << "kept once only";
}

// Failures of the list memory answer 212 with the memory freed.
TEST_F(SelectionWindows, ListMemoryFailuresAnswer212) {
  // the allocation, then the walk of the chosen list
  for (int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    if (nth == 2) qzidm::script_window({1, {"PART1"}, {}, {}, {}, {}});
    qzidm::fail_nth(qzidm::Family::lists, nth == 1 ? 1 : 3, 0);
    Fields f;
    EXPECT_EQ(C_flut_mqzdmdl(1, &f.volume, f.group, f.user, f.name), 212);
    EXPECT_EQ(windows_opened(), nth == 1 ? 0 : 1);
    qzidm::reset();
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
  }
}

TEST_F(SelectionWindows, GroupAndDirectorySelection) {
  qzidm::script_window({1, {}, "ELEC", "BOB", {}, {}});
  Fields f;
  EXPECT_EQ(C_flut_mqzdgpur(2, &f.volume, f.group, f.user), 1);
  EXPECT_STREQ(f.group, "ELEC");
  EXPECT_STREQ(f.user, "BOB");

  qzidm::script_window({2, {}, "XXXX", "YYY", {}, {}});
  EXPECT_EQ(C_flut_mqzdgpur(2, &f.volume, f.group, f.user), 2);
  EXPECT_STREQ(f.group, "ELEC") << "not chosen: fields kept";

  Fields d;
  d.volume = static_cast<char>(kWinDir);
  std::strcpy(d.user, "D:\\OSDIR\\A");
  qzidm::script_window({1, {}, {}, {}, "D:\\OSDIR\\B", {}});
  EXPECT_EQ(C_flut_mqzdgpur(1, &d.volume, d.group, d.user), 1);
  EXPECT_STREQ(d.user, "D:\\OSDIR\\B");
  EXPECT_EQ(static_cast<unsigned char>(d.volume), kWinDir);
}

// The file window's choice rewritten into the path.
TEST_F(SelectionWindows, FileSelectionRewritesThePathWithinItsRoom) {
  struct Case {
    const char* what;
    int kind;
    int answer;
    const char* directory;  // chosen
    const char* file;
    int capacity;
    int result;
    const char* rest;  // the path after volume id and ":" ("" kept)
  };
  const Case cases[] = {
      {"a directory", 1, 1, "D:\\PARTS\\NEW", "A.DWG", 64, 0, "\\PARTS\\NEW\\A.DWG"},
      {"a directory ending in \\", 2, 1, "d:\\PARTS\\", "A.DWG", 64, 0, "\\PARTS\\A.DWG"},
      {"a drive root", 1, 1, "D:\\", "A.DWG", 64, 0, "\\A.DWG"},
      {"a bare drive", 1, 1, "D:", "A.DWG", 64, 0, "\\A.DWG"},
      {"a bare drive, lower case", 2, 1, "d:", "A.DWG", 64, 0, "\\A.DWG"},
      {"nothing chosen", 1, 2, "D:\\X", "A.DWG", 64, 3, ""},
      {"no drive letter", 1, 1, "\\X", "A.DWG", 64, 2, ""},
      {"a drive of no volume", 1, 1, "Q:\\X", "A.DWG", 64, 2, ""},
      {"exactly the room", 1, 1, "D:\\AB", "C", 8, 0, "\\AB\\C"},
      {"one byte too long", 1, 1, "D:\\AB", "CD", 8, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char path[64] = {static_cast<char>(kWin), ':'};
    std::strcpy(path + 2, "\\B");
    const std::string before(path, sizeof path);
    qzidm::script_window({c.answer, {}, {}, {}, c.directory, c.file});
    EXPECT_EQ(C_flut_selfile(0, c.kind, path, c.capacity, "START.DWG"), c.result);
    if (*c.rest == '\0') {
      EXPECT_EQ(std::string(path, sizeof path), before);
    } else {
      EXPECT_EQ(static_cast<unsigned char>(path[0]), kWin);
      EXPECT_EQ(path[1], ':');
      EXPECT_STREQ(path + 2, c.rest);
    }
  }
}

// What the file window is opened on: mode 1 for selector mode 0 and 2 for
// any other; a file path split into the volume's drive with the file's
// directory (a file in the root: the root) and the file's name; a directory
// path whole with the file-name argument (none: empty).
TEST_F(SelectionWindows, TheFileWindowOpensOnTheDirectoryAndFileOfThePath) {
  struct Case {
    const char* what;
    int selector;
    int kind;
    int volume;
    const char* rest;       // the path after volume id and ":"
    const char* file_name;  // the argument
    const char* mode;       // what the window is opened with
    const char* directory;
    const char* file;
  };
  const Case cases[] = {
      {"a file", 0, 1, kWin, "\\PARTS\\NEW\\A.DWG", "START.DWG", "1", "D:\\PARTS\\NEW", "A.DWG"},
      {"a file in the root", 1, 1, kWin, "\\A.DWG", nullptr, "2", "D:\\", "A.DWG"},
      {"a file of another volume", -1, 1, kWinDir, "\\SUB\\B.DWG", nullptr, "2", "E:\\SUB", "B.DWG"},
      {"a directory", 0, 2, kWin, "\\PARTS", "START.DWG", "1", "D:\\PARTS", "START.DWG"},
      {"a directory, no file name", 7, 2, kWinDir, "\\SUB\\", nullptr, "2", "E:\\SUB\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qzidm::clear_calls();
    char path[64] = {static_cast<char>(c.volume), ':'};
    std::strcpy(path + 2, c.rest);
    qzidm::script_window({2, {}, {}, {}, "D:\\X", "Y.DWG"});
    EXPECT_EQ(C_flut_selfile(c.selector, c.kind, path, sizeof path, c.file_name), 3);
    std::vector<std::string> opened;
    for (const auto& call : qzidm::calls())
      if (call.name == "MQZD_mqzd_filesel") opened = call.args;
    EXPECT_EQ(opened, (std::vector<std::string>{c.mode, c.directory, c.file}));
    EXPECT_STREQ(path + 2, c.rest) << "nothing chosen leaves the path";
  }
}

TEST_F(SelectionWindows, FileSelectionRefusesBadPathsBeforeAnyWindow) {
  char path[32] = {static_cast<char>(kWin), ':', '\\', 'A', 0};
  EXPECT_EQ(C_flut_selfile(0, 3, path, 32, nullptr), 1);
  char no_colon[32] = {static_cast<char>(kWin), '\\', 'A', 0};
  EXPECT_EQ(C_flut_selfile(0, 1, no_colon, 32, nullptr), 2);
  char unknown[32] = {static_cast<char>(99), ':', '\\', 'A', 0};
  EXPECT_EQ(C_flut_selfile(0, 1, unknown, 32, nullptr), 2);
  EXPECT_EQ(C_flut_selfile(0, 1, path, 4, nullptr), 2) << "no terminator within the room";
  EXPECT_EQ(windows_opened(), 0);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// On a directory volume the file list is shown; the chosen file name comes
// back without the drawing files' extension, the directory with it.
// A longer file name is cut to the name field, not written past it.
TEST_F(SelectionWindows, ADrawingFileOfADirectoryVolume) {
  ASSERT_EQ(C_drm_cfsext_os(".DRW"), 0);
  write_file(base / "d" / "OSDIR" / "PLATE.DRW", build_drawing_file(drawing_layout()).file);
  write_file(base / "d" / "OSDIR" / "A_PLATE_NAME_OF_THIRTY_BYTES.DRW", build_drawing_file(drawing_layout()).file);
  qzidm::script_window({1, {"PLATE.DRW"}, {}, {}, {}, {}});
  Fields f;
  f.volume = static_cast<char>(kWinDir);
  std::strcpy(f.user, "D:\\OSDIR");
  EXPECT_EQ(C_flut_mqzdmdl(14, &f.volume, f.group, f.user, f.name), 1);
  EXPECT_STREQ(f.name, "PLATE");
  EXPECT_STREQ(f.user, "D:\\OSDIR");
  std::array<std::int32_t, 14> o{};
  ASSERT_EQ(C_flut_optrtrv_os(14, o.data()), 0);
  EXPECT_EQ(o[1], 2);
  EXPECT_EQ(o[4], 0) << "kind 14";

  struct Guarded {
    Fields f;
    char after[8] = "GUARD";
  } g;
  g.f.volume = static_cast<char>(kWinDir);
  std::strcpy(g.f.user, "D:\\OSDIR");
  qzidm::script_window({1, {"A_PLATE_NAME_OF_THIRTY_BYTES.DRW"}, {}, {}, {}, {}});
  EXPECT_EQ(C_flut_mqzdmdl(1, &g.f.volume, g.f.group, g.f.user, g.f.name), 1);
  EXPECT_STREQ(g.f.name, "A_PLATE_NAME_OF_THIR");
  EXPECT_STREQ(g.after, "GUARD");
}

}  // namespace
}  // namespace qz::test
