// Running user exits with a real program (uexit_prog logs its arguments and
// ends with the code its settings file gives): the argument lists of both
// volume kinds, the information file's path last for the file-after exit,
// names that would mean something to a shell arriving unchanged, check exits
// judged by their own program's code while an after exit ends later, ended
// after exits collected before the next start (the host's own child left
// alone, also when it has the process id of an after exit the host
// collected), kept after exits dropped once the host collected them, exits
// that cannot start taking no slot, and the refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "QZDRM1/uexit_fixture.h"
#include "sys.h"
#include "winkrnl.h"

namespace qz::test {
namespace {

class UexitExecute : public UexitFixture {
 protected:
  void SetUp() override {
    UexitFixture::SetUp();
    fs::create_directories(base / "p");
    qzk::DriveConfig p;
    p.letter = 'P';
    p.root = (base / "p").string();
    qzk::map_drive(p);
    login("ALICE", "SECRET");
    C_drm_cfsext_os(".DRW");
  }
  void TearDown() override {
    release();        // lets a held program of a failed test end
    SYS_proc_wait();  // collects what a failed test left running
    UexitFixture::TearDown();
  }
  // Installs the exit program as P:\<name>, logging to `log`, waiting
  // wait_ms and ending with `code`.
  std::string program(const std::string& name, int code, int wait_ms = 0, const fs::path& until = {}) {
    const fs::path exe = base / "p" / name;
    fs::copy_file(QZ_UEXIT_PROG, exe, fs::copy_options::overwrite_existing);
    std::ofstream(exe.string() + ".cfg") << log().string() << "\n" << wait_ms << "\n" << code << "\n"
                                         << until.string() << "\n";
    return "P:\\" + name;
  }
  // A program that runs, up to a minute, until release() is called: a host
  // child that must outlive what a test does meanwhile on a slow machine.
  std::string held(const std::string& name, int code) {
    fs::remove(base / "release");
    return program(name, code, 60000, base / "release");
  }
  void release() const { std::ofstream(base / "release") << "go\n"; }
  fs::path log() const { return base / "exit.log"; }
  // The logged runs, each split into its arguments.
  std::vector<std::vector<std::string>> runs() const {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(log());
    for (std::string l; std::getline(in, l);) {
      std::vector<std::string> args;
      std::size_t at = 0;
      for (std::size_t tab; (tab = l.find('\t', at)) != std::string::npos; at = tab + 1) args.push_back(l.substr(at, tab - at));
      args.push_back(l.substr(at));
      out.push_back(args);
    }
    return out;
  }
  static std::vector<std::string> args(std::initializer_list<std::string> a) { return a; }
  // Waits until the log holds n runs; whether it does.
  bool logged(std::size_t n) const {
    for (int i = 0; i < 2000 && runs().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return runs().size() >= n;
  }
  // Starts a child of the host's own; its handle (and *serial the start's).
  static int host_start(const std::string& command, unsigned* serial = nullptr) {
    const char* argv[] = {command.c_str(), nullptr};
    return SYS_proc_start(command.c_str(), argv, serial);
  }
  // Waits until the child with this handle has ended, asking without
  // collecting it; whether it has.
  static bool ended(int handle) {
    uint32_t status = QZK_STILL_ACTIVE;
    for (int i = 0; i < 2000 && GetExitCodeProcess(handle, &status) && status == QZK_STILL_ACTIVE; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status != QZK_STILL_ACTIVE;
  }
  const UserExitDrawing plan = drawing(1, kWin, "GRP", "USER01", "PLAN");
};

TEST_F(UexitExecute, FileAfterArgumentsOfBothVolumeKinds) {
  const std::string cmd = program("after", 0);
  definitions("FILE_AFTER_SHELL=" + cmd + "\nDATA=D:\\ITEMS\nOUTPUT=D:\\OUT\\INFO\nMODE=append\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  write_text("ITEMS", "DWG_ID\n");
  fs::create_directories(base / "d" / "OUT");
  int code = 77;
  ASSERT_EQ(C_uexit_execute(8, drawing(1, kWin, "GRP", "USER01", "PLAN"), &code), 0);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(C_uexit_execute(8, drawing(1, kWinDir, "", "D:\\OSDIR", "SHEET 7"), &code), 0);
  EXPECT_EQ(SYS_proc_wait(), 0);
  const auto r = runs();
  ASSERT_EQ(r.size(), 2u);
  std::vector<std::vector<std::string>> want = {
      {cmd, "ALICE   ", "D", "GRP", "USER01", name20("PLAN"), "D:\\OUT\\INFO"},
      {cmd, "ALICE   ", "WSRV", "D:\\OSDIR\\SHEET.DRW", "D:\\OUT\\INFO"}};
  // the two programs may end in either order
  if (r[0].size() != want[0].size()) std::swap(want[0], want[1]);
  EXPECT_EQ(r[0], want[0]);
  EXPECT_EQ(r[1], want[1]);
  EXPECT_EQ(lines_of("OUT/INFO").size(), 6u) << "two headers, two drawing sections";
}

TEST_F(UexitExecute, FileAfterWithoutInformationFileGetsOneArgumentFewer) {
  const std::string cmd = program("after", 0);
  const std::pair<std::string, const char*> setups[] = {
      {"DATA=D:\\ITEMS\n", "no OUTPUT="},
      {"OUTPUT=D:\\OUT\\INFO\n", "no DATA="},
      {"DATA=D:\\ITEMS\nOUTPUT=D:\\OUT\\IN.FO\n", "a '.' in numbered mode"},
      {"DATA=D:\\ITEMS\nOUTPUT=D:\\NODIR\\INFO\nMODE=APPEND\n", "the file cannot be opened"}};
  write_text("ITEMS", "DWG_ID\n");
  for (const auto& [defs, why] : setups) {
    SCOPED_TRACE(why);
    reset_user_exits();
    fs::remove(log());
    definitions("FILE_AFTER_SHELL=" + cmd + "\n" + defs);
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    int code = 77;
    ASSERT_EQ(C_uexit_execute(8, drawing(1, kWin, "GRP", "USER01", "PLAN"), &code), 0);
    SYS_proc_wait();
    const auto r = runs();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (args({cmd, "ALICE   ", "D", "GRP", "USER01", name20("PLAN")})));
  }
}

// Names a shell would read as commands, separators, substitutions or
// options reach the program as single unchanged arguments, and nothing else
// runs.
TEST_F(UexitExecute, HostileNamesArriveAsSingleArguments) {
  const std::string cmd = program("check", 0);
  definitions("START_CHECK_SHELL=" + cmd + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const fs::path marker = base / "p" / "INJECTED";
  const std::string sub = "$(touch " + marker.string() + ")";
  struct Case {
    std::string group, user, name;
  };
  const Case cases[] = {
      {"G&;|", "`id`", "-rf \"q\" ;ls|&"},
      {"\"\"", sub, "a b\\\" c\\"},
      {"-x", "; rm", "$(id) & echo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(log());
    int code = 77;
    ASSERT_EQ(C_uexit_execute(2, drawing(1, kWin, c.group, c.user, c.name), &code), 0);
    EXPECT_EQ(code, 0);
    const auto r = runs();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (args({cmd, "ALICE   ", "D", c.group, c.user, name20(c.name)})));
  }
  // A directory of an OS volume with the same texts.
  fs::remove(log());
  int code = 77;
  ASSERT_EQ(C_uexit_execute(2, drawing(1, kWinDir, "", "D:\\A&B;C", "X"), &code), 0);
  const auto r = runs();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], (args({cmd, "ALICE   ", "WSRV", "D:\\A&B;C\\X.DRW"})));
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(UexitExecute, CheckExitCodes) {
  for (int want : {0, 1, 3}) {
    SCOPED_TRACE(want);
    reset_user_exits();
    definitions("START_CHECK_SHELL=" + program("check", want) + "\nSTART_BEFORE_SHELL=" + program("before", want) +
                "\n");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    int code = 77;
    ASSERT_EQ(C_uexit_execute(2, drawing(1, kWin, "GRP", "USER01", "PLAN"), &code), 0);
    EXPECT_EQ(code, want);
    code = 77;
    ASSERT_EQ(C_uexit_execute(1, drawing(1, kWin, "GRP", "USER01", "PLAN"), &code), 0);
    EXPECT_EQ(code, want);
  }
  const auto r = runs();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1], (args({"P:\\before", "ALICE   "}))) << "a before exit gets the short list";
}

// The start-after program returns at once and ends later with 5; the call
// check that follows waits for both and keeps its own program's 0.
TEST_F(UexitExecute, AfterExitEndingLaterDoesNotDecideTheCheck) {
  definitions("START_AFTER_SHELL=" + program("after", 5, 700) + "\nCALL_CHECK_SHELL=" + program("check", 0) + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const auto t0 = std::chrono::steady_clock::now();
  int code = 77;
  ASSERT_EQ(C_uexit_execute(3, drawing(1, kWin, "GRP", "USER01", "PLAN"), &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500)) << "an after exit is not waited for";
  code = 77;
  ASSERT_EQ(C_uexit_execute(5, drawing(1, kWin, "GRP", "USER01", "PLAN"), &code), 0);
  EXPECT_EQ(code, 0) << "the check's own program ended with 0";
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(600)) << "the check waits for every child";
  EXPECT_EQ(runs().size(), 2u);
  EXPECT_EQ(SYS_proc_1wait(nullptr), -999) << "no child is left";
}

TEST_F(UexitExecute, Refusals) {
  definitions("CALL_CHECK_SHELL=P:\\missing\nFILE_CHECK_SHELL=P:\\a\"b\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const UserExitDrawing d = drawing(1, kWin, "GRP", "USER01", "PLAN");
  for (int kind : {0, 9, -1}) {
    int code = 77;
    EXPECT_EQ(C_uexit_execute(kind, d, &code), 6) << kind;
    EXPECT_EQ(code, 77);
  }
  for (int kind : {1, 2, 3, 4, 6, 8}) {
    int code = 77;
    EXPECT_EQ(C_uexit_execute(kind, d, &code), 10) << kind;
    EXPECT_EQ(code, 77);
  }
  int code = 77;
  EXPECT_EQ(C_uexit_execute(5, d, &code), 8) << "a program that cannot be started";
  EXPECT_EQ(C_uexit_execute(7, d, &code), 8) << "a quote in the command is refused by the process service";
  EXPECT_EQ(code, 77);
  EXPECT_FALSE(fs::exists(log()));
}

// After exits whose programs have ended are collected before the next exit
// starts, so forty of them in a row leave room for a check; a child the
// host started itself stays recorded with its exit code for the host.
TEST_F(UexitExecute, EndedAfterExitsAreCollectedTheHostsChildIsNot) {
  const std::string after = program("after", 0), check = program("check", 4);
  definitions("CALL_AFTER_SHELL=" + after + "\nCALL_CHECK_SHELL=" + check + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  unsigned host_serial = 0;
  const int host_child = host_start(program("own", 9), &host_serial);
  ASSERT_GT(host_child, 0);
  ASSERT_TRUE(logged(1));
  const UserExitDrawing d = drawing(1, kWin, "GRP", "USER01", "PLAN");
  for (std::size_t i = 1; i <= 40; ++i) {
    int code = 77;
    ASSERT_EQ(C_uexit_execute(6, d, &code), 0) << i;
    ASSERT_TRUE(logged(i + 1)) << i;
  }
  // Let the last programs end before the host's child is looked at.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int code = -1;
  EXPECT_EQ(SYS_proc_collect(host_child, host_serial, &code), 1) << "the host's child is still recorded";
  EXPECT_EQ(code, 9);
  code = 77;
  EXPECT_EQ(C_uexit_execute(5, d, &code), 0);
  EXPECT_EQ(code, 4);
}

// A wait of the host collects an after exit while the host's other child
// runs on, and the system gives the after exit's process id to the host's
// next child: the exit that follows does not collect that child, the host's
// own wait gets it with its exit code.
TEST_F(UexitExecute, AHostChildWithAnAfterExitsIdIsLeftToTheHost) {
  definitions("CALL_AFTER_SHELL=" + program("after", 0) + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const int running = host_start(held("slow", 9));
  ASSERT_GT(running, 0);
  ASSERT_EQ(C_uexit_execute(6, plan, nullptr), 0);
  int handle = 0;
  EXPECT_EQ(SYS_proc_1wait(&handle), 0) << "the after exit's code";
  const int after_id = handle;
  ASSERT_GT(after_id, 0);
  ASSERT_NE(after_id, running);
  qzk::hand_out_next_child(after_id);
  ASSERT_EQ(host_start(program("own", 7)), after_id) << "the host's child has the after exit's id";
  ASSERT_TRUE(ended(after_id));
  ASSERT_EQ(C_uexit_execute(6, plan, nullptr), 0);
  EXPECT_EQ(SYS_proc_1wait(&handle), 7) << "the host's child is still recorded";
  EXPECT_EQ(handle, after_id);
  release();
}

// The kept after exits that waits of the host collected are dropped: after
// thirty of them the exit layer still keeps, and collects once ended, the
// after exits that follow, so the table holds only the host's child and
// the last after exit.
TEST_F(UexitExecute, AfterExitsTheHostCollectedAreDropped) {
  definitions("CALL_AFTER_SHELL=" + program("after", 0) + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const int running = host_start(held("slow", 9));
  ASSERT_GT(running, 0);
  ASSERT_TRUE(logged(1));
  for (std::size_t i = 1; i <= 30; ++i) {
    ASSERT_EQ(C_uexit_execute(6, plan, nullptr), 0) << i;
    ASSERT_TRUE(logged(i + 1)) << i;
    int handle = 0;
    ASSERT_EQ(SYS_proc_1wait(&handle), 0) << i;
    ASSERT_NE(handle, running) << "the host's child runs on";
  }
  for (int i = 0; i < 10; ++i) ASSERT_EQ(C_uexit_execute(6, plan, nullptr), 0) << i;
  ASSERT_TRUE(logged(41));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // let them end
  ASSERT_EQ(C_uexit_execute(6, plan, nullptr), 0) << "collects the ten";
  release();
  int others = 0;
  bool own = false;
  for (int handle = 0; SYS_proc_1wait(&handle) != -999;) {
    if (handle == running)
      own = true;
    else
      ++others;
  }
  EXPECT_TRUE(own) << "the host's child was still recorded";
  EXPECT_EQ(others, 1) << "only the last after exit was left to collect";
}

// An exit of any kind whose program is missing gives 8 and leaves no slot
// taken: forty of them in a row, then a check that runs and gives its code.
TEST_F(UexitExecute, ExitsThatCannotStartTakeNoSlot) {
  const UserExitDrawing d = drawing(1, kWin, "GRP", "USER01", "PLAN");
  for (const int missing_kind : {6, 5, 3}) {
    SCOPED_TRACE(missing_kind);
    SYS_proc_wait();  // each kind starts from an empty table
    reset_user_exits();
    definitions("CALL_AFTER_SHELL=P:\\missing\nCALL_CHECK_SHELL=P:\\missing\nSTART_AFTER_SHELL=P:\\missing\n"
                "START_CHECK_SHELL=" + program("check", 4) + "\n");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(C_uexit_execute(missing_kind, d, nullptr), 8) << i;
    int code = 77;
    EXPECT_EQ(C_uexit_execute(2, d, &code), 0);
    EXPECT_EQ(code, 4);
  }
  EXPECT_EQ(runs().size(), 3u);
}

// Thirty after exits whose programs still run fill the process service's
// table of children: the next exit of any kind is not started. (Programs
// that have ended are collected before each start, so these run long
// enough to be still running when the table is full.)
TEST_F(UexitExecute, FullChildTableRefusesTheNextExit) {
  definitions("CALL_AFTER_SHELL=" + program("after", 0, 3000) + "\nCALL_CHECK_SHELL=" + program("check", 0) + "\n");
  ASSERT_EQ(C_uexit_uexitfl(), 0);
  const UserExitDrawing d = drawing(1, kWin, "GRP", "USER01", "PLAN");
  int code = 77;
  for (int i = 0; i < 30; ++i) ASSERT_EQ(C_uexit_execute(6, d, &code), 0) << i;
  code = 77;
  EXPECT_EQ(C_uexit_execute(6, d, &code), 8);
  EXPECT_EQ(C_uexit_execute(5, d, &code), 8);
  EXPECT_EQ(code, 77);
  SYS_proc_wait();
  EXPECT_EQ(C_uexit_execute(5, d, &code), 0) << "the emptied table takes children again";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(runs().size(), 31u);
}

}  // namespace
}  // namespace qz::test
