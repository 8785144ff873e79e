// Symbol set-up of the initialisation library stand-in.
#include "qzin.h"

#include "qzincl.h"
#include "qztypes.h"
#include "qzvmi1.h"

namespace {
std::vector<int>& calls() {
  static std::vector<int> c;
  return c;
}
}  // namespace

extern "C" int C_init1_intsym(int mode) {
  calls().push_back(mode);
  ElementPointer table{};
  // Cleared before the lookups, so both early returns leave no symbol state of an earlier model
  // behind.
  SYDTA.word(1) = 0;
  SYDTA.word(16) = 0;
  SYDTA.word(17) = 0;
  if (C_meqry_getmdlh(3004, &table) != 0) return 1;
  int32_t length[1] = {0};
  if (C_mgqry_retrve_l(&table, 1, -2, length) != 0) return 1;
  SYDTA.word(16) = table.index;
  SYDTA.word(17) = length[0];
  // A record of 11 words gives (11 - 2) / 4 = 2 entries, the leftover word dropped; 2 words or
  // fewer give 0.
  SYDTA.word(1) = length[0] > 2 ? (length[0] - 2) / 4 : 0;
  return 0;
}

namespace qz::in {
std::vector<int> intsym_calls() { return calls(); }
void reset() { calls().clear(); }
}  // namespace qz::in
