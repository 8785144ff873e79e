// Stand-in for the part-model state of the host's parts libraries: whether
// parts-model mode is on and which pick and contents switches are set.
// Tests set the state; the part checks read it.
#pragma once

#include <string>
#include <vector>

#include "qztypes.h"

extern "C" {
int C_parts_gtmodelm(void);  // non-zero: parts-model mode (every element editable)
int C_parts_gtpartsm(void);  // non-zero: parts mode
int C_parts_gtpckelm(void);  // non-zero: picks are not restricted
int C_parts_gtcontsh(void);  // non-zero: contents shown
int C_parts_gtcontpk(void);  // non-zero: contents pickable
// Non-zero while a top-level part is being edited (erase then asks the part
// library to erase a part element's part first).
int C_parts_gttoppar(void);
// Sets parts-model mode (the answer of C_parts_gtmodelm).
void C_parts_stmodelm(int mode);
}

namespace qz::parts {
struct State {
  int modelm = 0;  // answer of C_parts_gtmodelm
  int partsm = 0;  // answer of C_parts_gtpartsm
  int pckelm = 0;  // answer of C_parts_gtpckelm
  int contsh = 0;  // answer of C_parts_gtcontsh
  int contpk = 0;  // answer of C_parts_gtcontpk
  int toppar = 0;  // answer of C_parts_gttoppar
};
State& state();
}  // namespace qz::parts

// ---- part-element display ----
extern "C" {
// Asks the parts library to take over the display of a part element (mode
// and what are the caller's codes; the element transform asks (1, 4) for a
// copied part element). Result 0: the library shows it, the caller draws
// nothing; non-zero: the caller draws it. The answer is set by tests
// (qz::parts::show_answer, default 1); every call is recorded.
int C_parts_chgsmsho(int mode, int what, const ElementPointer* element);
}

namespace qz::parts {
// The answer of C_parts_chgsmsho.
int& show_answer();
// "C_parts_chgsmsho mode what @model:index", one per call.
std::vector<std::string>& show_calls();
}  // namespace qz::parts

// ---- hidden-line data removal ----
extern "C" {
// Drops the element's hidden-line data, its additional-data item 5101 (the
// item C_mgqry_gthiden reports); an element without it is left as it is.
// Every call is recorded.
void C_parts_rmvhdinf(const ElementPointer* element);
}

namespace qz::parts {
// The elements given to C_parts_rmvhdinf, in order.
std::vector<ElementPointer>& hidden_data_removals();
}  // namespace qz::parts

// ---- parts records of a filed drawing ----
extern "C" {
// Writes the parts records of the drawing just filed as `file` on the
// place. Recorded as "C_parts_aplgen options volume"; result 0 unless a
// test sets another.
int C_parts_aplgen(int options, int volume, const char* group, const char* user, const char* file);
}
