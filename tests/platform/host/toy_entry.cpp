// A test's own module entries for the host program's end-to-end tests,
// built as a shared library that a scenario loads. The toy command loop
// (block 15, menu 1): pick a line (mask 1), then place a circle of radius 1
// and a line from the picked line's start to the placed position, with a
// rubber-band preview (a point at the cursor, or at a hovered point) over
// the wait for an indication or a confirm (mask 0xB); the end leaves it.
// Beside it an entry that takes every kind of answer (mask 0x4F) until the
// end, reading what each gave; an entry that leaves its message block open
// and returns 0; a service call that doubles a value into a cell, and one
// that writes a long text into its out-argument, as services that return
// texts and records do; and the ill-behaved ones the host must survive: one
// that calls exit(), quick_exit() or _exit(), one that raises a signal,
// one that aborts, one that throws, one that faults inside the C library,
// one that sleeps (to be interrupted), one that writes past its argument,
// one that moves the current model's data block onto an inaccessible
// mapping, so that the host's dump and picture writers crash, ones whose
// own thread faults or runs out of stack, one that makes the library's
// destructor crash or call exit() when the process ends, and one that can
// give the model interface a null pointer where it takes an address.
//
// Workload: a few waits per run; the answers entry up to a script's
// 100,000 steps.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

#include "qzdlm.h"
#include "qzincl.h"
#include "qzvmi1.h"

namespace {

constexpr int kPoint = 1, kLine = 2, kCircle = 3;

struct Toy {
  double last[2] = {0.0, 0.0};  // where the preview showed the element last
};

ElementPointer store(int type, int subtype, int n, const double* data) {
  const std::int32_t values[QZ_HEADER_VALUES] = {type, subtype, 1};
  ElementPointer e{};
  int status = -1;
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm(values, n, data, &work, &e, &status);
  return status == 0 ? e : ElementPointer{e.model, 0};
}

// A point element at the cursor (event 2) or at a hovered point (event 1).
int preview(int event, void* data, ElementPointer* out) {
  Toy& t = *static_cast<Toy*>(data);
  double at[2] = {0.0, 0.0};
  if (event == 2) {
    DLM_attn_ind(at);
  } else if (event == 1) {
    ElementPointer e{}, second{};
    std::int32_t type[2] = {0, 0}, fourth = 0;
    DLM_attn_select(&e, type, &second, &fourth, at);
    if (type[0] != kPoint || C_mgqry_retrve(&e, 2, 0, at) != 0) return 0;
  } else {
    return 0;
  }
  t.last[0] = at[0];
  t.last[1] = at[1];
  out[0] = store(kPoint, 0, 2, at);
  return out[0].index != 0 ? 1 : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int qzhost_toy_main(void) {
  Toy t;
  DLM_menu_setblock(15);
  DLM_msg_setblock(15);
  DLM_menu_setid(1);
  int event = 0;
  while (true) {
    DLM_msg_pcmsg(12);
    DLM_attn_attn(0x1, &event);
    DLM_msg_clrlin(3);
    if (event == 6) break;
    if (event != 1) continue;
    ElementPointer picked{}, second{};
    std::int32_t type[2] = {0, 0}, fourth = 0;
    double at[2];
    DLM_attn_select(&picked, type, &second, &fourth, at);
    DLM_msg_pcmsgi(20, 2, type);
    double line[5];
    if (type[0] != kLine || C_mgqry_retrve(&picked, 5, 0, line) != 0) continue;
    DLM_msg_pcmsg(21);
    DLM_smart_rubber(3, &preview, &t);
    DLM_attn_attn(0xB, &event);
    DLM_msg_clrlin(3);
    if (event == 6) break;
    if (event == 2) DLM_attn_ind(t.last);
    if (event == 2 || event == 4) {
      const double circle[5] = {t.last[0], t.last[1], 1.0, 0.0, 6.283185307179586};
      store(kCircle, 0, 5, circle);
      // From the picked line's start (c (a, b) + s1 (b, -a)) to the placed position.
      const double x1 = line[2] * line[0] + line[3] * line[1], y1 = line[2] * line[1] - line[3] * line[0];
      const double dx = t.last[0] - x1, dy = t.last[1] - y1;
      double len = dx * dx + dy * dy;
      if (len > 0.0) {
        len = std::sqrt(len);
        // Normal to the left of the direction from the start to the placed
        // position, so the parameter grows from the first point to the second.
        const double a = -dy / len, b = dx / len, c = a * x1 + b * y1;
        const double joined[5] = {a, b, c, b * x1 - a * y1, b * t.last[0] - a * t.last[1]};
        store(kLine, 0, 5, joined);
      }
      DLM_msg_pcmsgd(22, 2, t.last);
    }
  }
  DLM_msg_endblock(15);
  DLM_menu_endblock(15);
  return 1;
}

// Waits with mask 0x4F (pick, indicate, key-in, confirm, pop-up) until the
// end, and reads each answer as a function would. Returns 1.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_answers(void) {
  for (int event = 0; event != 6;) {
    DLM_attn_attn(0x4F, &event);
    if (event == 1) {
      ElementPointer picked{}, second{};
      std::int32_t type[2] = {0, 0}, fourth = 0;
      double at[2];
      DLM_attn_select(&picked, type, &second, &fourth, at);
    } else if (event == 2) {
      double at[2];
      DLM_attn_ind(at);
    } else if (event == 3) {
      char text[80];
      int length = 0;
      DLM_attn_keytext(sizeof text, &length, text);
    } else if (event == 5) {
      int menu = 0, item = 0;
      DLM_attn_mnuslt(&menu, &item);
    }
  }
  return 1;
}

extern "C" __attribute__((visibility("default"))) int qzhost_toy_unbalanced(void) {
  DLM_menu_setblock(9);
  DLM_msg_setblock(9);
  int event = 0;
  DLM_attn_attn(0x1, &event);
  DLM_menu_endblock(9);
  return 0;
}

// *cell := 2 * mode; shows message 30 with the mode. Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_service(int mode, std::int32_t* cell) {
  const std::int32_t v[1] = {mode};
  DLM_msg_pcmsgi(30, 1, v);
  if (cell != nullptr) *cell = 2 * mode;
  return 0;
}

// Writes n bytes 'x' (at most 4000) from `out`, then a zero byte. Returns n.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_fill(char* out, int n) {
  if (out == nullptr || n < 0 || n > 4000) return 0;
  for (int k = 0; k < n; ++k) out[k] = 'x';
  out[n] = '\0';
  return n;
}

// Ends the process with exit(status), as a function that gives up does.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_exit(int status) { std::exit(status); }

// Ends the process with quick_exit(status) or _exit(status), which no
// handler of exit() sees.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_quick_exit(int status) { std::quick_exit(status); }
extern "C" __attribute__((visibility("default"))) int qzhost_toy_bare_exit(int status) { ::_exit(status); }

// Raises `signal`, as a callee's alarm() or a file size limit does. Returns 0
// when the signal did not end the process.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_raise(int signal) {
  std::raise(signal);
  return 0;
}

namespace {

// Writes into an inaccessible page: a fault of the calling thread.
void fault_here() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

// Recurses until its thread's stack runs out.
int deeper(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  int (*volatile next)(int) = deeper;
  return next(depth + 1) + frame[0];
}

int g_at_end = 0;  // what the destructor does: 0 nothing, 1 fault, 2 exit(3)

__attribute__((destructor)) void at_end() {
  if (g_at_end == 1) fault_here();
  if (g_at_end == 2) std::exit(3);
}

}  // namespace

// A thread of the library's own that faults while the call waits for it.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_thread_fault(void) {
  std::thread(fault_here).join();
  return 0;
}

// A thread of the library's own that runs out of stack (it has no signal
// stack of its own) while the call waits for it.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_thread_overflow(void) {
  std::thread([] { deeper(0); }).join();
  return 0;
}

// Makes the library's destructor, when the process ends, fault (`how` 1)
// or call exit(3) (`how` 2); `how` 3, 4 and 5 register an exit hook now
// (it runs before the hooks registered earlier) that calls _exit(3),
// exit(3) or quick_exit(3). Returns 0.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_at_end(int how) {
  if (how == 3) {
    std::atexit([] { ::_exit(3); });
    return 0;
  }
  if (how == 4) {
    std::atexit([] { std::exit(3); });
    return 0;
  }
  if (how == 5) {
    std::atexit([] { std::quick_exit(3); });
    return 0;
  }
  g_at_end = how;
  return 0;
}

// Aborts with a second thread running, as the allocator does on a damaged
// heap.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_abort(void) {
  std::thread([] { std::this_thread::sleep_for(std::chrono::seconds(30)); }).detach();
  std::abort();
}

// Faults inside the C library: the length of the text at `address`.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_length_at(int address) {
  const char* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(address));
  return static_cast<int>(std::strlen(text));
}

// Reads one byte past the end of a block of `size` bytes of the heap, as
// a callee with an off-by-one does: the sanitizer build reports it and ends
// the process. Gives the byte read.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_read_past_block(int size) {
  const auto block = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
  return *static_cast<volatile unsigned char*>(block.get() + size);
}

// Sleeps `ms` milliseconds: a run that is long enough to be interrupted.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 0;
}

// Writes `value` at `offset` bytes from `cell`: a callee that reaches past
// its argument.
// `other` is a further argument, whose cell the write must not reach.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_poke(unsigned char* cell, int offset, int value,
                                                                      std::int32_t* other) {
  static_cast<void>(other);
  cell[offset] = static_cast<unsigned char>(value);
  return 0;
}

// Throws, as a function of C++ may.
extern "C" __attribute__((visibility("default"))) int qzhost_toy_throw(void) {
  throw std::runtime_error("the toy gave up");
}

// Points the current model's data block at an inaccessible mapping of the
// same size: whatever reads the model next faults. Returns 0 (-1 when no
// model is current or nothing could be mapped).
extern "C" __attribute__((visibility("default"))) int qzhost_toy_misplace_model(void) {
  qz::ModelSlot* slot = MD.slot(MD.current());
  if (slot == nullptr || slot->data_block == nullptr) return -1;
  const std::size_t bytes = std::size_t{slot->data_capacity} * sizeof(std::int32_t) + 4096;
  void* hidden = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (hidden == MAP_FAILED) return -1;
  slot->data_block = static_cast<std::int32_t*>(hidden);
  return 0;
}

// The subtype of element 1 of the current model, asked of the model
// interface's header summary; with `null` non-zero the address of the
// subtype is left out (a null pointer), as a careless caller would.
// Returns the subtype (-1 when the summary was refused).
extern "C" __attribute__((visibility("default"))) int qzhost_toy_subtype(int null) {
  const ElementPointer first{MD.current(), 1};
  int type = 0, subtype = -1, shown = 0, words = 0;
  if (C_mgqry_gethdr(&first, &type, null != 0 ? nullptr : &subtype, &shown, &words) != 0) return -1;
  return subtype;
}

#ifdef QZHOST_TOY_CLASH
// A second definition of a function of the platform stand-ins.
extern "C" __attribute__((visibility("default"))) void C_mgqry_ptrchk(const ElementPointer*, int* status) {
  if (status != nullptr) *status = 0;
}
#endif
