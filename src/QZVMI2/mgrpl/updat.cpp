// Work-list update after an edit: erases the elements left on the work list
// of the model interface, pass after pass until a pass erases nothing, and
// in mode 1 moves the mark of every chain of the view to its last element.
//
// Workload: once at the end of an edit command; the work list holds the
// elements the command stored, a handful to a few hundred.
#include <cstdint>

#include "QZVMI2/internal/chains.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::vmi2;

namespace {

constexpr int kCurve = 15;
constexpr int kDerived = 2;
constexpr int kOffsetGroup = 3011;

bool my_deletable_set(int type) { return type == 3012 || (type >= 3030 && type <= 3032); }

// Mode 10: every member's erase state is marked for the coming deletion of
// the set, and the set's own erase mark is cleared so that it can go.
void my_prepare_set(const ElementPointer& set) {
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(&set, &type, &count, &parents, &attributes) != 0) return;
  for (int i = 0; i < count; ++i) {
    ElementPointer m{set.model, 0};
    if (C_meqry_getmem(&set, 1, i, &m) != 0 || m.index == 0) continue;
    int x = 0;
    C_meqry_seters(&m, &set, &x);
  }
  if (C_mgqry_getersb(&set) != 0) C_merpl_setersb(0, &set);
}

// Number of entries on the work list of the current model.
long my_list_length() {
  long n = 0;
  ElementPointer e{MD.current(), 0};
  for (;;) {
    ElementPointer next{};
    C_mgqry_lst2nx(&e, &next);
    if (next.index == 0) return n;
    ++n;
    e = next;
  }
}

// One pass over the work list; true when an element was erased.
bool my_pass(int mode) {
  const ElementPointer head{MD.current(), 0};
  ElementPointer e{};
  C_mgqry_lst2nx(&head, &e);
  bool erased = false;
  while (e.index != 0) {
    ElementPointer next{};
    C_mgqry_lst2nx(&e, &next);
    const int type = C_mgqry_getgt(&e);
    if (mode == 10 && my_deletable_set(type)) my_prepare_set(e);
    int status = 1;
    if (type == kCurve && C_mgqry_getsgt(&e) == kDerived) {
      C_meers_delosp(&e, &status);
    } else if (!(type == kOffsetGroup && C_mgqry_getsgt(&e) == 0)) {
      C_mgers_erasee(&e, &status);
    }
    if (status == 0) erased = true;
    e = next;
  }
  return erased;
}

// Mode 1: the mark of each of the eight chains of the view := its last.
void my_mark_ends(std::int32_t view) {
  const auto holder = holder_at(view);
  if (!holder) return;
  for (int c = 0; c < holder->triples; ++c) {
    set_triple_word(*holder, c, kMark, triple_word(*holder, c, kLast));
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_updat(int mode) {
  std::int32_t view = MODEL.word(6) != 0 ? MODEL.word(6) : MODEL.word(5);
  if (C_parts_ckpartmd(1, MD.current()) != 0) view = MODEL.word(27);
  if (mode == 0 || mode == 10) {
    // Each pass that goes on has erased a live element of the list, so the
    // number of passes is bounded by the list length; the bound guards
    // against a model interface that reports erases it did not make.
    const long bound = my_list_length() + 1;
    for (long pass = 0; pass < bound && my_pass(mode); ++pass) {
    }
  }
  if (mode == 1) my_mark_ends(view);
}
