// Drawing filing refused before anything is written: a model of the
// current type under option 0x4000 on a counterpart volume (592) or on a
// native volume of access mode 1 (51), ahead of the model attribute check
// and the connection, while older types, other access modes and filings
// without the option go on; and the model copy around the write refused by
// a full model table (200). Each refusal is reported through the callback
// with the models of entry current and active again and no drawing stored.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QZDRM1/life_fixture.h"

namespace qz::test {
namespace {

class LifeFileRefusals : public LifeFixture {
 protected:
  void SetUp() override {
    LifeFixture::SetUp();
    fs::create_directories(user_dir());
    ASSERT_EQ(C_dwg_mkdir("USRV", "vol1", "MECH", "ALICE"), 0);
    other = C_mltmi_miopen(64, 64);
    ASSERT_NE(other, 0);
    ASSERT_EQ(C_dwio_mistart(0, 0, "", "", "", "", name20("X").c_str(), &model), 0);
    C_mltmi_micrnt(other);
    C_mltmi_miactv(other);
  }
  // The life-cycle table with a native volume of access mode 1, one of
  // access mode 3 and a counterpart volume on an unreachable host.
  std::vector<qzidm::Volume> volumes() override {
    std::vector<qzidm::Volume> v = LifeFixture::volumes();
    v.push_back({kUnix, 1, 0, 1, 0, "U", "USRV", "vol1", "", "", "", ""});
    v.push_back({kWin4, 4, 0, 3, 0, "W", "WSRV", "D:", "", "", "", ""});
    v.push_back({kJvDown, 8, 0, 0, 1, "JD", "JDOWN", "", "JLOGIN", "JPASS", "DSGN", "KATO"});
    return v;
  }
  void TearDown() override {
    qz::cvt::clear_model_type();
    C_mltmi_miclos(model);
    C_mltmi_miclos(other);
    LifeFixture::TearDown();
  }
  int file(int volume, const char* group, const char* user, const char* drawing, int options) {
    callback_log() = {};
    char name[21] = {};
    std::strcpy(name, drawing);
    return C_drm_flfile(model, volume, group, user, name, options, file_callback);
  }
  // One report of `code` and no question; the models of entry are back.
  void expect_reported_alone(int code) {
    ASSERT_EQ(callback_log().calls.size(), 1u);
    EXPECT_EQ(callback_log().calls[0].mode, 1);
    EXPECT_EQ(callback_log().calls[0].code, code);
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(MD.active(), other);
  }
  int32_t model = 0;
  int other = 0;
};

TEST_F(LifeFileRefusals, CurrentTypeModelOnACounterpartOrAccessModeOneVolume) {
  struct Case {
    const char* what;
    int volume;
    const char* group;
    const char* user;
    int type;
    int attribute2;  // model attribute 2 (refused on counterpart volumes with 593)
    int result;
    fs::path file;  // where the drawing would be stored
  };
  const Case cases[] = {
      {"counterpart", kJv, "DSGN", "KATO", 3, 0, 592, base / "j" / "DSGN" / "KATO" / "R1"},
      {"counterpart, attribute 2 set", kJv, "DSGN", "KATO", 3, 1, 592, base / "j" / "DSGN" / "KATO" / "R1"},
      {"counterpart on an unreachable host", kJvDown, "DSGN", "KATO", 3, 0, 592, base / "jd" / "DSGN" / "KATO" / "R1"},
      {"native, access mode 1", kUnix, "MECH", "ALICE", 3, 0, 51,
       base / "u" / "vol1" / "QZHOME" / "MECH" / "ALICE" / "R1.QZD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qz::cvt::set_model_type(c.type);
    C_mltmi_miattr(model, 2, c.attribute2);
    qznet::clear_calls();
    EXPECT_EQ(file(c.volume, c.group, c.user, "R1", 0x4000), c.result);
    expect_reported_alone(c.result);
    EXPECT_FALSE(fs::exists(c.file));
    EXPECT_TRUE(qznet::calls().empty()) << "refused before any storage call";
  }
  C_mltmi_miattr(model, 2, 0);
}

TEST_F(LifeFileRefusals, OtherTypesVolumesAndOptionsAreNotRefused) {
  const fs::path unix_user = base / "u" / "vol1" / "QZHOME" / "MECH" / "ALICE";
  struct Case {
    const char* what;
    int volume;
    const char* group;
    const char* user;
    const char* name;
    int type;
    int options;
    int attribute2;
    int refusal;    // the code that must not come
    int result;     // -1: whatever follows (the conversion front end is not started)
    fs::path file;  // the drawing stored (empty: none looked at)
  };
  const Case cases[] = {
      {"older type, access mode 1", kUnix, "MECH", "ALICE", "R2", 2, 0x4000, 0, 51, 0, unix_user / "R2.QZD"},
      {"without the option, access mode 1", kUnix, "MECH", "ALICE", "R3", 3, 0, 0, 51, 0, unix_user / "R3.QZD"},
      {"access mode 2", kWin, "MECH", "ALICE", "R4", 3, 0x4000, 0, 51, 0, drawing_path("R4")},
      {"access mode 3", kWin4, "MECH", "ALICE", "R5", 3, 0x4000, 0, 51, 0, drawing_path("R5")},
      {"without the option, counterpart, attribute 2", kJv, "DSGN", "KATO", "R6", 3, 0, 1, 592, 593, {}},
      {"older type, counterpart", kJv, "DSGN", "KATO", "R7", 2, 0x4000, 0, 592, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qz::cvt::set_model_type(c.type);
    C_mltmi_miattr(model, 2, c.attribute2);
    const int r = file(c.volume, c.group, c.user, c.name, c.options);
    if (c.result >= 0) {
      EXPECT_EQ(r, c.result);
    }
    EXPECT_NE(r, c.refusal);
    for (const Callback& k : callback_log().calls) EXPECT_NE(k.code, c.refusal);
    if (!c.file.empty()) {
      EXPECT_TRUE(fs::is_regular_file(c.file));
    }
  }
  C_mltmi_miattr(model, 2, 0);
}

TEST_F(LifeFileRefusals, ModelCopyRefusedByAFullTableIs200) {
  std::vector<int> fillers;
  for (int k = C_mltmi_miopen(1, 1); k != 0; k = C_mltmi_miopen(1, 1)) fillers.push_back(k);
  ASSERT_FALSE(fillers.empty());
  EXPECT_EQ(file(kWin, "MECH", "ALICE", "COPY", 0), 200);
  expect_reported_alone(200);
  EXPECT_FALSE(fs::exists(drawing_path("COPY")));
  EXPECT_EQ(C_mltmi_mifind(9000), 0) << "no copy kept";
  for (const int k : fillers) C_mltmi_miclos(k);
  // With room for the copy the same filing stores the drawing.
  EXPECT_EQ(file(kWin, "MECH", "ALICE", "COPY", 0), 0);
  EXPECT_TRUE(fs::is_regular_file(drawing_path("COPY")));
  EXPECT_EQ(C_mltmi_mifind(9000), 0);
}

}  // namespace
}  // namespace qz::test
