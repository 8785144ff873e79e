// Child processes: start without waiting, wait for all, wait for one,
// collect one named start that has ended without waiting, give back the slot
// of a start that failed, and count the waits that emptied the table.
//
// Every recorded start gets a serial of its own beside its handle. A handle
// is a process id, which the system may give to a new child once the old
// one was collected; a serial comes round again only after 4,294,967,295
// more starts, so a caller that collects by handle and serial reaches its
// own start or nothing.
//
// Workload: user-exit programs, a few per drawing started, called or filed;
// at most 30 children are recorded between two waits.
#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys.h"
#include "sys_state.h"
#include "winkrnl.h"

namespace {

constexpr int kSlots = 30;     // size of the child table
constexpr int kNoChild = -999; // result of a wait that collected nothing
constexpr int kFree = -1;      // a free slot

// The child table: nPID children started and not yet collected, their
// handles in PID[0 .. nPID - 1] (a failed start keeps a free slot).
struct ChildTable {
  int count = 0;                // recorded slots, children and failed starts
  std::array<int, kSlots> slot; // handles; kFree for a failed start
  std::array<unsigned, kSlots> serial{};  // serial of the start in each slot
  unsigned last_serial = 0;     // serial of the latest recorded start (0: none yet)
  // The last start recorded a failed start, whose free slot is then the
  // last recorded one (removals only move later slots down); cleared by
  // the next start and whenever the table is emptied.
  bool last_start_failed = false;
  unsigned emptied = 0;         // waits that have left no child recorded
  ChildTable() { slot.fill(kFree); }
  void forget_all() {
    slot.fill(kFree);
    serial.fill(0);
    count = 0;
  }
  // Ends a wait. A wait that leaves no child recorded (failed starts aside)
  // is counted: every handle the table held may now be reused by the
  // system for a new child.
  void end_wait() {
    if (count == 0) last_start_failed = false;
    const auto recorded = std::span{slot}.first(static_cast<std::size_t>(count));
    if (std::ranges::all_of(recorded, [](int h) { return h == kFree; })) ++emptied;
  }
  // Records a start in the next slot; its serial.
  unsigned record(int handle) {
    if (++last_serial == 0) last_serial = 1;  // 0 names no start
    slot[count] = handle;
    serial[count] = last_serial;
    ++count;
    return last_serial;
  }
  // Gives up slot i: the later slots move down by one.
  void remove(int i) {
    for (int j = i; j + 1 < kSlots; ++j) {
      slot[j] = slot[j + 1];
      serial[j] = serial[j + 1];
    }
    slot[kSlots - 1] = kFree;
    serial[kSlots - 1] = 0;
    --count;
  }
};

ChildTable& table() {
  static ChildTable t;
  return t;
}

bool has_blank(std::string_view a) { return a.find_first_of(" \t") != std::string_view::npos; }

// An argument after the first, written so that the child's start-up gives
// it back whole: quoted when it holds a blank or is empty, each inner quote
// written three times, backslashes before a quote doubled.
std::string quote_argument(std::string_view a) {
  const bool quoted = a.empty() || has_blank(a);
  std::string out;
  if (quoted) out += '"';
  std::size_t slashes = 0;
  for (const char c : a) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      out.append(2 * slashes, '\\');
      out += "\"\"\"";
    } else {
      out.append(slashes, '\\');
      out += c;
    }
    slashes = 0;
  }
  if (quoted) {
    out.append(2 * slashes, '\\');
    out += '"';
  } else {
    out.append(slashes, '\\');
  }
  return out;
}

// Outcome of asking one recorded child.
enum class Poll { Running, Collected, Failed };

Poll poll_child(int handle, int& exit_code) {
  uint32_t code = 0;
  if (!GetExitCodeProcess(handle, &code)) return Poll::Failed;
  if (code == QZK_STILL_ACTIVE) return Poll::Running;
  int status = 0;
  const QzkHandle r = qzk_cwait(&status, handle);
  if (r == QZK_INVALID_HANDLE) {
    if (errno != ECHILD) return Poll::Failed;
    status = static_cast<int>(code);
  }
  if (status == -1) return Poll::Failed;
  exit_code = status;
  return Poll::Collected;
}

}  // namespace

extern "C" {

QZ_API int SYS_proc_start(const char* program, const char* const* arguments, unsigned* serial) {
  sysnt::clear_error();
  if (serial != nullptr) *serial = 0;
  ChildTable& t = table();
  t.last_start_failed = false;
  if (program == nullptr || arguments == nullptr || t.count >= kSlots) {
    sysnt::set_error(SYS_ERR_INVALID);
    return -1;
  }
  // The first argument takes no escapes in the child's start-up, so a
  // double quote in it would move the boundaries of every argument.
  if (arguments[0] != nullptr && std::string_view{arguments[0]}.find('"') != std::string_view::npos) {
    sysnt::set_error(SYS_ERR_INVALID);
    return -1;
  }
  std::vector<std::string> copies;
  std::vector<const char*> argv;
  try {
    for (const char* const* a = arguments; *a != nullptr; ++a) {
      if (a == arguments) {
        copies.push_back(has_blank(*a) ? "\"" + std::string{*a} + "\"" : std::string{*a});
      } else {
        copies.push_back(quote_argument(*a));
      }
    }
    for (const std::string& c : copies) argv.push_back(c.c_str());
    argv.push_back(nullptr);
  } catch (const std::bad_alloc&) {
    sysnt::set_error(SYS_ERR_NOMEM);
    return -1;
  }
  const QzkHandle child = qzk_spawnv(program, argv.data());
  const int result = child == QZK_INVALID_HANDLE ? -1 : static_cast<int>(child);
  if (result == -1) sysnt::set_error(SYS_ERR_FROM_CRT);
  const unsigned recorded = t.record(result);
  if (serial != nullptr) *serial = recorded;
  t.last_start_failed = result == -1;
  return result;
}

QZ_API int SYS_proc_invoke(const char* program, const char* const* arguments) {
  return SYS_proc_start(program, arguments, nullptr);
}

QZ_API int SYS_proc_wait(void) {
  ChildTable& t = table();
  int result = kNoChild;
  bool running;
  do {
    running = false;
    for (int i = 0; i < t.count; ++i) {
      if (t.slot[i] == kFree) continue;
      int code = 0;
      const Poll p = poll_child(t.slot[i], code);
      if (p == Poll::Running) {
        running = true;
        continue;
      }
      if (p == Poll::Failed) {
        t.forget_all();
        result = kNoChild;
        running = false;
        break;
      }
      t.slot[i] = kFree;
      result = code;
    }
    Sleep(100);
  } while (running);
  t.count = 0;
  t.end_wait();
  return result;
}

QZ_API int SYS_proc_1wait(int* handle) {
  ChildTable& t = table();
  bool running;
  do {
    running = false;
    for (int i = 0; i < t.count; ++i) {
      if (t.slot[i] == kFree) continue;
      int code = 0;
      const int child = t.slot[i];
      const Poll p = poll_child(child, code);
      if (p == Poll::Running) {
        running = true;
        continue;
      }
      if (p == Poll::Failed) {
        t.forget_all();
        t.end_wait();
        return kNoChild;
      }
      t.remove(i);
      t.end_wait();
      if (handle != nullptr) *handle = child;
      return code;
    }
    Sleep(100);
  } while (running);
  t.count = 0;
  t.end_wait();
  return kNoChild;
}

QZ_API int SYS_proc_collect(int handle, unsigned serial, int* exit_code) {
  ChildTable& t = table();
  if (handle == kFree || serial == 0) return -1;
  for (int i = 0; i < t.count; ++i) {
    if (t.slot[i] != handle || t.serial[i] != serial) continue;
    int code = 0;
    const Poll p = poll_child(handle, code);
    if (p == Poll::Running) return 0;
    t.remove(i);
    if (p == Poll::Failed) return -1;
    if (exit_code != nullptr) *exit_code = code;
    return 1;
  }
  return -1;
}

QZ_API int SYS_proc_release_failed(void) {
  ChildTable& t = table();
  if (!t.last_start_failed || t.count == 0 || t.slot[t.count - 1] != kFree) return 0;
  t.last_start_failed = false;
  --t.count;
  return 1;
}

QZ_API unsigned SYS_proc_emptied(void) { return table().emptied; }

}  // extern "C"
