// Benchmark of a whole qzprvgen run: definitions of 100, 1,000 and 10,000
// groups of 10 users each, with 100 registered users (PRIVUSE YES) who are
// each granted two groups. Every run is a child process, so that its peak
// memory is its own; the counters give the peak resident size, the size of
// the privilege file and the time per run. The floor, timed in the same
// rounds, is a child process that reads the definitions once and writes as
// many bytes as the privilege file holds (fork, read, write, exit); the
// ratio counter is the run's time over the floor's. One untimed run before
// the rounds writes the privilege file that sizes the floor and warms the
// file cache. The floor's child lives 1 to 8 ms, mostly its fork and exit,
// and one such reading swings by half on a shared machine: every round
// runs it kFloorRuns times and takes the median.
//
// Workload: up to 10,000 groups, 100,000 users, 100 user records per run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qzprvgen/prv.h"
#include "qzprvgen/prvsys.h"
#include "support/scratch_folder.h"

namespace {

// Group name of group g: four hexadecimal digits.
std::string group(int g)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(g) & 0xFFFFu);
    return b;
}

// Writes the definition of `groups` groups into a fresh drive B, a folder in
// the temporary folder (TMPDIR, else /tmp); returns its home.
std::filesystem::path make_definition(int groups)
{
    const std::filesystem::path root = qz::test::make_scratch_folder("qzprvbench");
    const std::filesystem::path home = root / "QZHOME";
    std::filesystem::create_directory(home);
    prvsys::map_drive('B', root.string());
    setenv("QZVOL", "B", 1);
    std::ofstream out(home / "PRVDEF.SYS", std::ios::binary);
    for (int g = 0; g < groups; ++g)
        out << "GROUPDEF " << group(g) << ",(10,AA,10,BB),U1,U2,U3,U4,U5\r\n         U6,U7,U8,U9,U10\r\n";
    out << "MASTERID ADMIN,SECRET\r\nPRIVUSE YES\r\nPRIVDFL UA=N,ROS=A\r\n"
           "PRIVDEF EDIT,UA=A,ADD=A,UP=A,DEL=A\r\nPRIVDEF LOOK,UA=A,ROS=A\r\n";
    for (int u = 0; u < 100; ++u)
        out << "IDENTRY USER" << u << ",PW" << u << ",(" << group((u * 7) % groups) << ",EDIT),("
            << group((u * 13 + 1) % groups) << ",U1,LOOK,U2,EDIT)\r\n";
    return home;
}

// Waits for child `pid`; true when it ended with status 0. Keeps the peak
// resident size seen.
bool reap(pid_t pid, long& peak_kb)
{
    int status = 0;
    struct rusage ru {};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    peak_kb = std::max(peak_kb, static_cast<long>(ru.ru_maxrss));
    return true;
}

// The floor's child: reads `from` whole and writes `bytes` bytes to `to`.
[[noreturn]] void copy_child(const std::filesystem::path& from, const std::filesystem::path& to, std::uintmax_t bytes)
{
    std::ifstream in(from, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(to, std::ios::binary);
    std::string block(4096, text.empty() ? ' ' : text[0]);
    for (std::uintmax_t left = bytes; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(left, block.size()));
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out.close();
    _exit(in.bad() || !out ? 1 : 0);
}

// Floor runs per round, of which the median is the round's floor.
constexpr int kFloorRuns = 5;

// One whole qzprvgen run in a child process, its output thrown away; true
// when it ended with status 0.
bool run_child(long& peak_kb)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) ::dup2(devnull, 1);
        char prog[] = "qzprvgen", id[] = "ADMIN", pw[] = "SECRET", lang[] = "-LANG_E";
        char* argv[] = {prog, id, pw, lang, nullptr};
        _exit(C_prv_main(4, argv));
    }
    return reap(pid, peak_kb);
}

void BM_Run(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    const std::filesystem::path home = make_definition(groups);
    const std::filesystem::path file = home / "PRPRPRPR.PR4";
    long peak_kb = 0, floor_kb = 0;
    double run_total = 0.0, floor_total = 0.0;
    std::error_code ec;
    const bool warmed = run_child(peak_kb);
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (!warmed || ec) state.SkipWithError("the untimed first run failed");
    for (auto _ : state) {
        std::vector<double> floors;
        for (int k = 0; k < kFloorRuns; ++k) {
            const auto f0 = std::chrono::steady_clock::now();
            const pid_t floor_pid = fork();
            if (floor_pid == 0) copy_child(home / "PRVDEF.SYS", home / "FLOOR.OUT", bytes);
            if (!reap(floor_pid, floor_kb)) break;
            floors.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
        }
        if (floors.size() != kFloorRuns) {
            state.SkipWithError("the floor's child failed");
            break;
        }
        std::nth_element(floors.begin(), floors.begin() + kFloorRuns / 2, floors.end());
        floor_total += floors[kFloorRuns / 2];
        const auto t0 = std::chrono::steady_clock::now();
        if (!run_child(peak_kb)) {
            state.SkipWithError("the run failed");
            break;
        }
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        run_total += t;
        state.SetIterationTime(t);
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024.0;
    if (floor_total > 0.0 && run_total > 0.0) {
        state.counters["floor_ms"] = 1e3 * floor_total / static_cast<double>(state.iterations());
        state.counters["read_write_ratio"] = run_total / floor_total;
    }
    qz::test::remove_scratch_folder(home.parent_path());
}

BENCHMARK(BM_Run)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
