// Stand-in for the host's part library: the erase of a part element's part
// that element erase asks for while a top-level part is being edited. It
// records each request and answers what the test set (0: erased).
#pragma once

#include <vector>

#include "qztypes.h"

extern "C" {
// Erases the part of a part element (mode 1 in every caller). Result 0 when
// the part was erased, else the library's refusal (the answer set in
// qz::parts1::state()).
int C_parts_erasepa(int mode, const ElementPointer* element);
}

namespace qz::parts1 {
struct Request {
  int mode;                // mode passed
  ElementPointer element;  // part element passed
};
struct State {
  int answer = 0;                  // result of the next requests
  std::vector<Request> requests;   // every request, in order
};
State& state();
}  // namespace qz::parts1

#include "parts1_nesting.h"  // nesting lists, step outwards, shared references

// ---- parts data around filing ----
extern "C" {
// Destroys the parts data of `model` that must go before filing.
void C_parts_destryrp(int model);
// Non-zero when the current model holds such data; 0 unless a test sets another.
int C_parts_ckexstrp(void);
}

// ---- parts model and parts data at drawing start and call ----
extern "C" {
// Leaves the parts model (mode 1 in every caller). Recorded as
// "C_parts_rmpartmd mode"; result 0 unless a test sets another.
int C_parts_rmpartmd(int mode);
// Rebuilds the parts data of a called drawing `model` of `volume`.
// Recorded as "C_parts_rebuldrp mode model volume"; result 0 unless a test
// sets another.
int C_parts_rebuldrp(int mode, int model, int volume);
}
