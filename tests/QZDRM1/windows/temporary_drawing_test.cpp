// The temporary drawing "TEMP": started in the user's own drive, group and
// subgroup between a pre-call of kind 2 and a post-call, without a page,
// with the window data from before left in force; its failures; its close;
// and what its large model costs in memory.
#include <gtest/gtest.h>

#include <fstream>

#include "QZDRM1/windows/windows_fixture.h"

namespace qz::test {
namespace {

class TemporaryDrawing : public WindowsFixture {
 protected:
  void SetUp() override {
    WindowsFixture::SetUp();
    C_drm_cfsdrv(kWin);
    C_drm_cfsgrp("MECH");
    C_drm_cfssgp("ALICE");
  }
};

TEST_F(TemporaryDrawing, StartsTempWithoutAPageAndKeepsTheWindowData) {
  OVLY.member(5).status = 1;
  int32_t m = 0;
  ASSERT_EQ(C_dwgut_tempdraw_start(0, &m), 0);
  ASSERT_GT(m, 0);
  EXPECT_TRUE(qz::mlt::is_open(m));
  const DwmModelInfo pre = qz::dwm::last_precall();
  EXPECT_EQ(pre.w[71], 2) << "call kind 2";
  const char* b = reinterpret_cast<const char*>(pre.w);
  EXPECT_EQ(static_cast<unsigned char>(b[0]), kWin);
  EXPECT_EQ(std::string(b + 1, 4), "MECH");
  EXPECT_EQ(std::string(b + 5, 6), "ALICE ");
  EXPECT_EQ(std::string(b + 260, 20), "TEMP                ");
  EXPECT_EQ(manager_lines(), (std::vector<std::string>{"DWM_mwh_PreCall " + n(window_model) + " 2",
                                                       "DWM_mwh_PostCall " + n(m) + " 2 0 0",
                                                       "DWM_mwh_RestoreData " + n(window_model)}));
  EXPECT_EQ(model_in_force(), window_model) << "the previous window data stay in force";
  EXPECT_TRUE(qz::dwm::holds(m));
  EXPECT_EQ(qz::dwm::draw_name(m), "TEMP                ");
  // Life-cycle options 0x201: a large model and the overlay tables reset.
  EXPECT_EQ(MD.slot(m)->header_capacity, static_cast<std::uint32_t>(QZ_DWIO_MAX_WORDS));
  EXPECT_EQ(OVLY.member(5).status, 9);
  EXPECT_EQ(MD.current(), m);

  // The close takes it out of the manager and the model table and leaves
  // the current model alone.
  C_mltmi_micrnt(window_model);
  qz::display::reset();
  EXPECT_EQ(C_dwgut_tempdraw_close(m), 0);
  EXPECT_FALSE(qz::mlt::is_open(m));
  EXPECT_FALSE(qz::dwm::holds(m));
  EXPECT_EQ(manager_lines(), std::vector<std::string>{"DWM_mwh_DeleteModel " + n(m)});
  EXPECT_EQ(MD.current(), window_model);
}

TEST_F(TemporaryDrawing, Failures) {
  struct Case {
    const char* what;
    const char* fail;  // injected call ("" none)
    int code;
    int options;
    int volume;
    int result;
    std::vector<std::string> reports;
  };
  const std::vector<Case> cases = {
      {"pre-call refused", "DWM_mwh_PreCall", 103, 0, kWin, 400, {"C_errut_mwherrut 5 0 103"}},
      {"pre-call failed", "DWM_mwh_PreCall", 7, 0, kWin, 200, {"C_errut_mwherrut 5 0 7"}},
      {"pre-call refused, quiet", "DWM_mwh_PreCall", 103, 0x20, kWin, 400, {}},
      {"post-call failed", "DWM_mwh_PostCall", 5, 0, kWin, 200, {"C_errut_pop_errut"}},
      {"post-call failed, quiet", "DWM_mwh_PostCall", 5, 0x20 | 0x1f | 0x80, kWin, 200, {}},
      {"no place for the start", "", 0, 0, kNoHost, 60, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C_drm_cfsdrv(c.volume);
    qz::display::reset();
    if (*c.fail != '\0') qz::dwm::fail_next(c.fail, c.code);
    const int open = MD.open_models();
    int32_t m = 9;
    EXPECT_EQ(C_dwgut_tempdraw_start(c.options, &m), c.result);
    EXPECT_EQ(lines("C_errut_"), c.reports);
    EXPECT_EQ(MD.open_models(), open) << "no temporary drawing is left open";
    EXPECT_EQ(model_in_force(), window_model);
    const bool started = std::string(c.fail) != "DWM_mwh_PreCall";
    EXPECT_EQ(lines("DWM_mwh_RestoreData"),
              started ? std::vector<std::string>{"DWM_mwh_RestoreData " + n(window_model)} : std::vector<std::string>{});
    if (started) {
      EXPECT_EQ(m, 0);
    }
  }
}

// Resident memory of the process in bytes (/proc/self/statm, second field).
long long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

// The temporary drawing is a large model: the model table reserves its
// arrays (QZ_DWIO_MAX_WORDS words each) without touching them, so starting
// one costs about the words the start writes, not the reservation.
TEST_F(TemporaryDrawing, ItsLargeModelCostsOnlyTheWordsWritten) {
  int32_t m = 0;
  // A first start and close, so that what the start allocates once (caches,
  // the logs) is in place before the measurement.
  ASSERT_EQ(C_dwgut_tempdraw_start(0x20, &m), 0);
  C_dwgut_tempdraw_close(m);
  qz::display::reset();
  const long long before = resident_bytes();
  ASSERT_EQ(C_dwgut_tempdraw_start(0x20, &m), 0);
  const long long grown = resident_bytes() - before;
  const long long reserved = 2LL * QZ_DWIO_MAX_WORDS * 4;
  RecordProperty("resident_growth_bytes", std::to_string(grown));
  EXPECT_LT(grown, reserved / 16) << "the reserved arrays were touched";
  C_dwgut_tempdraw_close(m);
}

}  // namespace
}  // namespace qz::test
