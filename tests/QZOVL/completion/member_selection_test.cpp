// Tests of the drawing selection for member names on the stand-in volumes:
// the chosen names cut to the caller's count, directory volumes' names
// without their extension, the member-drawing query of kind 16, the option
// words stored back, and the list memory freed on every path.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "QZDRM1/life_fixture.h"
#include "QZOVL/completion/filed_overlay.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzovl.h"

namespace {

constexpr std::size_t kWildFlags = 0;  // word 0 of a retained descriptor
constexpr std::size_t kWildWord5 = 5;

class MemberSelection : public qz::test::LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    std::filesystem::create_directories(user_dir());
    for (const char* n : {"PART1", "PART2", "PART3"}) store(n, drawing_layout());
    qzidm::reset();
    ASSERT_TRUE(qzidm::load_volume_file((base / "VOLUMES").string()));
    names.fill({});
    for (auto& n : names) std::memcpy(n.data(), "UNTOUCHED", 10);
  }
  void TearDown() override {
    EXPECT_EQ(qzidm::lists_held(), 0) << "list memory freed";
    EXPECT_EQ(qzidm::walks_open(), 0);
    EXPECT_EQ(qzidm::windows_left(), 0u);
    LifeFixture::TearDown();
  }
  int select(int kind, int pick, unsigned char drive, const char* subgroup, int* count) {
    std::strcpy(group, "MECH");
    std::strcpy(place, subgroup);
    return C_ovut1_mqzdgmdl(kind, pick, &drive, group, place,
                            reinterpret_cast<char(*)[21]>(names.data()), count);
  }
  std::string name(int i) const { return std::string(names[static_cast<std::size_t>(i)].data()); }
  static int calls_of(const std::string& fn) {
    int n = 0;
    for (const auto& c : qzidm::calls()) n += c.name == fn ? 1 : 0;
    return n;
  }
  static std::int32_t wild_word(int kind, std::size_t w, bool os = false) {
    std::array<std::int32_t, QZ_WILD_SETTINGS_BYTES / 4> d{};
    EXPECT_EQ(os ? C_flut_wildrtrv_os(kind, d.data()) : C_flut_wildrtrv(kind, d.data()), 0);
    return d[w];
  }

  std::array<std::array<char, 21>, 6> names{};
  char group[5] = {};
  char place[256] = {};
};

// The count bounds the names copied, and a smaller choice lowers it.
TEST_F(MemberSelection, TheCountBoundsTheNames) {
  struct Case {
    int count;
    std::vector<std::string> chosen;
    int count_after;
  };
  for (const Case& c : {Case{1, {"PART1", "PART2", "PART3"}, 1}, Case{5, {"PART3", "PART1"}, 2},
                        Case{3, {"PART2", "PART1", "PART3"}, 3}}) {
    SCOPED_TRACE(c.count);
    for (auto& n : names) std::memcpy(n.data(), "UNTOUCHED", 10);
    qzidm::script_window({1, c.chosen, {}, {}, {}, {}});
    int count = c.count;
    EXPECT_EQ(select(4, 1, kWin, "ALICE", &count), 0);
    EXPECT_EQ(count, c.count_after);
    for (int i = 0; i < count; ++i) {
      // 21 bytes: the blank-padded name and its terminator
      EXPECT_EQ(std::string(names[static_cast<std::size_t>(i)].data(), 21),
                c.chosen[static_cast<std::size_t>(i)] + std::string(15, ' ') + '\0');
    }
    EXPECT_EQ(name(count), "UNTOUCHED") << "nothing written past the count";
  }
}

TEST_F(MemberSelection, NothingChosenLeavesTheNamesAndStoresTheSettingsBack) {
  for (int answer : {0, 2}) {
    SCOPED_TRACE(answer);
    qzidm::script_window({answer, {}, {}, {}, {}, {}});
    int count = 3;
    EXPECT_EQ(select(4, 0, kWin, "ALICE", &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(name(0), "UNTOUCHED");
  }
}

// Option word 1 by pick mode, words 4 to 6 cleared; the preview form when
// the model selection type asks for it.
TEST_F(MemberSelection, OptionWordsByPickMode) {
  for (int pick : {1, 0, 2}) {
    SCOPED_TRACE(pick);
    C_flut_stmdlsel(pick == 2 ? 1 : 0);
    qzidm::script_window({1, {"PART1"}, {}, {}, {}, {}});
    int count = 1;
    EXPECT_EQ(select(4, pick, kWin, "ALICE", &count), 0);
    std::array<std::int32_t, 15> o{};
    ASSERT_EQ(C_flut_optrtrv(4, o.data()), 0);
    EXPECT_EQ(o[1], pick == 1 ? 1 : 2);
    EXPECT_EQ((std::array<int, 3>{o[4], o[5], o[6]}), (std::array<int, 3>{0, 0, 0}));
  }
  EXPECT_EQ(calls_of("MQZD_mqzd_mdlselpv"), 1);
  EXPECT_EQ(calls_of("MQZD_mqzd_mdlsel"), 2);
  C_flut_stmdlsel(0);
}

TEST_F(MemberSelection, DirectoryVolumeNamesLoseTheirExtension) {
  ASSERT_EQ(C_drm_cfsext_os(".DRW"), 0);
  write_file(base / "d" / "OSDIR" / "PLATE.DRW", build_drawing_file(drawing_layout()).file);
  write_file(base / "d" / "OSDIR" / "A_PLATE_NAME_OF_THIRTY_BYTES.DRW", build_drawing_file(drawing_layout()).file);
  qzidm::script_window({1, {"PLATE.DRW", "A_PLATE_NAME_OF_THIRTY_BYTES.DRW"}, {}, {}, {}, {}});
  int count = 2;
  EXPECT_EQ(select(4, 1, kWinDir, "D:\\OSDIR", &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(name(0), "PLATE");
  EXPECT_EQ(name(1), "A_PLATE_NAME_OF_THIR") << "cut to the 21 bytes of a name";
  EXPECT_EQ(name(2), "UNTOUCHED");
  EXPECT_EQ(calls_of("MQZD_mqzd_qzdsel"), 1);
  std::array<std::int32_t, 14> o{};
  ASSERT_EQ(C_flut_optrtrv_os(4, o.data()), 0);
  EXPECT_EQ((std::array<int, 3>{o[1], o[4], o[5]}), (std::array<int, 3>{1, 0, 0}));
}

// Kind 16 asks first whether the place holds a drawing at all, and marks
// the retained wildcard as a member selection.
TEST_F(MemberSelection, Kind16AsksForMemberDrawingsFirst) {
  int count = 1;
  EXPECT_EQ(select(16, 0, kWin, "BOB", &count), 3) << "no drawing on that place";
  EXPECT_EQ(calls_of("IDM_idm_model_listm"), 1);
  EXPECT_EQ(qzidm::windows_left(), 0u);

  qzidm::script_window({1, {"PART2"}, {}, {}, {}, {}});
  EXPECT_EQ(select(16, 0, kWin, "ALICE", &count), 0);
  EXPECT_EQ(name(0).substr(0, 5), "PART2");
  EXPECT_EQ(wild_word(16, kWildFlags) & 0x40, 0x40);
  EXPECT_EQ(wild_word(16, kWildWord5), 1);

  // a directory volume without drawing files
  EXPECT_EQ(select(16, 0, kWinDir, "D:\\OSDIR", &count), 3);
  EXPECT_EQ(calls_of("IDM_idm_cmodel_listm"), 1);

  // a count query that fails
  qzidm::fail_nth(qzidm::Family::lists, 2, 0);
  EXPECT_EQ(select(16, 0, kWin, "ALICE", &count), 3);
}

// A counterpart volume is not asked before its window opens.
TEST_F(MemberSelection, Kind16OnACounterpartVolumeOpensTheWindowAtOnce) {
  qzidm::script_window({2, {}, {}, {}, {}, {}});
  int count = 1;
  EXPECT_EQ(select(16, 0, kJv, "KATO", &count), 1);
  EXPECT_EQ(calls_of("IDM_idm_model_listm"), 0);
  EXPECT_EQ(calls_of("MQZD_mqzd_mdlsel"), 1);
}

// Failures of the list memory answer 200; the memory is freed (checked
// after every test).
TEST_F(MemberSelection, ListMemoryFailuresAnswer200) {
  int count = 1;
  qzidm::fail_nth(qzidm::Family::lists, 1, 0);  // the allocation
  EXPECT_EQ(select(4, 0, kWin, "ALICE", &count), 200);
  EXPECT_EQ(calls_of("MQZD_mqzd_mdlsel"), 0);

  qzidm::script_window({1, {"PART1"}, {}, {}, {}, {}});
  qzidm::fail_nth(qzidm::Family::lists, 3, 0);  // the walk of the chosen list
  EXPECT_EQ(select(4, 0, kWin, "ALICE", &count), 200);
  EXPECT_EQ(calls_of("MQZD_mqzd_mdlsel"), 1);

  EXPECT_EQ(C_ovut1_mqzdgmdl(4, 0, nullptr, group, place, nullptr, &count), 200);
}

}  // namespace
