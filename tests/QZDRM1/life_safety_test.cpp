// Safe forms of the life cycle: the stamp of a call whose stored stamp
// cannot be read is zero; passwords (the drawing's and the counterpart
// login's) reach no log or record of ours; the exits of a counterpart call.
#include <gtest/gtest.h>

#include <fstream>

#include "QZDRM1/life_fixture.h"
#include "sys.h"

namespace qz::test {
namespace {

class LifeSafety : public LifeFixture {};

TEST_F(LifeSafety, CallStampIsZeroWhenTheStoredStampCannotBeRead) {
  store("PART1", drawing_layout());
  int32_t m = 0;
  const int place = queries_place("C_dwg_time", [&] {
    ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &m), 0);
  });
  ASSERT_GT(place, 0);
  std::array<int32_t, 6> stamp{};
  C_mltmi_miqtim(m, stamp.data());
  EXPECT_NE(stamp[0], 0) << "a readable stamp is kept";
  C_drm_flclose(m);
  qznet::fail_nth(qznet::Family::queries, place, 65);
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &m), 0);
  C_mltmi_miqtim(m, stamp.data());
  EXPECT_EQ(stamp, (std::array<int32_t, 6>{}));
  C_drm_flclose(m);
}

// Every text a log of the stand-ins holds after a password drawing was
// called and filed and a counterpart drawing fetched and sent.
TEST_F(LifeSafety, PasswordsReachNoLog) {
  store("LOCKED", drawing_layout(0.0, '2', "SESAME"));
  int32_t m = 0;
  callback_log().answers = {0};
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "LOCKED", 0, call_callback, &m), 0);
  callback_log().answers = {2};
  char name[21] = "LOCKED";
  ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0, file_callback), 0);
  C_drm_flclose(m);
  start_front_end();
  store_counterpart("CPART", drawing_layout());
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "CPART", 0, call_callback, &m), 0);
  qz::cvt::set_model_type(2);
  char cname[21] = "CPART";
  callback_log().answers = {2};
  ASSERT_EQ(C_drm_flfile(m, kJv, "DSGN", "KATO", cname, 0, file_callback), 0);
  qz::cvt::clear_model_type();
  C_drm_flclose(m);

  std::vector<std::string> texts;
  for (const auto& c : qznet::calls())
    for (const auto& a : c.args) texts.push_back(c.name + " " + a);
  for (const auto& c : qzidm::calls())
    for (const auto& a : c.args) texts.push_back(c.name + " " + a);
  for (const auto& l : qz::display::log()) texts.push_back(l);
  for (const auto& e : qz::dftr::executions()) {
    texts.push_back(e.command);
    for (const auto& l : e.batch) texts.push_back(l);
  }
  for (const auto& f : work_files()) {
    std::ifstream in(base / "l" / "QZHOME" / f);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(texts.empty());
  for (const auto& t : texts) {
    EXPECT_EQ(t.find("SESAME"), std::string::npos) << t;
    EXPECT_EQ(t.find("JPASS"), std::string::npos) << t;
  }
}

TEST_F(LifeSafety, CounterpartCallRunsTheAfterExitOnly) {
  const fs::path exe = base / "d" / "exit";
  fs::copy_file(QZ_UEXIT_PROG, exe, fs::copy_options::overwrite_existing);
  std::ofstream(exe.string() + ".cfg") << (base / "exit.log").string() << "\n0\n0\n";
  std::ofstream(base / "d" / "UEXIT.DEF", std::ios::binary)
      << "CALL_CHECK_SHELL=D:\\exit\nCALL_AFTER_SHELL=D:\\exit\n";
  qz::qzfile::set_user_exit_path("D:\\UEXIT.DEF");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  start_front_end();
  store_counterpart("CPART", drawing_layout());
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kJv, "DSGN", "KATO", "CPART", 0x80000, call_callback, &m), 0);
  SYS_proc_wait();
  std::ifstream in(base / "exit.log");
  int runs = 0;
  for (std::string l; std::getline(in, l);) ++runs;
  EXPECT_EQ(runs, 1) << "kind 6 runs on every volume, kind 5 not on counterpart volumes";
  C_drm_flclose(m);
}

}  // namespace
}  // namespace qz::test
