// What a run of qzprvgen inside a calling process gives back: the caller's
// actions of SIGINT, SIGTERM, SIGHUP and SIGPIPE (handler, flags and mask;
// each signal once handled by the caller and once not) and its set of open
// descriptors are the same after the run as before, for runs that succeed
// and runs that fail at each stage.
//
// Workload: a handful of small runs in one temporary drive.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <map>

#include "prvtest.h"

namespace {

extern "C" void caller_handler(int) {}

// One signal's action as the caller set it.
struct Action {
    void* handler;      // sa_handler or sa_sigaction, whichever is set
    int flags;          // sa_flags
    bool mask[3];       // SIGUSR1, SIGUSR2 and SIGALRM in sa_mask
    bool operator==(const Action&) const = default;
};

constexpr int kCallerSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

Action action_of(int sig)
{
    struct sigaction sa {};
    ::sigaction(sig, nullptr, &sa);
    return {reinterpret_cast<void*>(sa.sa_handler), sa.sa_flags,
            {sigismember(&sa.sa_mask, SIGUSR1) == 1, sigismember(&sa.sa_mask, SIGUSR2) == 1,
             sigismember(&sa.sa_mask, SIGALRM) == 1}};
}

// The open descriptors with the file each one holds (device and inode).
std::map<int, std::pair<dev_t, ino_t>> open_descriptors()
{
    std::map<int, std::pair<dev_t, ino_t>> out;
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat st {};
        if (::fcntl(fd, F_GETFD) != -1 && ::fstat(fd, &st) == 0) out[fd] = {st.st_dev, st.st_ino};
    }
    return out;
}

// What a caller may have set for one signal: a handler with flags and a
// mask, a handler without, the signal ignored, or the default.
enum class Kind { kHandlerWithMask, kPlainHandler, kIgnored, kDefault };

void set_action(int sig, Kind kind)
{
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    switch (kind) {
    case Kind::kHandlerWithMask:
        sa.sa_handler = caller_handler;
        sigaddset(&sa.sa_mask, SIGUSR1);
        sigaddset(&sa.sa_mask, SIGALRM);
        sa.sa_flags = SA_RESTART;
        break;
    case Kind::kPlainHandler:
        sa.sa_handler = caller_handler;
        sigaddset(&sa.sa_mask, SIGUSR2);
        break;
    case Kind::kIgnored: sa.sa_handler = SIG_IGN; break;
    case Kind::kDefault: sa.sa_handler = SIG_DFL; break;
    }
    ::sigaction(sig, &sa, nullptr);
}

// Two callers, so that each of SIGINT, SIGTERM, SIGHUP and SIGPIPE meets
// the run once with a handler of the caller's and once without.
constexpr Kind kCallers[2][4] = {
    {Kind::kHandlerWithMask, Kind::kPlainHandler, Kind::kIgnored, Kind::kDefault},
    {Kind::kIgnored, Kind::kDefault, Kind::kHandlerWithMask, Kind::kPlainHandler},
};

// The test's own actions of the four signals are put back when it ends.
class CallerState : public Drive {
protected:
    struct sigaction saved[4] {};

    void SetUp() override
    {
        Drive::SetUp();
        for (size_t i = 0; i < 4; ++i) ::sigaction(kCallerSignals[i], nullptr, &saved[i]);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < 4; ++i) ::sigaction(kCallerSignals[i], &saved[i], nullptr);
        Drive::TearDown();
    }
};

struct StateCase {
    const char* what;
    const char* definition;  // PRVDEF.SYS (nullptr: none written)
    bool old_file;           // a privilege file of mode 2 stands there already
    int code;                // the run's result
};

TEST_F(CallerState, RunsGiveBackSignalActionsAndDescriptors)
{
    const std::string good = prvtest::kSample;
    const std::string second_pass = good + "IDENTRY ZED,PW,(MECH,NOBODY,FULL)\n";
    const std::string first_pass = good + "IDENTRY ALICE,PW2,(MECH,FULL)\n";
    const StateCase cases[] = {
        {"a run that writes the privilege file", good.c_str(), false, 0},
        {"a run that fails in the second pass", second_pass.c_str(), false, 417},
        {"a run that fails in the first pass", first_pass.c_str(), false, 402},
        {"a run without a definition file", nullptr, false, 100},
        {"a run refused by the existing file", good.c_str(), true, 604},
    };
    for (size_t caller = 0; caller < 2; ++caller) {
        for (const StateCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", caller " + std::to_string(caller + 1));
            for (size_t i = 0; i < 4; ++i) set_action(kCallerSignals[i], kCallers[caller][i]);
            std::filesystem::remove(home / "PRVDEF.SYS");
            std::filesystem::remove(home / "PRPRPRPR.PR4");
            if (c.old_file) {
                ASSERT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}), 0);
            }
            Action before[4];
            for (size_t i = 0; i < 4; ++i) before[i] = action_of(kCallerSignals[i]);
            const auto fds = open_descriptors();
            EXPECT_EQ(run_tool(home, c.definition, {"-LANG_E", "-LIST2"}), c.code);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_TRUE(action_of(kCallerSignals[i]) == before[i]) << "the action of signal " << kCallerSignals[i];
            }
            EXPECT_EQ(open_descriptors(), fds) << "the run left descriptors open or closed the caller's";
            EXPECT_TRUE(prvtest::leftovers(home).empty());
        }
    }
}

}  // namespace
