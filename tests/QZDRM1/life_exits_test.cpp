// The user exits of drawing start, call and filing end to end, with the
// exit program (it logs its arguments and ends with the code its settings
// give): a check exit's veto, a check exit that cannot be started (a veto
// too), an after exit that cannot be started (the result stays, a warning
// is queued), after exits that have ended or could not start never filling
// the system layer's table of children, the drawing name of every exit blank-filled to 20
// characters, and the information file of a member filed under a short
// name in the information output mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QZDRM1/life_fixture.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "sys.h"

namespace qz::test {
namespace {

class LifeExits : public LifeFixture {
 protected:
  void TearDown() override {
    SYS_proc_wait();
    LifeFixture::TearDown();
  }
  // Installs the exit program as D:\<name>, logging to exit.log and ending
  // with `code`.
  std::string program(const std::string& name, int code) {
    const fs::path exe = base / "d" / name;
    fs::copy_file(QZ_UEXIT_PROG, exe, fs::copy_options::overwrite_existing);
    std::ofstream(exe.string() + ".cfg") << (base / "exit.log").string() << "\n0\n" << code << "\n";
    return "D:\\" + name;
  }
  // Writes the definition file, names it and reads it.
  void define(const std::string& text) {
    const fs::path p = base / "d" / "UEXIT.DEF";
    std::ofstream(p, std::ios::binary) << text;
    qz::qzfile::set_user_exit_path("D:\\UEXIT.DEF");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
  }
  // The logged runs, each split into its arguments, once every program has
  // ended.
  std::vector<std::vector<std::string>> logged_runs() const {
    SYS_proc_wait();
    std::vector<std::vector<std::string>> out;
    std::ifstream in(base / "exit.log");
    for (std::string l; std::getline(in, l);) {
      std::vector<std::string> args;
      std::size_t at = 0;
      for (std::size_t tab; (tab = l.find('\t', at)) != std::string::npos; at = tab + 1)
        args.push_back(l.substr(at, tab - at));
      args.push_back(l.substr(at));
      out.push_back(args);
    }
    return out;
  }
  // The programs that ran, by their command (first argument).
  int runs(const std::string& command) const {
    int n = 0;
    for (const auto& r : logged_runs()) n += r.front() == command ? 1 : 0;
    return n;
  }
  // Waits (at most 10 s) until `n` runs are logged, without collecting any
  // program: a program logs its line and ends right after.
  bool logged(std::size_t n) const {
    for (int i = 0; i < 2000; ++i) {
      std::ifstream in(base / "exit.log");
      std::size_t lines = 0;
      for (std::string l; std::getline(in, l);) ++lines;
      if (lines >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

// A started drawing "X" of ALICE's place (no exits), 0 when it cannot
// start.
int started_drawing() {
  int32_t m = 0;
  return C_drm_flstart(kWin, "MECH", "ALICE", "X", 0x800, &m) == 0 ? m : 0;
}

TEST_F(LifeExits, CheckExitVetoIs81AndNoModel) {
  const std::string check = program("check", 3), after = program("after", 0);
  define("START_CHECK_SHELL=" + check + "\nSTART_AFTER_SHELL=" + after + "\nCALL_CHECK_SHELL=" + check +
         "\nCALL_AFTER_SHELL=" + after + "\n");
  int32_t m = 0;
  EXPECT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", 0x80000, &m), 81);
  EXPECT_EQ(MD.open_models(), 0);
  EXPECT_EQ(runs(check), 1);
  EXPECT_EQ(runs(after), 0);
  store("PART1", drawing_layout());
  EXPECT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x80000, call_callback, &m), 81);
  EXPECT_EQ(MD.open_models(), 0);
  EXPECT_EQ(callback_log().reports(), 0) << "a veto is returned only";
  EXPECT_EQ(runs(check), 2);
}

// One life-cycle step with its exits (option 0x80000): the start of
// "NEWONE", the call of the stored "PART1", or the filing of a started
// drawing as "NEWONE". Its result; every model it opened is closed.
struct ExitStep {
  const char* what;
  const char* check_key;  // definition of its check exit
  const char* after_key;  // definition of its after exit
  std::function<int()> run;
};

std::vector<ExitStep> exit_steps() {
  return {
      {"start", "START_CHECK_SHELL", "START_AFTER_SHELL",
       [] {
         int32_t m = 0;
         const int r = C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", 0x80000, &m);
         if (r == 0) C_drm_flclose(m);
         return r;
       }},
      {"call", "CALL_CHECK_SHELL", "CALL_AFTER_SHELL",
       [] {
         int32_t m = 0;
         const int r = C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x80000, call_callback, &m);
         if (r == 0) C_drm_flclose(m);
         return r;
       }},
      {"filing", "FILE_CHECK_SHELL", "FILE_AFTER_SHELL",
       [] {
         const int m = started_drawing();
         if (m == 0) return -1;
         char name[21] = "NEWONE";
         const int r = C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0x80000, file_callback);
         C_drm_flclose(m);
         return r;
       }},
  };
}

// A check exit whose program cannot be started stops the step as a veto
// would: 81, nothing reported, no model left and nothing stored.
TEST_F(LifeExits, CheckExitThatCannotStartVetoes) {
  store("PART1", drawing_layout());
  for (const ExitStep& s : exit_steps()) {
    SCOPED_TRACE(s.what);
    reset_user_exits();
    callback_log() = {};
    define(std::string(s.check_key) + "=D:\\missing\n");
    EXPECT_EQ(s.run(), 81);
    EXPECT_EQ(callback_log().reports(), 0) << "a veto is returned only";
    EXPECT_EQ(MD.open_models(), 0);
    EXPECT_FALSE(fs::exists(drawing_path("NEWONE")));
  }
}

// An after exit whose program cannot be started comes when the drawing has
// been started, called or filed: the step keeps its result, and the failure
// is queued as warning 82.
TEST_F(LifeExits, AfterExitThatCannotStartKeepsTheResult) {
  store("PART1", drawing_layout());
  for (const ExitStep& s : exit_steps()) {
    SCOPED_TRACE(s.what);
    reset_user_exits();
    qz::outside::reset();
    fs::remove(drawing_path("NEWONE"));
    define(std::string(s.after_key) + "=D:\\missing\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(qz::outside::warnings(), std::vector<int>{82});
    EXPECT_EQ(MD.open_models(), 0);
  }
}

// After exits whose program is missing hold no place in the system layer's
// table of 30 children: after thirty or forty of them (each only queues
// warning 82) a start check still runs and passes or vetoes, and a filing
// with a passing file check stores the drawing.
TEST_F(LifeExits, AfterExitsThatCannotStartNeverLockTheChecksOut) {
  store("PART1", drawing_layout());
  const std::vector<ExitStep> steps = exit_steps();
  struct Case {
    int after_exits;  // call-after exits that cannot start
    std::size_t step; // index in exit_steps(): 0 start, 2 filing
    int check_code;   // exit code of the step's check program
    int want;         // result of the step
  };
  const Case cases[] = {{30, 0, 0, 0}, {30, 0, 1, 81}, {30, 2, 0, 0},
                        {40, 0, 0, 0}, {40, 0, 1, 81}, {40, 2, 0, 0}};
  for (const Case& c : cases) {
    const ExitStep& s = steps[c.step];
    SCOPED_TRACE(std::to_string(c.after_exits) + " after exits, " + s.what + " check " +
                 std::to_string(c.check_code));
    SYS_proc_wait();  // each case starts from an empty table
    reset_user_exits();
    qz::outside::reset();
    fs::remove(drawing_path("NEWONE"));
    fs::remove(base / "exit.log");
    const std::string check = program("check", c.check_code);
    define("CALL_AFTER_SHELL=D:\\missing\n" + std::string(s.check_key) + "=" + check + "\n");
    for (int i = 1; i <= c.after_exits; ++i) {
      int32_t m = 0;
      ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x80000, call_callback, &m), 0) << i;
      C_drm_flclose(m);
    }
    EXPECT_EQ(qz::outside::warnings(), std::vector<int>(static_cast<std::size_t>(c.after_exits), 82));
    EXPECT_EQ(s.run(), c.want);
    EXPECT_EQ(runs(check), 1) << "the check program ran";
    EXPECT_EQ(fs::exists(drawing_path("NEWONE")), c.step == 2) << "only the filing stores";
    EXPECT_EQ(MD.open_models(), 0);
  }
}

// Programs of after exits that have ended leave the system layer's table of
// 30 children: forty calls with a call-after exit, then a start whose check
// program answers 3, which is run and vetoes.
TEST_F(LifeExits, EndedAfterExitsLeaveRoomForTheCheck) {
  const std::string veto = program("veto", 3), after = program("after", 0);
  define("START_CHECK_SHELL=" + veto + "\nCALL_AFTER_SHELL=" + after + "\n");
  store("PART1", drawing_layout());
  for (std::size_t i = 1; i <= 40; ++i) {
    int32_t m = 0;
    ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PART1", 0x80000, call_callback, &m), 0) << i;
    C_drm_flclose(m);
    ASSERT_TRUE(logged(i)) << "the after exit of call " << i << " ran";
  }
  int32_t m = 0;
  EXPECT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "NEWONE", 0x80000, &m), 81);
  EXPECT_EQ(MD.open_models(), 0);
  EXPECT_TRUE(qz::outside::warnings().empty()) << "every after exit was started";
  EXPECT_EQ(runs(after), 40);
  EXPECT_EQ(runs(veto), 1);
}

// Every exit of a start, a filing and a call of "PLAN" gets the drawing
// name as the exit record holds it: 20 characters, blank-filled.
TEST_F(LifeExits, EveryExitGetsTheNameBlankFilledTo20) {
  const std::pair<const char*, const char*> exits[] = {
      {"START_CHECK_SHELL", "K2"}, {"START_AFTER_SHELL", "K3"}, {"CALL_CHECK_SHELL", "K5"},
      {"CALL_AFTER_SHELL", "K6"},  {"FILE_CHECK_SHELL", "K7"},  {"FILE_AFTER_SHELL", "K8"}};
  std::string def;
  for (const auto& [key, prog] : exits) def += std::string(key) + "=" + program(prog, 0) + "\n";
  define(def);
  fs::create_directories(user_dir());
  int32_t m = 0;
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "PLAN", 0x80000, &m), 0);
  char name[21] = "PLAN";
  ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0x80000, file_callback), 0);
  C_drm_flclose(m);
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "PLAN", 0x80000, call_callback, &m), 0);
  C_drm_flclose(m);
  std::vector<std::string> ran;
  for (const auto& run : logged_runs()) {
    ran.push_back(run.front());
    ASSERT_GE(run.size(), 6u) << run.front();
    EXPECT_EQ(run[5], name20("PLAN")) << run.front();
  }
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<std::string>{"D:\\K2", "D:\\K3", "D:\\K5", "D:\\K6", "D:\\K7", "D:\\K8"}));
}

// In the information output mode a drawing filed after the overlay drawing
// adds its member section: filed as "M3", it is member 3 of the list (the
// exit's 20-character name matches the list's), with its status, and the
// member after it that is not loaded follows.
TEST_F(LifeExits, OutputModeFindsAMemberFiledUnderAShortName) {
  fs::create_directories(base / "d" / "OUT");
  std::ofstream(base / "d" / "ITEMS", std::ios::binary) << "MEM_NO\nMEM_STATUS\n";
  define("FILE_AFTER_SHELL=" + program("after", 0) + "\nDATA=D:\\ITEMS\nOUTPUT=D:\\OUT\\INFO\nMODE=APPEND\n");
  fs::create_directories(user_dir());
  // The overlay drawing holds the member list.
  C_ovut2_ovinitia();
  const int overlay = started_drawing();
  ASSERT_NE(overlay, 0);
  FKOVY2.word(qz::ovy2::kOverlayModel) = overlay;
  std::vector<OvMemberEntry> list(4);
  for (int n = 1; n <= 4; ++n) {
    OvMemberEntry& e = list[static_cast<std::size_t>(n - 1)];
    e = {};
    e.status = n == 3 ? 1 : 0;
    e.priority = static_cast<int16_t>(n);
    e.show = 1;
    e.plot = 1;
    const std::string member = name20("M" + std::to_string(n));
    std::memcpy(e.name, member.data(), 20);
  }
  ASSERT_EQ(C_ovut2_ovlyput(4, list.data()), 0);
  const int states[] = {qz::ovl::kLoaded, qz::ovl::kLoaded, qz::ovl::kLoaded, qz::ovl::kNotLoaded};
  for (int n = 1; n <= 4; ++n) FKOVY2.word(qz::ovy2::load_state(n)) = states[n - 1];
  ASSERT_EQ(C_uexit_memoutmd(1), 0);

  const int m = started_drawing();
  ASSERT_NE(m, 0);
  char name[21] = "M3";
  ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0x80000, file_callback), 0);
  C_drm_flclose(m);
  SYS_proc_wait();
  std::vector<std::string> lines;
  std::ifstream in(base / "d" / "OUT" / "INFO");
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"MEM INFORMATION", "MEM_NO=3", "MEM_STATUS=ACTIVE", "MEM INFORMATION",
                                             "MEM_NO=4", "MEM_STATUS=NOT-ALLOC"}));
  C_uexit_memoutmd(4);
  for (int n = 1; n <= 4; ++n) FKOVY2.word(qz::ovy2::load_state(n)) = qz::ovl::kNotLoaded;
  C_ovut2_ovinitia();
  C_drm_flclose(overlay);
}

}  // namespace
}  // namespace qz::test
