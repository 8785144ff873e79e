// Safe forms of the life cycle: a model whose stored stamp cannot be read
// makes filing ask the time-stamp question; passwords (the drawing's and the counterpart
// login's) reach no log or record of ours; the exits of a counterpart call.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>

#include "QZDRM1/life_fixture.h"
#include "sys.h"
#include "sysrt_files.h"

namespace qz::test {
namespace {

class LifeSafety : public LifeFixture {};

// A model whose stored drawing's stamp cannot be read, at its call or at
// the end of its filing as a new drawing, is not taken for one that was
// never stored: filing it over the stored drawing, which someone else has
// filed since, asks the time-stamp question (0x1), and the overwrite keeps
// the model's creation stamp.
TEST_F(LifeSafety, UnreadableStoredStampMakesFilingAsk) {
  store("PART1", drawing_layout());
  const auto call = [](int32_t* m) { return C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0, call_callback, m); };
  struct Case {
    const char* when;
    const char* name;  // the drawing the model is filed over at the end
    std::function<int(int32_t*)> open;  // gives the model; its last C_dwg_time is the stamp read
  };
  const Case cases[] = {
      {"call", "PART1", call},
      {"filing as a new drawing", "PART2",
       [&](int32_t* m) {
         if (call(m) != 0) return -1;
         char name[21] = "PART2";
         return C_drm_flfile(*m, kWin, "MECH", "ALICE", name, 0, file_callback);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    fs::remove(drawing_path("PART2"));
    qz_sysrt_set_date(2024, 3, 15, 14, 30, 25);
    // The same steps once, to find the place of their last stamp read.
    int32_t m = 0;
    int r = -1;
    const int place = queries_place("C_dwg_time", [&] { r = c.open(&m); }, true);
    ASSERT_EQ(r, 0);
    ASSERT_GT(place, 0);
    C_drm_flclose(m);
    fs::remove(drawing_path("PART2"));
    qznet::fail_nth(qznet::Family::queries, place, 65);
    ASSERT_EQ(c.open(&m), 0);
    std::array<int32_t, 6> stamp{};
    C_mltmi_miqtim(m, stamp.data());
    EXPECT_NE(stamp, (std::array<int32_t, 6>{})) << "not the stamp of a drawing never stored";
    char uid[8], time[4], date[8], attributes[3];
    C_mltmi_drmlog(0, m, 0, uid, time, date, attributes);
    const std::string created = std::string(uid, 8) + std::string(time, 4) + std::string(date, 8);

    // Someone else files the drawing; then this model is filed over it.
    store(c.name, drawing_layout(2.5));
    qz_sysrt_set_date(2024, 5, 2, 9, 10, 0);
    callback_log() = {};
    callback_log().answers = {2};
    char name[21] = {};
    std::strncpy(name, c.name, 20);
    EXPECT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0, file_callback), 0);
    ASSERT_FALSE(callback_log().calls.empty());
    EXPECT_EQ(callback_log().calls[0].mode, 0);
    EXPECT_EQ(callback_log().calls[0].code & 0x1, 0x1) << "the time-stamp question";
    C_mltmi_drmlog(0, m, 0, uid, time, date, attributes);
    EXPECT_EQ(std::string(uid, 8) + std::string(time, 4) + std::string(date, 8), created)
        << "the creation stamp is kept";
    C_drm_flclose(m);
  }
  qz_sysrt_use_real_date();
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
