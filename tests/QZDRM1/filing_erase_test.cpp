// The host's erase-and-pack step before filing, which erases every kind
// of data an older reader cannot take without asking the model first, and
// the failure result of the host's pack of a kept model copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QZDRM1/dwio_fixture.h"
#include "qz_outside.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

class HostEraseStep : public DwioFixture {
 protected:
  void SetUp() override {
    DwioFixture::SetUp();
    qz::outside::reset();
    qz::display::reset();
  }
  void TearDown() override {
    qz::cvt::clear_model_type();
    QZPF3.word(68) = 0;
    DwioFixture::TearDown();
  }
  // A model of the given type, current and active, with a model header, a
  // view, a line and a pv item.
  int open_model(int type) {
    const int m = C_mltmi_miopen(64, 128);
    C_mltmi_micrnt(m);
    C_mltmi_miactv(m);
    qz::host::ElementBuilder b(m);
    b.model_header();
    b.view();
    line = b.line(0, 0, 5, 0);
    C_mltmi_pviadd(m, 8, 8, 8);
    qz::cvt::set_model_type(type);
    return m;
  }
  static bool ran(const std::string& name) {
    const std::vector<std::string> log = qz::display::log();
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
  }
  ElementPointer line{};
};

// Every kind is erased with its warning whatever the model holds (the flag
// queries are not asked and the flag words are left as they are); the
// older-format steps and warning 110 only for an older type; the pack
// result comes back and into the status.
TEST_F(HostEraseStep, ErasesEveryKindWithoutAskingTheModel) {
  struct Case {
    int type, pf3_68;
    std::vector<int> warnings;
  } cases[] = {
      {3, 1, {456, 457, 487, 488}},
      {3, 0, {456, 457}},
      {2, 1, {456, 457, 487, 488, 110}},
      {1, 0, {456, 457, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", QZPF3 word 68 " + std::to_string(c.pf3_68));
    qz::outside::reset();
    qz::display::reset();
    const int m = open_model(c.type);
    for (const char* q : {"C_meqry_pdchk", "C_mgqry_chkstc", "C_meqry_chkbkout", "C_parts_ckexstrp"})
      qz::outside::set_answer(q, 0);  // the model says it holds nothing of these kinds
    for (std::size_t w : {6014u, 6015u, 7522u, 7523u}) V2V3MD.word(w) = 77;
    QZPF3.word(68) = c.pf3_68;
    std::int32_t status = -1;
    EXPECT_EQ(C_cmpat_drmfldlx(&status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(qz::outside::warnings(), c.warnings);
    for (const char* q : {"C_meqry_pdchk", "C_mgqry_chkstc", "C_meqry_chkbkout", "C_parts_ckexstrp"})
      EXPECT_FALSE(ran(q)) << q << " is not asked";
    for (std::size_t w : {6014u, 6015u, 7522u, 7523u}) EXPECT_EQ(V2V3MD.word(w), 77) << "flag word " << w;
    EXPECT_TRUE(ran("C_parts_destryrp"));
    EXPECT_TRUE(ran("C_cvt_ersstc"));
    EXPECT_EQ(ran("C_init1_gtsymcnt"), c.type != 3) << "the symbol erase of an older type";
    EXPECT_EQ(MDLCTL.word(0), 0);
    int live = 0;
    C_mgqry_ptrchk(&line, &live);
    EXPECT_EQ(live, 0) << "plain elements stay";
    C_mltmi_miclos(m);
  }
}

// The pack's failure comes back as the result and in the status.
TEST_F(HostEraseStep, PackFailureIsTheResult) {
  const int m = open_model(3);
  struct Case {
    int mdlchk, result;
  } cases[] = {{0, 0}, {20, 0}, {5, 90}};
  for (const Case& c : cases) {
    qz::outside::set_answer("C_mgqry_mdlchk", c.mdlchk);
    std::int32_t status = -1;
    EXPECT_EQ(C_cmpat_drmfldlx(&status), c.result) << c.mdlchk;
    EXPECT_EQ(status, c.result) << c.mdlchk;
    EXPECT_EQ(MDLCTL.word(0), 0);
  }
  C_mltmi_miclos(m);
}

// A group in view mode 0 is ended before the pack.
TEST_F(HostEraseStep, GroupViewModeIsEnded) {
  const int m = open_model(3);
  C_group_chggpmdl();
  C_group_intcurgp();
  for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
  GPCOM2.word(17) = 1;
  C_group_addtmp(&line);
  ASSERT_EQ(GPCOM2.word(12), 1);
  C_group_setgrpmd(0, 1);
  std::int32_t status = -1;
  C_cmpat_drmfldlx(&status);
  EXPECT_EQ(C_group_chkgpvu(), 0);
  EXPECT_EQ(GPCOM2.word(12), 0) << "group 1 aborted";
  GPCOM2.word(17) = 0;
  C_mltmi_miclos(m);
}

// The host's pack of the kept copy: a failing pack gives result 40, and the
// copy is still made active and shown and the model hidden.
TEST_F(HostEraseStep, HostPackFailureGivesForty) {
  const int m = open_model(3);
  C_mltmi_miattr(m, 1, 4711);
  C_mltmi_miattr(m, 3, 1);
  std::int32_t model_key = -1, result = -1;
  C_cmpat_drmmdlut_x(1, 8000, &model_key, &result);
  ASSERT_EQ(result, 0);
  const int copy = C_mltmi_mifind(8000);
  ASSERT_NE(copy, 0);
  qz::outside::set_answer("C_mgqry_mdlchk", 5);
  C_cmpat_drmmdlut_x(3, 8000, &model_key, &result);
  EXPECT_EQ(result, 40);
  EXPECT_EQ(MD.active(), copy);
  EXPECT_EQ(C_mltmi_miqatr(copy, 3), 1);
  EXPECT_EQ(C_mltmi_miqatr(m, 3), 0);
  qz::outside::set_answer("C_mgqry_mdlchk", 0);
  C_cmpat_drmmdlut_x(2, 8000, &model_key, &result);
  EXPECT_EQ(MD.active(), m);
  EXPECT_EQ(C_mltmi_miqatr(m, 3), 1);
  C_mltmi_miclos(m);
}

}  // namespace
}  // namespace qz::test
