// The host program's run of a scenario (see host.h): inputs, settings,
// libraries, the lookup of the names to call, model, runs under the run
// checks with the settings between them, transcript and outputs; the
// guarded argument cells and the catching of a fault inside a call; the
// checks of what a load returned and of what it brought in; the work
// files (unnamed until the end, or named) and the ends of the process
// other than main's return (signals, exit(), quick_exit(), a fault it
// cannot go on from, a fault on another thread); the supervising process
// and the reports it reads from the runner.
//
// Workload: one scenario per process; mostly a few runs of a few dozen
// steps, at most kMaxRuns runs of kMaxScriptSteps steps, one run's script
// and records held at a time.
#include "host.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "model_view.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"
#include "text_lines.h"
#include "winkrnl.h"

#ifndef QZHOST_LIBRARIES
#error "QZHOST_LIBRARIES must name the file names of the libraries a scenario may call"
#endif

namespace qz::host {
namespace {

// An inaccessible range of addresses, [begin, end).
struct Range {
  std::uintptr_t begin = 0, end = 0;
  bool holds(std::uintptr_t a) const { return a >= begin && a < end; }
};

// The buffers of the arguments passed by address, in one mapping and in
// argument order: each cell kArgumentBytes zeroed and page aligned, with
// kGuardBytes of inaccessible pages right before and right after it, so
// that a callee that reaches past either end by up to that much faults at
// once on the guard of its own cell, instead of writing into the heap or
// another argument's cell. Only address space is spent on the guards.
inline constexpr std::size_t kGuardBytes = 64 * 1024;

class ArgumentCells {
 public:
  // The cells of the arguments that are passed by address; ok() is false
  // when the mapping could not be made.
  explicit ArgumentCells(const std::vector<CallArgument>& args) : cells_(args.size()) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t cell_bytes = (kArgumentBytes + page - 1) / page * page;
    const std::size_t guard = (kGuardBytes + page - 1) / page * page;
    const auto passed = static_cast<std::size_t>(std::ranges::count_if(args, &CallArgument::by_address));
    if (passed == 0) return;
    // guard, cell, guard for each one in turn.
    size_ = passed * (guard + cell_bytes + guard);
    void* base = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
      size_ = 0;
      ok_ = false;
      return;
    }
    base_ = static_cast<unsigned char*>(base);
    unsigned char* at = base_;
    for (std::size_t k = 0; k < args.size(); ++k) {
      if (!args[k].by_address()) continue;
      Cell& c = cells_[k];
      const auto b = reinterpret_cast<std::uintptr_t>(at);
      c.before = {b, b + guard};
      unsigned char* pages = at + guard;
      if (mprotect(pages, cell_bytes, PROT_READ | PROT_WRITE) != 0) ok_ = false;
      // The cell ends where the guard after it begins.
      c.cell = pages + cell_bytes - kArgumentBytes;
      const auto e = reinterpret_cast<std::uintptr_t>(pages + cell_bytes);
      c.after = {e, e + guard};
      at += guard + cell_bytes + guard;
    }
  }
  ~ArgumentCells() {
    if (base_ != nullptr) munmap(base_, size_);
  }
  ArgumentCells(const ArgumentCells&) = delete;
  ArgumentCells& operator=(const ArgumentCells&) = delete;

  bool ok() const { return ok_; }
  // The cell of argument k (0-based); nullptr for one passed by value.
  unsigned char* cell(std::size_t k) const { return cells_[k].cell; }
  // The guards before and after the cell of argument k (empty ranges for
  // one passed by value).
  Range before(std::size_t k) const { return cells_[k].before; }
  Range after(std::size_t k) const { return cells_[k].after; }
  std::size_t size() const { return cells_.size(); }

 private:
  struct Cell {
    unsigned char* cell = nullptr;  // the argument's kArgumentBytes
    Range before, after;            // its guards
  };
  std::vector<Cell> cells_;
  unsigned char* base_ = nullptr;  // the mapping of every cell and guard
  std::size_t size_ = 0;           // its length in bytes
  bool ok_ = true;
};

// Calls `fn` with the arguments as the function's own types take them: a
// whole number by value (int), a double by value (double) or the address of
// the argument's cell. Each shape of up to kMaxCallArguments arguments is
// a type of its own, so the call matches what a C function of that shape
// expects.
template <class... Done>
int call_with(void* fn, const std::vector<CallArgument>& args, const ArgumentCells& cells, Done... done) {
  constexpr std::size_t k = sizeof...(Done);
  if (k == args.size()) return reinterpret_cast<int (*)(Done...)>(fn)(done...);
  if constexpr (k < kMaxCallArguments) {
    const CallArgument& a = args[k];
    if (a.by_address()) return call_with(fn, args, cells, done..., static_cast<void*>(cells.cell(k)));
    if (a.kind == CallArgument::Kind::real) return call_with(fn, args, cells, done..., a.real);
    return call_with(fn, args, cells, done..., static_cast<int>(a.value));
  }
  return 0;
}

// ---- work files and ends of the process ----
//
// The work files of the outputs have no name until the run is over where
// the folder allows (O_TMPFILE): no end of the process can leave one. The
// named ones (a folder without such files, and the moment between the
// linking of an unnamed one and its rename) are named here before they
// are made, so that whatever ends the process early (a signal that ends
// it, an exit() inside a call, a fault that cannot be resumed) removes
// them with unlink alone: no allocation, no lock, nothing a damaged heap
// could hold up; and each is told to the supervisor, which removes what an
// end no handler saw left.

// One work file: its path, and whether it exists.
struct WorkFile {
  std::array<char, PATH_MAX> path{};    // zero-ended
  volatile std::sig_atomic_t made = 0;  // 1 while the file exists under that path
  int unnamed = -1;                     // a file with no name yet: a descriptor of it, -1 none
};
std::array<WorkFile, kMaxWorkFiles> g_work;
volatile std::sig_atomic_t g_in_progress = 0;  // 1 from the opening of the outputs to their replacing
volatile std::sig_atomic_t g_over = 0;         // 1 once the verdict is given (report_verdict)
volatile std::sig_atomic_t g_status = 0;       // then the run's status
volatile std::sig_atomic_t g_written = 0;      // and 1 when its outputs were written
volatile std::sig_atomic_t g_main_thread = 0;  // the thread that installed the ends (it runs the calls), 0 none
int g_report = -1;                             // the pipe to the supervisor, -1 none

// The signals whose default action ends the process, besides the fault
// signals (kFaultSignals) and SIGKILL; SIGPIPE is ignored.
sigset_t end_signals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXFSZ, SIGXCPU, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
                SIGIO, SIGPWR, SIGSTKFLT, SIGSYS, SIGTRAP}) {
    sigaddset(&set, s);
  }
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
  return set;
}

// The thread running, as the kernel numbers it.
int this_thread() noexcept { return static_cast<int>(::syscall(SYS_gettid)); }

// ---- the reports to the supervisor ----
//
// A report is one write of a fixed head (kind, slot, value, length of the
// path) and the path, at most PIPE_BUF bytes, so that it arrives whole.

enum class Report : char {
  named = 'N',      // the slot's work file exists under the path
  unnamed = 'U',    // the slot's named work file is gone
  opened = 'O',     // the outputs are open
  replacing = 'R',  // the outputs are being replaced
  verdict = 'V',    // the run's status (value), its outputs written (slot 1) or not
  signal = 'S',     // the end signal (value) ends the runner, said
};

struct ReportHead {
  char kind = 0;
  unsigned char slot = 0;
  std::uint16_t length = 0;  // of the path that follows
  std::int32_t value = 0;
};
static_assert(sizeof(ReportHead) == 8);
constexpr std::size_t kMaxReport = PIPE_BUF;

void report(Report kind, std::size_t slot = 0, int value = 0, const char* path = nullptr) noexcept {
  if (g_report < 0) return;
  std::array<char, kMaxReport> buf{};
  ReportHead head;
  head.kind = static_cast<char>(kind);
  head.slot = static_cast<unsigned char>(slot);
  head.value = value;
  const std::size_t n = path == nullptr ? 0 : std::min(std::strlen(path), kMaxReport - sizeof head);
  head.length = static_cast<std::uint16_t>(n);
  std::memcpy(buf.data(), &head, sizeof head);
  if (n != 0) std::memcpy(buf.data() + sizeof head, path, n);
  for (;;) {
    const ssize_t w = ::write(g_report, buf.data(), sizeof head + n);
    if (w < 0 && errno == EINTR) continue;
    break;
  }
}

void unlink_work_files() noexcept {
  for (std::size_t k = 0; k < g_work.size(); ++k) {
    WorkFile& w = g_work[k];
    if (w.made != 0) {
      ::unlink(w.path.data());
      report(Report::unnamed, k);
    }
    w.made = 0;
  }
}

// A message put together in a handler: fixed room, no allocation.
class SignalText {
 public:
  SignalText& add(const char* s) noexcept {
    while (s != nullptr && *s != '\0' && n_ + 1 < buf_.size()) buf_[n_++] = *s++;
    return *this;
  }
  SignalText& add_number(int v) noexcept {
    std::array<char, 16> digits{};
    std::size_t k = digits.size() - 1;
    unsigned u = v < 0 ? 0U - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
      digits[--k] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0 && k > 0);
    if (v < 0 && k > 0) digits[--k] = '-';
    return add(digits.data() + k);
  }
  // Writes the text to standard error.
  void write_out() const noexcept {
    std::size_t done = 0;
    while (done < n_) {
      const ssize_t w = ::write(2, buf_.data() + done, n_ - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<std::size_t>(w);
    }
  }

 private:
  std::array<char, 1024> buf_{};
  std::size_t n_ = 0;
};

// The names of the signals a handler reports (strsignal is not safe
// there; sigdescr_np only reads a table).
const char* signal_name(int signal) noexcept {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return "Real-time signal";
  const char* name = sigdescr_np(signal);
  return name != nullptr ? name : "unknown";
}

// Ends the process by `signal` as its default action does, with no core
// file: what the shell shows for it is 128 + signal.
[[noreturn]] void end_by_signal(int signal) noexcept {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  ::_exit(128 + signal);
}

// Ends the message `text` (what happened) by what it means for the
// outputs, writes it, removes the work files and ends the process at once:
// nothing of the process (heap, locks, streams) is used again. Before the
// verdict the outputs stay as they were and the status is 1; after it the
// message says whether they were written and the run's status stands.
[[noreturn]] void end_at_once(SignalText& text) noexcept {
  if (g_over != 0) {
    text.add(" after the run was over; ")
        .add(g_written != 0 ? "its outputs are written" : "no output file was replaced")
        .add(", and the run's status ")
        .add_number(g_status)
        .add(" stands\n");
  } else {
    text.add("; no output file is replaced\n");
  }
  text.write_out();
  unlink_work_files();
  const int status = g_over != 0 ? static_cast<int>(g_status) : kHostRunFailed;
  if (g_over == 0) report(Report::verdict, 0, status);
  ::_exit(status);
}

// An end signal: the work files go, then the signal ends the process as
// it would have without the handler.
extern "C" void on_end_signal(int signal) {
  SignalText t;
  t.add("qzhost: ended by signal ").add_number(signal).add(" (").add(signal_name(signal)).add(")");
  t.add(g_in_progress != 0 ? "; no output file is replaced\n" : "\n");
  t.write_out();
  unlink_work_files();
  report(Report::signal, 0, signal);
  end_by_signal(signal);
}

// exit() or quick_exit() while the outputs are open (a called function
// that ends the process): said, the work files removed, status 1.
void early_exit(const char* how) noexcept {
  if (g_in_progress == 0) return;
  SignalText t;
  t.add("qzhost: the process was ended by ").add(how).add(" before the run was over (a called function ended it)");
  end_at_once(t);
}
extern "C" void on_early_exit() { early_exit("exit()"); }
extern "C" void on_early_quick_exit() { early_exit("quick_exit()"); }

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's report of a memory error ends the process with status 1:
// the work files go first, and the report is the verdict.
extern "C" void on_sanitizer_death() {
  unlink_work_files();
  if (g_over == 0) report(Report::verdict, 0, kHostRunFailed);
}
#endif

// ---- faults inside a call ----
//
// A call runs with handlers of the fault signals installed; a fault jumps
// back out of the call to the guard, which reports the signal and, for a
// fault on a guard, the argument whose cell it lies beside. The process
// goes on from there (the transcript, dump and picture are written with
// what was gathered) only when that is safe: a fault on a guard, or one
// whose program counter lies in the project's code (the host program, the
// project's libraries and the scenario's own). After SIGABRT (an abort, as
// the allocator raises on a damaged heap, maybe holding its lock) or a
// fault in any other code (the C library's, which may hold a lock the
// next allocation waits for) the process ends at once (end_at_once) with a
// message prepared before the call. One guarded region at a time.

constexpr std::array<int, 5> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler, which runs on a stack of its own (a call that ran
// out of stack faults on the guard of its own stack).
constexpr std::size_t kHandlerStackBytes = 128 * 1024;
// At most this many code ranges are counted as the project's.
constexpr std::size_t kMaxCodeRanges = 128;

// Read by the handler: the guards of the cells of the call running.
struct GuardedCells {
  std::array<Range, kMaxCallArguments> before{}, after{};
  std::size_t count = 0;
};
GuardedCells g_cells;
// The executable segments of the project's code, filled before a region.
std::array<Range, kMaxCodeRanges> g_code{};
std::size_t g_code_count = 0;
std::array<char, 512> g_what{};  // what runs in the region, as the message names it
sigjmp_buf g_jump;
volatile std::sig_atomic_t g_region = 0;     // 1 while a guarded region runs
volatile std::sig_atomic_t g_signal = 0;     // the signal that ended the region, 0 none
volatile std::sig_atomic_t g_argument = -1;  // the argument whose guard it hit (0-based), -1 none
volatile std::sig_atomic_t g_before = 0;     // 1: the guard before the cell, 0: after it
volatile std::sig_atomic_t g_region_thread = 0;  // the thread the region runs on

// The program counter of the interrupted code, 0 when unknown.
std::uintptr_t program_counter(const void* context) noexcept {
  if (context == nullptr) return 0;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return 0;
#endif
}

bool in_project_code(std::uintptr_t pc) noexcept {
  for (std::size_t k = 0; k < g_code_count; ++k) {
    if (g_code[k].holds(pc)) return true;
  }
  return false;
}

extern "C" void on_fault(int signal, siginfo_t* info, void* context) {
  // A thread of a library's own is no call the host runs: there is
  // nothing to go back to on it (the region's jump belongs to its own
  // thread's stack).
  const int thread = this_thread();
  if (g_region != 0 ? thread != g_region_thread : g_main_thread != 0 && thread != g_main_thread) {
    SignalText t;
    t.add("qzhost: a thread the host did not start crashed with signal ").add_number(signal);
    t.add(" (").add(signal_name(signal)).add(")");
    end_at_once(t);
  }
  if (g_region == 0) {
    // Not from a guarded region: nothing to go back to.
    SignalText t;
    t.add("qzhost: crashed with signal ").add_number(signal).add(" (").add(signal_name(signal)).add(")");
    end_at_once(t);
  }
  g_signal = signal;
  if ((signal == SIGSEGV || signal == SIGBUS) && info != nullptr) {
    const auto a = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (std::size_t k = 0; k < g_cells.count; ++k) {
      if (g_cells.before[k].holds(a) || g_cells.after[k].holds(a)) {
        g_argument = static_cast<std::sig_atomic_t>(k);
        g_before = g_cells.before[k].holds(a) ? 1 : 0;
      }
    }
  }
  if (signal == SIGABRT || (g_argument < 0 && !in_project_code(program_counter(context)))) {
    SignalText t;
    t.add("qzhost: ").add(g_what.data()).add(" crashed with signal ").add_number(signal);
    t.add(" (").add(signal_name(signal)).add(")");
    t.add(signal == SIGABRT ? ", an abort" : " outside the project's code");
    t.add(": the process cannot go on safely");
    end_at_once(t);
  }
  siglongjmp(g_jump, 1);
}

// How a guarded region ended.
struct Guarded {
  int signal = 0;        // the fault signal that ended it, 0 when it ran to its end
  int argument = -1;     // the argument (0-based) whose guard the fault hit, -1 none
  bool before = false;   // that guard lies before the cell
};

// A guarded region: from its making to its end (whichever way it ends, an
// exception included) the fault handlers and the handler's stack are
// installed and the cells' guards named to them; the end restores what
// was there before.
class FaultRegion {
 public:
  FaultRegion(const ArgumentCells* cells, std::string_view what) {
    static std::array<unsigned char, kHandlerStackBytes> handler_stack;
    g_cells = GuardedCells{};
    if (cells != nullptr) {
      g_cells.count = std::min(cells->size(), kMaxCallArguments);
      for (std::size_t k = 0; k < g_cells.count; ++k) {
        g_cells.before[k] = cells->before(k);
        g_cells.after[k] = cells->after(k);
      }
    }
    const std::size_t n = std::min(what.size(), g_what.size() - 1);
    std::memcpy(g_what.data(), what.data(), n);
    g_what[n] = '\0';
    g_signal = 0;
    g_argument = -1;
    g_before = 0;
    stack_t stack{};
    stack.ss_sp = handler_stack.data();
    stack.ss_size = handler_stack.size();
    sigaltstack(&stack, &old_stack_);
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFaultSignals.size(); ++i) sigaction(kFaultSignals[i], &action, &old_[i]);
    g_region_thread = this_thread();
    g_region = 1;
  }
  ~FaultRegion() {
    g_region = 0;
    for (std::size_t i = 0; i < kFaultSignals.size(); ++i) sigaction(kFaultSignals[i], &old_[i], nullptr);
    sigaltstack(&old_stack_, nullptr);
    g_cells = GuardedCells{};
  }
  FaultRegion(const FaultRegion&) = delete;
  FaultRegion& operator=(const FaultRegion&) = delete;

  Guarded result() const { return {g_signal, g_argument, g_before != 0}; }

 private:
  stack_t old_stack_{};
  std::array<struct sigaction, kFaultSignals.size()> old_{};
};

// Runs `fn` with the fault handlers installed (the cells' guards named to
// them); a fault ends it where it happened. `what` names it in the message
// of a fault that ends the process.
Guarded run_guarded(const std::function<void()>& fn, std::string_view what, const ArgumentCells* cells = nullptr) {
  FaultRegion region(cells, what);
  if (sigsetjmp(g_jump, 1) == 0) fn();
  return region.result();
}

// What `fn` returns; an exception out of it is thrown on as a RunThrew
// named `where`.
template <class Fn>
auto named_if_thrown(const std::string& where, Fn fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const RunThrew&) {
    throw;
  } catch (const std::exception& e) {
    throw RunThrew(where, e.what());
  } catch (...) {
    throw RunThrew(where, "");
  }
}

// The address of the dynamic section of an object, nullptr when it has none.
const void* dynamic_section(const dl_phdr_info& info) {
  for (std::size_t k = 0; k < info.dlpi_phnum; ++k) {
    if (info.dlpi_phdr[k].p_type == PT_DYNAMIC) {
      return reinterpret_cast<const void*>(info.dlpi_addr + info.dlpi_phdr[k].p_vaddr);
    }
  }
  return nullptr;
}

// Counts the executable segments of the host program and of the objects
// `maps` as the project's code (for on_fault).
void note_project_code(const std::vector<const link_map*>& maps) {
  struct Search {
    const std::vector<const link_map*>* maps;
    bool first = true;  // the first object is the program itself
  } search{&maps};
  g_code_count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& s = *static_cast<Search*>(data);
        bool wanted = s.first;
        s.first = false;
        const void* dyn = dynamic_section(*info);
        for (const link_map* m : *s.maps) wanted = wanted || (dyn != nullptr && m->l_ld == dyn);
        if (!wanted) return 0;
        for (std::size_t k = 0; k < info->dlpi_phnum && g_code_count < g_code.size(); ++k) {
          const ElfW(Phdr)& p = info->dlpi_phdr[k];
          if (p.p_type != PT_LOAD || (p.p_flags & PF_X) == 0) continue;
          const std::uintptr_t begin = info->dlpi_addr + p.p_vaddr;
          g_code[g_code_count++] = {begin, begin + p.p_memsz};
        }
        return 0;
      },
      &search);
}

// ---- the objects of the process, for the loads of a scenario ----

// An address of an object's dynamic section as the loader leaves it: most
// loaders relocate the entries in place, some keep them relative.
template <class T>
const T* dynamic_pointer(ElfW(Addr) value, ElfW(Addr) base) {
  return reinterpret_cast<const T*>(value < base ? value + base : value);
}

// The tables of one object's dynamic section.
struct DynamicTables {
  const char* strings = nullptr;          // DT_STRTAB
  const ElfW(Sym)* symbols = nullptr;     // DT_SYMTAB
  const std::uint32_t* hash = nullptr;    // DT_HASH
  const std::uint32_t* gnu_hash = nullptr;  // DT_GNU_HASH
  std::optional<ElfW(Xword)> soname;      // DT_SONAME: its offset in the strings
};

DynamicTables dynamic_tables(const void* dynamic, ElfW(Addr) base) {
  DynamicTables t;
  if (dynamic == nullptr) return t;
  for (const auto* d = static_cast<const ElfW(Dyn)*>(dynamic); d->d_tag != DT_NULL; ++d) {
    switch (d->d_tag) {
      case DT_STRTAB: t.strings = dynamic_pointer<char>(d->d_un.d_ptr, base); break;
      case DT_SYMTAB: t.symbols = dynamic_pointer<ElfW(Sym)>(d->d_un.d_ptr, base); break;
      case DT_HASH: t.hash = dynamic_pointer<std::uint32_t>(d->d_un.d_ptr, base); break;
      case DT_GNU_HASH: t.gnu_hash = dynamic_pointer<std::uint32_t>(d->d_un.d_ptr, base); break;
      case DT_SONAME: t.soname = d->d_un.d_val; break;
      default: break;
    }
  }
  return t;
}

std::string soname_of(const DynamicTables& t) {
  return t.strings != nullptr && t.soname ? std::string(t.strings + *t.soname) : std::string();
}

// The number of entries of the object's dynamic symbol table.
std::size_t symbol_count(const DynamicTables& t) {
  if (t.hash != nullptr) return t.hash[1];
  if (t.gnu_hash == nullptr) return 0;
  const std::uint32_t buckets = t.gnu_hash[0], first = t.gnu_hash[1], bloom_words = t.gnu_hash[2];
  const auto* bucket = reinterpret_cast<const std::uint32_t*>(
      reinterpret_cast<const ElfW(Addr)*>(t.gnu_hash + 4) + bloom_words);
  const std::uint32_t* chain = bucket + buckets;
  std::uint32_t last = 0;
  for (std::uint32_t b = 0; b < buckets; ++b) last = std::max(last, bucket[b]);
  if (last < first) return first;
  while ((chain[last - first] & 1U) == 0) ++last;
  return last + 1;
}

// The names of the functions and data an object defines as its own
// (global, not weak: the inline functions of C++ that many objects carry
// are weak), without the loader's own names.
std::vector<std::string> defined_names(const void* dynamic, ElfW(Addr) base) {
  const DynamicTables t = dynamic_tables(dynamic, base);
  std::vector<std::string> out;
  if (t.strings == nullptr || t.symbols == nullptr) return out;
  const std::size_t n = symbol_count(t);
  for (std::size_t k = 1; k < n; ++k) {
    const ElfW(Sym)& s = t.symbols[k];
    const unsigned type = ELF64_ST_TYPE(s.st_info);
    if (s.st_shndx == SHN_UNDEF || ELF64_ST_BIND(s.st_info) != STB_GLOBAL) continue;
    if (type != STT_FUNC && type != STT_OBJECT && type != STT_GNU_IFUNC && type != STT_TLS) continue;
    const std::string_view name = t.strings + s.st_name;
    if (name.empty() || name == "_init" || name == "_fini") continue;
    out.emplace_back(name);
  }
  return out;
}

// An object the process holds: its dynamic section (what tells it from
// every other object) and its DT_SONAME.
struct HeldObject {
  const void* dynamic = nullptr;
  std::string soname;
};

// The objects the process holds now.
std::vector<HeldObject> held_objects() {
  std::vector<HeldObject> out;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const void* dyn = dynamic_section(*info);
        static_cast<std::vector<HeldObject>*>(data)->push_back({dyn, soname_of(dynamic_tables(dyn, info->dlpi_addr))});
        return 0;
      },
      &out);
  return out;
}

// Why the object `map`, just returned by dlopen, is no library of the
// scenario's own; empty when it is one. `before`: the objects held before
// the dlopen; `project_names`: what the project's libraries define.
std::string not_own(const link_map* map, const std::vector<HeldObject>& before,
                    const std::set<std::string, std::less<>>& project_names) {
  if (std::ranges::any_of(before, [&](const HeldObject& h) { return h.dynamic == map->l_ld; })) {
    return "the process holds it already; load names a library of the scenario's own";
  }
  const std::string soname = soname_of(dynamic_tables(map->l_ld, map->l_addr));
  if (!soname.empty() && std::ranges::any_of(before, [&](const HeldObject& h) { return h.soname == soname; })) {
    return "the process holds a library named " + soname + " already; a copy of it is no library of the scenario's own";
  }
  for (const std::string& name : defined_names(map->l_ld, map->l_addr)) {
    if (project_names.contains(name)) {
      return "it defines " + name + ", which a library of the project defines; a copy of one is no library of the scenario's own";
    }
  }
  return {};
}

// Why an object that the dlopen of `map` added to the process besides
// `map` itself (one not among `before`) is no library of the scenario's
// own; empty when every one is.
std::string brought_in(const link_map* map, const std::vector<HeldObject>& before,
                       const std::set<std::string, std::less<>>& project_names) {
  // The objects the process holds now, walked in the loader's list.
  const link_map* first = map;
  while (first->l_prev != nullptr) first = first->l_prev;
  std::vector<HeldObject> earlier = before;
  earlier.push_back({map->l_ld, soname_of(dynamic_tables(map->l_ld, map->l_addr))});
  for (const link_map* m = first; m != nullptr; m = m->l_next) {
    if (m == map || m->l_ld == nullptr) continue;
    if (std::ranges::any_of(before, [&](const HeldObject& h) { return h.dynamic == m->l_ld; })) continue;
    const std::string name = m->l_name != nullptr && *m->l_name != '\0' ? m->l_name : "an unnamed object";
    if (const std::string why = not_own(m, earlier, project_names); !why.empty()) {
      return "it brings in " + name + ": " + why;
    }
    // Two objects it brings in may not be copies of each other either.
    earlier.push_back({m->l_ld, soname_of(dynamic_tables(m->l_ld, m->l_addr))});
  }
  return {};
}

// "signal 11 (Segmentation fault)".
std::string signal_text(int signal) {
  const char* name = strsignal(signal);
  return "signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

std::string hex(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
  return buf;
}

// Printable ASCII as it stands, '"' and '\' escaped, other bytes as \xNN.
std::string escaped(std::span<const unsigned char> bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// A text in the transcript (a keyed text, a message's text value): escaped
// as above, in double quotes.
std::string in_quotes(std::string_view text) {
  return "\"" + escaped({reinterpret_cast<const unsigned char*>(text.data()), text.size()}) + "\"";
}

// The name of an EventCode in the transcript.
std::string event_name(int event) {
  switch (event) {
    case 1: return "pick";
    case 2: return "indicate";
    case 3: return "key-in";
    case 4: return "confirm";
    case 5: return "menu";
    case 6: return "end";
    case 10: return "pop-up";
    default: return "event " + std::to_string(event);
  }
}

void write_message(const qz::dlm::Message& m, std::ostream& o) {
  if (m.kind == "clrlin") {
    o << "  clear line " << m.number << "\n";
  } else if (m.kind == "clrfld") {
    o << "  clear field " << m.number << "\n";
  } else if (m.kind == "mmdisp") {
    o << "  show pending messages\n";
  } else if (m.kind == "msgbox") {
    o << "  message box " << m.number << " block " << m.block << " styles";
    for (int v : m.ints) o << " " << v;
    o << " answered " << m.answer << "\n";
  } else {
    o << "  message " << m.number << " block " << m.block;
    if (!m.ints.empty() || !m.reals.empty() || !m.text.empty()) o << " values";
    for (int v : m.ints) o << " " << v;
    for (double v : m.reals) o << " " << plain(v);
    if (!m.text.empty()) o << " " << in_quotes(m.text);
    o << "\n";
  }
}

// What an answer was, after its event's name: the element picked and where
// (and the element under the pick, the part, when the step gives them),
// the position indicated, the text keyed (or that the key-in was
// cancelled), the item chosen and the menu shown (`menu`, 0 none) it was
// chosen in, the pop-up window's event.
std::string answer_content(const qz::dlm::Step& a, int menu) {
  using qz::dlm::StepKind;
  std::string s;
  switch (a.kind) {
    case StepKind::pick:
      s = " " + element_name(a.element) + " at " + plain(a.x) + " " + plain(a.y);
      if (a.second.index != 0) s += " second " + element_name(a.second);
      if (a.part.index != 0) s += " part " + element_name(a.part);
      break;
    case StepKind::indicate:
      s = " at " + plain(a.x) + " " + plain(a.y);
      break;
    case StepKind::key:
      s = a.cancelled ? std::string(" cancelled") : " " + in_quotes(a.text);
      break;
    case StepKind::menu:
      // A step that names its menu is played only while that menu is shown,
      // so the menu shown names it in either case.
      s = " item " + std::to_string(a.b) + " of column " + std::to_string(a.a) +
          (menu != 0 ? " in menu " + std::to_string(menu) : std::string(" with no menu shown"));
      break;
    case StepKind::popup:
      s = " window " + std::to_string(a.a) + " object " + std::to_string(a.b) + " type " + std::to_string(a.c);
      if (a.detail && *a.detail != a.c) s += " detail " + std::to_string(*a.detail);
      if (a.d != 0) s += " entry " + std::to_string(a.d);
      if (!a.text.empty()) s += " text " + in_quotes(a.text);
      break;
    default:
      break;
  }
  return s;
}

// A wait with its mask and what answered it, the step taken from the
// script the run played; `menu`: the menu shown when it returned (0 none).
void write_wait(std::size_t number, const qz::dlm::Wait& w, const qz::dlm::Script& played, int menu,
                std::ostream& o) {
  o << "  wait " << number << " mask " << hex(w.mask) << (w.armed ? " armed" : "") << " answered by "
    << event_name(w.event);
  if (w.refused) o << ", its step refused";
  if (w.unscripted) o << ", no step left";
  if (w.step && *w.step < played.size()) o << answer_content(played[*w.step], menu);
  if (w.line != 0) o << " (script line " << w.line << ")";
  o << "\n";
}

void write_preview(const qz::dlm::PreviewCall& p, std::ostream& o) {
  o << "  preview in wait " << p.wait << (p.event == 2 ? " move to " : " hover at ") << plain(p.x) << " "
    << plain(p.y) << " result " << p.result;
  for (const auto& e : p.elements) o << " " << element_name(e);
  o << "\n";
}

// The dialogue of a run in time order: the prompts and other messages with
// their block and number, each menu shown, each wait with its mask and the
// answer (from `played`, the run's script) in the menu shown then, each
// preview, each fault of the stand-in. The run started with no menu shown
// (the host clears the menus before each run), and only a menu put up
// (journalled) changes the menu shown.
void write_dialogue(const RunRecord& run, const qz::dlm::Script& played, std::ostream& o) {
  using Kind = qz::dlm::JournalEntry::Kind;
  int shown = 0;  // the menu shown, 0 none
  for (const qz::dlm::JournalEntry& e : run.journal) {
    switch (e.kind) {
      case Kind::message:
        if (e.index < run.messages.size()) write_message(run.messages[e.index], o);
        break;
      case Kind::menu:
        if (e.index < run.calls.size() && !run.calls[e.index].ints.empty()) {
          shown = run.calls[e.index].ints[0];
          o << "  menu " << shown << " shown\n";
        }
        break;
      case Kind::wait:
        if (e.index < run.waits.size()) write_wait(e.index, run.waits[e.index], played, shown, o);
        break;
      case Kind::preview:
        if (e.index < run.previews.size()) write_preview(run.previews[e.index], o);
        break;
      case Kind::fault:
        if (e.index < run.faults.size()) o << "  fault: " << run.faults[e.index] << "\n";
        break;
    }
  }
}

// The file names of the libraries whose functions a scenario may call
// besides its own: the deliverables and the platform stand-ins.
std::vector<std::string> project_libraries() {
  std::vector<std::string> out;
  const std::string_view all = QZHOST_LIBRARIES;
  std::size_t pos = 0;
  while (pos <= all.size()) {
    const std::size_t comma = all.find(',', pos);
    const std::string_view one = all.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (!one.empty()) out.emplace_back(one);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return out;
}

class Host {
 public:
  Host(const LoadedScenario& l, const HostOutputs& out, std::ostream& err)
      : l_(l), s_(l.scenario), source_(l.source), out_(out), err_(err) {
    dir_ = std::filesystem::path(source_).parent_path();
  }

  int run() {
    // National language support keeps the first language it finds: the code
    // pages go in before anything else.
    if (s_.oem_code_page) qzk::set_code_pages(*s_.oem_code_page, s_.ansi_code_page.value_or(1252));
    for (const auto& [line, entry] : s_.drives) {
      if (qzk::load_drives(entry) != 1) return bad(source_, line, "drive entry " + quote(entry, 200) + " was refused");
    }
    project_ = project_maps();
    std::set<std::string, std::less<>> project_names;
    for (const link_map* m : project_) {
      for (std::string& name : defined_names(m->l_ld, m->l_addr)) project_names.insert(std::move(name));
    }
    for (const auto& [line, path] : s_.libraries) {
      const std::string file = resolve(path);
      // A library the process holds already (the C library, one of the
      // project's), or a copy of one under another name, would count as the
      // scenario's own: refused. What dlopen returned is what is checked, so
      // that a file swapped meanwhile is seen as what was loaded.
      const std::vector<HeldObject> before = held_objects();
      void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
      if (handle == nullptr) {
        const char* e = dlerror();
        return bad(source_, line, std::string("cannot load ") + path + ": " + (e ? e : "unknown error"));
      }
      link_map* map = nullptr;
      if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        dlclose(handle);
        return bad(source_, line, "cannot load " + path + ": the loaded object cannot be told");
      }
      if (const std::string why = not_own(map, before, project_names); !why.empty()) {
        dlclose(handle);
        return bad(source_, line, "cannot load " + path + ": " + why);
      }
      // What the library brought in with it (its DT_NEEDED, and theirs)
      // passes the same checks: a copy of a project library that arrives
      // so is no library of the scenario's own either.
      if (const std::string why = brought_in(map, before, project_names); !why.empty()) {
        dlclose(handle);
        return bad(source_, line, "cannot load " + path + ": " + why);
      }
      loaded_.push_back(map);
    }
    std::vector<const link_map*> own = project_;
    own.insert(own.end(), loaded_.begin(), loaded_.end());
    note_project_code(own);
    std::vector<void*> functions;
    for (const ScenarioRun& r : s_.runs) {
      std::string why;
      void* fn = lookup(r.name, why);
      if (fn == nullptr) return bad(source_, r.line, why);
      functions.push_back(fn);
    }
    if (const int status = build(); status != kHostOk) return status;
    if (const int status = resolve_elements(); status != kHostOk) return status;
    // Every check is passed: the outputs are opened now.
    if (out_.open && !out_.open(out_)) return kHostBadInput;
    if (out_.transcript && !names_.empty()) {
      *out_.transcript << "model " << model_ << ":";
      for (const auto& [name, e] : names_) *out_.transcript << " " << name << "=" << element_name(e);
      *out_.transcript << "\n";
    }
    int status = kHostOk;
    std::size_t next = 0;  // next setting to apply
    for (std::size_t i = 0; i < s_.runs.size() && status == kHostOk; ++i) {
      // The run's script file, read again and held for this run alone.
      ScriptRead file;
      status = read_again(i, file);
      const bool from_file = l_.script_files[i].has_value();
      // Every run starts with the menus as a host leaves them at its start.
      qz::dlm::clear_menu_selections();
      if (status == kHostOk) status = settings_before(i, next);
      if (status == kHostOk) {
        const ScenarioRun& r = s_.runs[i];
        status = run_one(r, i + 1, functions[i], from_file ? file.script : r.script,
                         from_file ? file.selections : r.selections);
      }
    }
    if (status == kHostOk) status = settings_before(s_.runs.size(), next);
    // A run that faulted may have left the model damaged: the dump and the
    // picture are guarded as the calls are.
    const struct {
      std::ostream* o;
      const char* what;
      std::function<void(std::ostream&)> write;
    } outputs[] = {{out_.dump, "the dump", [&](std::ostream& o) { write_dump(model_, o, DumpOptions{out_.records}); }},
                   {out_.svg, "the picture", [&](std::ostream& o) { write_svg(model_, o); }}};
    // A writer that crashed left its output cut: the caller keeps that
    // output's earlier file (HostOutputs::crashed), and the transcript says
    // so before its last verdict.
    std::string crashed;
    for (const auto& w : outputs) {
      if (w.o == nullptr) continue;
      const std::string writing = source_ + ": writing " + w.what + " of the model";
      const Guarded g = named_if_thrown(writing, [&] { return run_guarded([&] { w.write(*w.o); }, writing); });
      if (g.signal != 0) {
        err_ << source_ << ": writing " << w.what << " of the model crashed with " << signal_text(g.signal) << "\n";
        crashed += std::string("writing ") + w.what + " crashed with " + signal_text(g.signal) + "\n";
        if (out_.crashed) out_.crashed(*w.o);
        status = std::max(status, kHostRunFailed);
      }
    }
    if (!crashed.empty() && out_.transcript) *out_.transcript << crashed << "  FAILED\n";
    return status;
  }

 private:
  // A library path of the scenario as dlopen takes it: a relative one from
  // the scenario's folder, made absolute, so that it is never looked up in
  // the system's library path.
  std::string resolve(const std::string& path) const {
    const std::filesystem::path p(path);
    const std::filesystem::path full = p.is_absolute() || dir_.empty() ? p : dir_ / p;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(full, ec);
    return (ec ? full : absolute).string();
  }

  // The objects of the project's libraries (the deliverables and the
  // platform stand-ins) that the process holds.
  static std::vector<const link_map*> project_maps() {
    std::vector<const link_map*> out;
    for (const std::string& lib : project_libraries()) {
      void* h = dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD);
      if (h == nullptr) continue;
      link_map* map = nullptr;
      if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) out.push_back(map);
      dlclose(h);
    }
    return out;
  }

  int bad(const std::string& file, int line, const std::string& what) {
    err_ << file << ":" << line << ": " << what << "\n";
    return kHostBadInput;
  }

  // The function `name` binds to, when an allowed library defines it as a
  // function; nullptr with the reason otherwise.
  void* lookup(const std::string& name, std::string& why) const {
    dlerror();
    void* fn = dlsym(RTLD_DEFAULT, name.c_str());
    if (fn == nullptr) {
      why = "no loaded library exports " + name;
      return nullptr;
    }
    Dl_info info{};
    ElfW(Sym)* sym = nullptr;
    link_map* map = nullptr;
    if (dladdr1(fn, &info, reinterpret_cast<void**>(&sym), RTLD_DL_SYMENT) == 0 || sym == nullptr ||
        dladdr1(fn, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr) {
      why = name + " is no function of a library the scenario may call";
      return nullptr;
    }
    const unsigned type = ELF64_ST_TYPE(sym->st_info);
    static_assert(sizeof(void*) == 8, "the symbol type is read as of a 64-bit object");
    // The object that defines the symbol itself must be one of the
    // project's or one the scenario loaded.
    bool allowed = false;
    for (const link_map* m : loaded_) allowed = allowed || m == map;
    for (const link_map* m : project_) allowed = allowed || m == map;
    if (!allowed || (type != STT_FUNC && type != STT_GNU_IFUNC)) {
      why = name + " is no function of the project's libraries, the platform stand-ins or a loaded library";
      return nullptr;
    }
    return fn;
  }

  int build() {
    model_ = C_mltmi_miopen(12, 16);
    if (model_ <= 0 || C_mltmi_micrnt(model_) != 0 || C_mltmi_miactv(model_) != 0) {
      return bad(source_, s_.model_line, "no model could be opened");
    }
    const ModelBuilt built = build_model(l_.model, model_);
    if (!built.ok()) return bad(l_.model_file, built.error_line, "model: " + built.error);
    names_ = built.names;
    return kHostOk;
  }

  // Every @NAME argument names an element of the model.
  int resolve_elements() {
    for (const ScenarioRun& r : s_.runs) {
      for (const CallArgument& a : r.args) {
        if (a.kind == CallArgument::Kind::element && !a.name.empty() && names_.count(a.name) == 0) {
          return bad(source_, r.line, "no element named " + quote(a.name) + " in the model");
        }
      }
    }
    return kHostOk;
  }

  // Applies the settings lines that come before run `run` (after the last
  // run for s_.runs.size()), from setting `next` on.
  int settings_before(std::size_t run, std::size_t& next) {
    for (; next < s_.settings.size() && s_.settings[next].before_run == run; ++next) {
      const Setting& s = s_.settings[next];
      switch (s.kind) {
        case Setting::Kind::menu:
          qz::dlm::select_item(s.menu, s.column, s.item);
          break;
        case Setting::Kind::windows:
          if (out_.transcript) {
            *out_.transcript << "show windows (line " << s.line << ")\n";
            write_windows(model_, *out_.transcript);
          }
          break;
        case Setting::Kind::field:
          if (!put(s.field)) return missing(s);
          break;
        case Setting::Kind::show:
          if (!show(s.field)) return missing(s);
          break;
      }
    }
    return kHostOk;
  }

  // Reads the script file of run `run` (0-based) again into `out`, when it
  // has one: it must be what the load checked (the same mark), else the
  // run is refused.
  int read_again(std::size_t run, ScriptRead& out) {
    const std::optional<CheckedScript>& checked = l_.script_files[run];
    if (!checked) return kHostOk;
    const ScenarioRun& r = s_.runs[run];
    ScriptFileMark now;
    out = read_script_file(checked->path, &now);
    if (out.ok() && now == checked->mark) return kHostOk;
    // A file that can no longer be read says why.
    const std::string why = out.error_line == 0 && !out.error.empty() ? ": " + out.error : std::string();
    out = {};
    return bad(source_, r.line, "script " + r.script_path + " changed since the scenario was read" + why);
  }

  int missing(const Setting& s) { return bad(source_, s.line, "block " + s.field.block + " is not there (its library is not loaded)"); }

  bool put(const CommonField& f) const {
    const SettingsBlock* b = find_settings_block(f.block);
    if (b == nullptr) return false;  // the reader only lets known blocks through
    switch (f.kind) {
      case CommonField::Kind::word: {
        const auto v = static_cast<std::int32_t>(f.value);
        unsigned char bytes[4];
        std::memcpy(bytes, &v, 4);
        return b->put(4 * f.offset, bytes);
      }
      case CommonField::Kind::byte: {
        const unsigned char v = static_cast<unsigned char>(f.value);
        return b->put(f.offset, std::span<const unsigned char>(&v, 1));
      }
      case CommonField::Kind::real: {
        unsigned char bytes[8];
        std::memcpy(bytes, &f.real, 8);
        return b->put(f.offset, bytes);
      }
      case CommonField::Kind::text:
        return b->put(f.offset, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(f.text.data()),
                                                               f.text.size()));
    }
    return false;
  }

  // Writes the field to the transcript: "show BLOCK KIND N = VALUE", one
  // line a value.
  bool show(const CommonField& f) const {
    const SettingsBlock* b = find_settings_block(f.block);
    if (b == nullptr) return false;
    std::ostream* o = out_.transcript;
    const std::string head = "show " + f.block + " ";
    if (f.kind == CommonField::Kind::text) {
      const std::size_t most = f.count != 0 ? f.count : std::min(kMaxShownBytes, b->size - f.offset);
      std::vector<unsigned char> bytes(most);
      if (!b->get(f.offset, bytes)) return false;
      if (f.count == 0) {
        const auto zero = std::find(bytes.begin(), bytes.end(), 0);
        bytes.erase(zero, bytes.end());
      }
      if (o) *o << head << "text " << f.offset << " = \"" << escaped(bytes) << "\"\n";
      return true;
    }
    for (std::size_t k = 0; k < f.count; ++k) {
      if (f.kind == CommonField::Kind::word) {
        unsigned char bytes[4];
        if (!b->get(4 * (f.offset + k), bytes)) return false;
        std::int32_t v;
        std::memcpy(&v, bytes, 4);
        if (o) *o << head << "word " << f.offset + k << " = " << v << "\n";
      } else if (f.kind == CommonField::Kind::byte) {
        unsigned char v = 0;
        if (!b->get(f.offset + k, std::span<unsigned char>(&v, 1))) return false;
        if (o) *o << head << "byte " << f.offset + k << " = " << static_cast<int>(v) << "\n";
      } else {
        unsigned char bytes[8];
        if (!b->get(f.offset + 8 * k, bytes)) return false;
        double v;
        std::memcpy(&v, bytes, 8);
        if (o) *o << head << "real " << f.offset + 8 * k << " = " << plain(v) << "\n";
      }
    }
    return true;
  }

  // Plays run `r` (number `number`, function `fn`) with `script` and its
  // selection answers and writes its transcript; the stand-in's records
  // and its copy of the script are let go before it returns. Result:
  // kHostOk when it passed, else kHostRunFailed (said on `err_`).
  int run_one(const ScenarioRun& r, std::size_t number, void* fn, const qz::dlm::Script& script,
              const std::vector<qzidm::WindowAnswer>& selections) {
    const std::string what =
        std::string(r.service ? "call " : "run ") + std::to_string(number) + " " + r.name + " (line " + std::to_string(r.line) + ")";
    RunOptions options;
    options.service = r.service;
    if (r.service) {
      // A call gets a run's script checks; its result only when the
      // scenario names one, since many services return nothing.
      options.service_script = true;
      options.service_return = r.expect;
    } else {
      options.expect_return = r.expect.value_or(1);
    }
    options.remover = [](const ElementPointer& e) { take_out_preview(e); };
    options.alive = [](const ElementPointer& e) {
      int status = 1;
      C_mgqry_ptrchk(&e, &status);
      return status == 0;
    };
    // Each argument passed by address gets a zeroed cell of its own, its
    // value in front.
    const ArgumentCells cells(r.args);
    if (!cells.ok()) {
      err_ << source_ << ":" << r.line << ": " << what << ": no memory for its argument cells\n";
      return kHostRunFailed;
    }
    for (std::size_t k = 0; k < r.args.size(); ++k) {
      const CallArgument& a = r.args[k];
      unsigned char* front = cells.cell(k);
      if (a.kind == CallArgument::Kind::cell) std::memcpy(front, &a.value, sizeof a.value);
      if (a.kind == CallArgument::Kind::real_cell) std::memcpy(front, &a.real, sizeof a.real);
      if (a.kind == CallArgument::Kind::element) {
        const ElementPointer e = a.name.empty() ? a.element : names_.at(a.name);
        std::memcpy(front, &e, sizeof e);
      }
    }
    // The call runs guarded; a fault ends it and is reported below.
    Guarded guarded;
    const std::function<int()> entry = [&] {
      int returned = 0;
      guarded = run_guarded(
          [&] {
            returned = r.service ? call_with(fn, r.args, cells) : reinterpret_cast<int (*)()>(fn)();
          },
          source_ + ":" + std::to_string(r.line) + ": " + what, &cells);
      return returned;
    };
    put_selections(selections);
    // The stand-in plays a copy of its own; `script` stays for the transcript.
    // An exception out of the call ends the run, named after the call.
    RunRecord run = named_if_thrown(source_ + ":" + std::to_string(r.line) + ": " + what,
                                    [&] { return run_checked(entry, script, options); });
    if (!selections.empty()) check_selections_used(run);
    // The record holds what the transcript and the checks need: the
    // stand-in's own records go, so that memory does not grow from run to run.
    qz::dlm::clear_records();
    // After a fault the call's result and the script it did not finish say
    // nothing more: the fault is what failed.
    std::string crash;
    if (guarded.signal != 0) {
      run.problems.clear();
      if (guarded.argument >= 0) {
        crash = "argument " + std::to_string(guarded.argument + 1) + " of " + what +
                (guarded.before ? " reached before the start of its " : " overflowed its ") +
                std::to_string(kArgumentBytes) + " bytes";
      } else {
        crash = what + " crashed with " + signal_text(guarded.signal);
      }
    }
    if (out_.transcript) {
      std::ostream& o = *out_.transcript;
      o << what << "\n";
      write_dialogue(run, script, o);
      if (guarded.signal == 0 && (!r.service || r.expect)) o << "  returned " << run.returned << "\n";
      for (std::size_t k = 0; k < r.args.size(); ++k) {
        const CallArgument& a = r.args[k];
        if (!a.by_address()) continue;
        const unsigned char* front = cells.cell(k);
        o << "  argument " << k + 1 << " holds ";
        if (a.kind == CallArgument::Kind::cell) {
          std::int32_t v;
          std::memcpy(&v, front, sizeof v);
          o << v << "\n";
        } else if (a.kind == CallArgument::Kind::real_cell) {
          double v;
          std::memcpy(&v, front, sizeof v);
          o << plain(v) << "\n";
        } else {
          ElementPointer e;
          std::memcpy(&e, front, sizeof e);
          o << element_name(e) << "\n";
        }
      }
      if (!crash.empty()) o << "  " << crash << "\n";
      for (const auto& p : run.problems) o << "  problem: " << p << "\n";
      o << (run.sound() && crash.empty() ? "  passed\n" : "  FAILED\n");
    }
    // The transcript is written: the stand-in's copy of the script goes too.
    qz::dlm::set_script({});
    if (run.sound() && crash.empty()) return kHostOk;
    for (const auto& f : run.faults) err_ << source_ << ":" << r.line << ": " << r.name << ": fault: " << f << "\n";
    for (const auto& p : run.problems) err_ << source_ << ":" << r.line << ": " << r.name << ": " << p << "\n";
    if (!crash.empty()) err_ << source_ << ":" << r.line << ": " << crash << "\n";
    return kHostRunFailed;
  }

  const LoadedScenario& l_;
  const Scenario& s_;
  std::string source_;
  HostOutputs out_;
  std::ostream& err_;
  std::filesystem::path dir_;
  std::vector<link_map*> loaded_;         // the libraries the scenario loaded
  std::vector<const link_map*> project_;  // the project's libraries in the process
  std::map<std::string, ElementPointer> names_;
  int model_ = 0;
};

// ---- the supervisor ----

pid_t g_runner = 0;                            // the supervisor's runner
volatile std::sig_atomic_t g_passed_on = 0;   // the last end signal passed on to it, 0 none

// In the supervisor: an end signal goes on to the runner, whose end
// decides how the supervisor ends.
extern "C" void on_supervisor_signal(int signal) {
  g_passed_on = signal;
  if (g_runner > 0) ::kill(g_runner, signal);
}

extern "C" void on_child_ended(int) {}

// What the supervisor has heard from the runner.
struct Heard {
  std::array<std::string, kMaxWorkFiles> named;  // per slot, the named work file that exists, empty none
  bool replacing = false;                        // the outputs were being replaced
  std::optional<int> verdict;                    // the run's status
  int signal = 0;                                // the end signal the runner said ended it, 0 none
};

// Reads the whole reports in `pending` into `heard`, leaving a part one.
void take_reports(std::string& pending, Heard& heard) {
  std::size_t at = 0;
  while (pending.size() - at >= sizeof(ReportHead)) {
    ReportHead head;
    std::memcpy(&head, pending.data() + at, sizeof head);
    if (pending.size() - at < sizeof head + head.length) break;
    const std::string path = pending.substr(at + sizeof head, head.length);
    at += sizeof head + head.length;
    const std::size_t slot = head.slot < kMaxWorkFiles ? head.slot : 0;
    switch (static_cast<Report>(head.kind)) {
      case Report::named: heard.named[slot] = path; break;
      case Report::unnamed: heard.named[slot].clear(); break;
      case Report::opened: break;
      case Report::replacing: heard.replacing = true; break;
      case Report::verdict:
        if (!heard.verdict) heard.verdict = head.value;
        break;
      case Report::signal: heard.signal = head.value; break;
    }
  }
  pending.erase(0, at);
}

// Waits for the runner `runner` to end, reading its reports from `from`;
// then ends as start_supervised says.
int supervise(pid_t runner, int from) {
  g_runner = runner;
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction pass {};
  pass.sa_handler = on_supervisor_signal;
  sigemptyset(&pass.sa_mask);
  const sigset_t ends = end_signals();
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&ends, s) != 1) continue;
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &pass, nullptr);
  }
  // The end of the runner wakes the wait below: SIGCHLD is held but for
  // the wait itself, so that none comes unseen between the check and it.
  struct sigaction child {};
  child.sa_handler = on_child_ended;
  sigemptyset(&child.sa_mask);
  sigaction(SIGCHLD, &child, nullptr);
  sigset_t held, waiting;
  sigemptyset(&held);
  sigaddset(&held, SIGCHLD);
  sigprocmask(SIG_BLOCK, &held, &waiting);
  sigdelset(&waiting, SIGCHLD);

  Heard heard;
  std::string pending;
  std::array<char, kMaxReport> buf{};
  int status = 0;
  bool open = true;  // the pipe may still bring reports
  for (;;) {
    const pid_t ended = ::waitpid(runner, &status, open ? WNOHANG : 0);
    if (ended == runner || (ended < 0 && errno != EINTR)) break;
    if (ended < 0) continue;
    pollfd p{from, POLLIN, 0};
    if (::ppoll(&p, 1, nullptr, &waiting) <= 0) continue;
    const ssize_t n = ::read(from, buf.data(), buf.size());
    if (n > 0) {
      pending.append(buf.data(), static_cast<std::size_t>(n));
      take_reports(pending, heard);
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  // What the runner wrote just before it ended (a process it started may
  // still hold the pipe: what is there now is all that counts).
  ::fcntl(from, F_SETFL, ::fcntl(from, F_GETFL) | O_NONBLOCK);
  for (ssize_t n; (n = ::read(from, buf.data(), buf.size())) > 0;) pending.append(buf.data(), static_cast<std::size_t>(n));
  take_reports(pending, heard);
  ::close(from);
  sigprocmask(SIG_SETMASK, &waiting, nullptr);
  const bool by_signal = WIFSIGNALED(status);
  const int code = by_signal ? WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  // An end signal that ended the runner as it was told ends this one too.
  if (by_signal && code != 0 && (code == g_passed_on || code == heard.signal)) end_by_signal(code);
  const auto how = [&] {
    return by_signal ? "signal " + std::to_string(code) : "status " + std::to_string(code);
  };
  if (heard.verdict) {
    // The run was over: whatever ended the process afterwards (a library's
    // destructor) does not change its status.
    if (by_signal || code != *heard.verdict) {
      std::cerr << "qzhost: the process ended " << (by_signal ? "by " : "with ") << how()
                << " after the run was over; the run's status " << *heard.verdict << " stands\n";
    }
    return *heard.verdict;
  }
  for (const std::string& path : heard.named) {
    if (!path.empty()) ::unlink(path.c_str());
  }
  std::cerr << "qzhost: the run ended without a verdict (" << how() << ")"
            << (heard.replacing ? "; its outputs may be partly replaced\n" : "; no output file is replaced\n");
  return kHostRunFailed;
}

}  // namespace

int start_supervised() {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  const pid_t supervisor = ::getpid();
  const pid_t runner = ::fork();
  if (runner < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return -1;
  }
  if (runner > 0) {
    ::close(pipe_ends[1]);
    return supervise(runner, pipe_ends[0]);
  }
  ::close(pipe_ends[0]);
  // The runner ends with its supervisor (one ended by SIGKILL): its
  // unnamed work files go with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != supervisor) ::_exit(kHostRunFailed);
  g_report = pipe_ends[1];
  return -1;
}

void install_process_ends() {
  g_main_thread = this_thread();
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  action.sa_mask = end_signals();
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&action.sa_mask, s) != 1) continue;
    // A signal the process was started with ignored (nohup) stays ignored.
    struct sigaction was {};
    if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
  std::atexit(on_early_exit);
  std::at_quick_exit(on_early_quick_exit);
  // A fault outside any guarded region (in the host's own code, between the
  // calls) has nothing to go back to: the handler says so, removes the work
  // files and ends with 1. It runs on a stack of its own, so that a stack
  // overflow reaches it too; a guarded region puts these back at its end.
  static std::array<unsigned char, kHandlerStackBytes> process_stack;
  stack_t stack{};
  stack.ss_sp = process_stack.data();
  stack.ss_size = process_stack.size();
  sigaltstack(&stack, nullptr);
  struct sigaction fault {};
  fault.sa_sigaction = on_fault;
  fault.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&fault.sa_mask);
  for (int s : kFaultSignals) sigaction(s, &fault, nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer ends the process itself on a memory error it finds (no
  // signal): its last act is to remove the work files too.
  __sanitizer_set_death_callback(on_sanitizer_death);
#endif
}

EndSignalsHeld::EndSignalsHeld() {
  const sigset_t set = end_signals();
  sigprocmask(SIG_BLOCK, &set, &old_);
}

EndSignalsHeld::~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

namespace {

// Lets go of the slot's file with no name, if it holds one.
void close_unnamed(WorkFile& w) {
  if (w.unnamed >= 0) ::close(w.unnamed);
  w.unnamed = -1;
}

// Removes the slot's named work file, if it has one. Call with the end
// signals held.
void remove_named(std::size_t slot) {
  WorkFile& w = g_work[slot];
  if (w.made != 0) {
    ::unlink(w.path.data());
    report(Report::unnamed, slot);
  }
  w.made = 0;
}

// A name ".qzhostXXXXXX" in `folder` with six random letters or digits.
std::string random_name(const std::string& folder) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, 6> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    const auto t = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<unsigned char>(t >> (8 * k));
  }
  std::string name = folder + "/.qzhost";
  for (unsigned char b : bytes) name += kLetters[b % kLetters.size()];
  return name;
}

}  // namespace

int make_unnamed_work_file(std::size_t slot, const std::string& folder) {
  if (slot >= g_work.size()) {
    errno = EINVAL;
    return -1;
  }
  // The file gets its name through its entry in /proc (a link from a
  // descriptor itself needs a capability): without /proc there is none.
  static const bool can_link = ::access("/proc/self/fd", X_OK) == 0;
  if (!can_link) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const EndSignalsHeld held;
  WorkFile& w = g_work[slot];
  remove_named(slot);
  close_unnamed(w);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without such files says so in one of these ways.
    if (errno == EISDIR || errno == EINVAL) errno = EOPNOTSUPP;
    return -1;
  }
  w.unnamed = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (w.unnamed < 0) {
    const int why = errno;
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

int make_work_file(std::size_t slot, const std::string& name_template, std::string& path) {
  if (slot >= g_work.size()) {
    errno = EINVAL;
    return -1;
  }
  WorkFile& w = g_work[slot];
  if (name_template.size() >= w.path.size()) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const EndSignalsHeld held;
  remove_named(slot);
  close_unnamed(w);
  std::memcpy(w.path.data(), name_template.c_str(), name_template.size() + 1);
  const int fd = ::mkostemp(w.path.data(), O_CLOEXEC);
  if (fd >= 0) {
    w.made = 1;
    path = w.path.data();
    report(Report::named, slot, 0, w.path.data());
  }
  return fd;
}

bool replace_with_work_file(std::size_t slot, const std::string& target) {
  if (slot >= g_work.size()) return false;
  WorkFile& w = g_work[slot];
  const EndSignalsHeld held;
  if (w.unnamed >= 0) {
    // Named beside the target (a link cannot replace a file), then renamed
    // over it.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const std::string from = "/proc/self/fd/" + std::to_string(w.unnamed);
    for (int tries = 0;; ++tries) {
      const std::string name = random_name(folder.empty() ? "." : folder);
      if (name.size() >= w.path.size()) {
        errno = ENAMETOOLONG;
        return false;
      }
      if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        std::memcpy(w.path.data(), name.c_str(), name.size() + 1);
        w.made = 1;
        report(Report::named, slot, 0, w.path.data());
        break;
      }
      if (errno != EEXIST || tries >= 100) return false;
    }
    close_unnamed(w);
  }
  if (w.made == 0) return false;
  if (::rename(w.path.data(), target.c_str()) != 0) return false;
  w.made = 0;
  report(Report::unnamed, slot);
  return true;
}

void discard_work_file(std::size_t slot) {
  if (slot >= g_work.size()) return;
  const EndSignalsHeld held;
  remove_named(slot);
  close_unnamed(g_work[slot]);
}

void discard_work_files() {
  const EndSignalsHeld held;
  for (std::size_t k = 0; k < g_work.size(); ++k) {
    remove_named(k);
    close_unnamed(g_work[k]);
  }
}

void set_run_in_progress(bool in_progress) {
  g_in_progress = in_progress ? 1 : 0;
  if (in_progress) report(Report::opened);
}

void report_replacing() { report(Report::replacing); }

void report_verdict(int status, bool written) {
  if (g_over != 0) return;
  g_status = status;
  g_written = written ? 1 : 0;
  g_over = 1;
  report(Report::verdict, written ? 1 : 0, status);
}

int load_scenario(Scenario scenario, const std::string& source, LoadedScenario& out, std::ostream& errors) {
  out = LoadedScenario{};
  if (!scenario.ok()) {
    errors << source << ":" << scenario.error_line << ": " << scenario.error << "\n";
    return kHostBadInput;
  }
  out.source = source;
  out.inputs.push_back(source);
  const std::filesystem::path dir = std::filesystem::path(source).parent_path();
  const auto resolve = [&](const std::string& path) {
    const std::filesystem::path p(path);
    return (p.is_absolute() || dir.empty() ? p : dir / p).string();
  };
  const auto bad = [&](const std::string& file, int line, const std::string& what) {
    errors << file << ":" << line << ": " << what << "\n";
    return kHostBadInput;
  };
  out.model_file = source;
  out.model = scenario.model;
  if (!scenario.model_path.empty()) {
    std::string text, why;
    out.model_file = scenario.model_path;
    out.inputs.push_back(resolve(scenario.model_path));
    if (!read_file(resolve(scenario.model_path), kMaxModelBytes, text, why)) {
      return bad(source, scenario.model_line, why);
    }
    out.model = read_model_text(text, 1, Quoting::parsed);
    if (!out.model.ok()) return bad(out.model_file, out.model.error_line, "model: " + out.model.error);
  }
  // Each script file is read and checked whole, then let go: its run reads
  // it again, so that no more than one run's script is held at a time.
  for (const ScenarioRun& r : scenario.runs) {
    if (r.script_path.empty()) {
      out.script_files.emplace_back();
      continue;
    }
    const std::string file = resolve(r.script_path);
    out.inputs.push_back(file);
    CheckedScript checked;
    if (const ScriptRead read = read_script_file(file, &checked.mark); !read.ok()) {
      return bad(r.script_path, read.error_line, read.error);
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    checked.path = ec ? file : absolute.string();
    out.script_files.emplace_back(std::move(checked));
  }
  for (const auto& [line, path] : scenario.libraries) out.inputs.push_back(resolve(path));
  out.scenario = std::move(scenario);
  return kHostOk;
}

int load_scenario_file(const std::string& path, LoadedScenario& out, std::ostream& errors) {
  std::string text, why;
  if (!read_file(path, kMaxScenarioBytes, text, why)) {
    errors << path << ":0: " << why << "\n";
    return kHostBadInput;
  }
  return load_scenario(read_scenario(text), path, out, errors);
}

int run_loaded(const LoadedScenario& loaded, const HostOutputs& outputs, std::ostream& errors) {
  return Host(loaded, outputs, errors).run();
}

int run_scenario(const Scenario& scenario, const std::string& source, const HostOutputs& outputs,
                 std::ostream& errors) {
  LoadedScenario loaded;
  if (const int status = load_scenario(scenario, source, loaded, errors); status != kHostOk) return status;
  return run_loaded(loaded, outputs, errors);
}

int run_scenario_file(const std::string& path, const HostOutputs& outputs, std::ostream& errors) {
  LoadedScenario loaded;
  if (const int status = load_scenario_file(path, loaded, errors); status != kHostOk) return status;
  return run_loaded(loaded, outputs, errors);
}

}  // namespace qz::host
