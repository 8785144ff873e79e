// Guarded calls (guarded_calls.h): the fault handlers, the region each
// call runs in and the project's code ranges they are told.
//
// Workload: one region at a time, a few per run.
#include "guarded_calls.h"

#include <elf.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "load_checks.h"
#include "process_ends.h"

namespace qz::host {
namespace {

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
  // A child a called function forked is none of the host's: the fault takes
  // its default action there.
  if (in_runners_child()) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal);
    return;
  }
  // A thread of a library's own is no call the host runs: there is
  // nothing to go back to on it (the region's jump belongs to its own
  // thread's stack).
  const int thread = this_thread();
  if (g_region != 0 ? thread != g_region_thread : main_thread() != 0 && thread != main_thread()) {
    SignalText t;
    t.add("qzhost: a thread the host did not start crashed with signal ").add_number(signal);
    t.add(" (").add(signal_name(signal)).add(")");
    end_at_once(t, signal);
  }
  if (g_region == 0) {
    // Not from a guarded region: nothing to go back to.
    SignalText t;
    t.add("qzhost: crashed with signal ").add_number(signal).add(" (").add(signal_name(signal)).add(")");
    end_at_once(t, signal);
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
    end_at_once(t, signal);
  }
  siglongjmp(g_jump, 1);
}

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
    sigprocmask(SIG_SETMASK, nullptr, &mask_);
    g_region_thread = this_thread();
    g_region = 1;
  }
  ~FaultRegion() {
    g_region = 0;
    for (std::size_t i = 0; i < kFaultSignals.size(); ++i) sigaction(kFaultSignals[i], &old_[i], nullptr);
    sigaltstack(&old_stack_, nullptr);
    g_cells = GuardedCells{};
    after_library_call(mask_);
  }
  FaultRegion(const FaultRegion&) = delete;
  FaultRegion& operator=(const FaultRegion&) = delete;

  Guarded result() const { return {g_signal, g_argument, g_before != 0}; }

 private:
  stack_t old_stack_{};
  std::array<struct sigaction, kFaultSignals.size()> old_{};
  sigset_t mask_{};  // the signal mask before the region
};

}  // namespace

Guarded run_guarded(const std::function<void()>& fn, std::string_view what, const ArgumentCells* cells) {
  FaultRegion region(cells, what);
  if (sigsetjmp(g_jump, 1) == 0) fn();
  return region.result();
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
void install_fault_handlers() {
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
}

}  // namespace qz::host
