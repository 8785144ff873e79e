// Calls into a library run guarded: the arguments passed by address are
// cells of kArgumentBytes in one mapping, each with 64 KiB of inaccessible
// pages on each side (ArgumentCells), and the call runs in a guarded
// region (run_guarded) whose fault handlers jump back out of it on a fault,
// naming the signal and, on a cell's guard, the argument. The process goes
// on from a fault only where that is safe (on a guard, or in the project's
// code: the host program, the project's libraries, the scenario's own);
// after an abort or a fault in other code (the C library's allocator, say,
// which may hold its lock) it says so and ends at once (end_at_once in
// process_ends.h), and so does a fault on a thread the host did not start
// (it has nothing to go back to) and a fault outside any region. In a
// process other than the runner (a child a called function forked) a
// fault takes its default action. Each region puts back, at its end, the
// host's actions of the end signals and the runner's signal mask as it was
// before the call (after_library_call).
//
// Workload: one guarded region at a time, on the thread that runs the
// calls.
#pragma once

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace qz::host {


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

// How a guarded region ended.
struct Guarded {
  int signal = 0;        // the fault signal that ended it, 0 when it ran to its end
  int argument = -1;     // the argument (0-based) whose guard the fault hit, -1 none
  bool before = false;   // that guard lies before the cell
};

// Runs `fn` with the fault handlers installed (the cells' guards named to
// them); a fault ends it where it happened. `what` names it in the message
// of a fault that ends the process. The signal mask is put back at its end.
Guarded run_guarded(const std::function<void()>& fn, std::string_view what, const ArgumentCells* cells = nullptr);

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

// Counts the executable segments of the host program and of the objects
// `maps` as the project's code (a fault there may be gone on from).
void note_project_code(const std::vector<const link_map*>& maps);

// Installs the fault handlers outside any region (a fault in the host's
// own code between the calls, or on another thread, ends the process at
// once), on a signal stack of their own so that a stack overflow reaches
// them. Called by install_process_ends.
void install_fault_handlers();

}  // namespace qz::host
