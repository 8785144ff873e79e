// Erase of a detail's information in the detail cells: the record keeps
// its entry number (so the later entries stay in step with the slots of
// the detail table) and is emptied, header index and bytes all 0, so that
// no lookup by header index finds it any more. The entry itself goes when
// the data compaction frees the emptied table slot (C_cel_frdtinf).
//
// Workload: one call per erased detail.
#include <array>

#include "qzut4.h"

extern "C" int C_cel_erdtinf(int mode, int key, int* value) {
  if (qz::cel::take_fault("C_cel_erdtinf")) return 1;
  std::array<char, 24> info{};
  int entry = 0;
  if ((mode != 0 && mode != 1) || key < 1 || C_cel_gtdtinf(mode, key, info.data(), &entry) != 0) return 1;
  info.fill(0);
  int slot = 0;
  if (C_cel_addtinf(0, entry, info.data(), &slot) != 0) return 1;
  if (value != nullptr) *value = entry;
  return 0;
}
