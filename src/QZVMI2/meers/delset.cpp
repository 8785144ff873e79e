// Empties a set: removes every member, ten at a time; removing the last
// member erases the set.
#include <algorithm>
#include <array>

#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_meers_delset(const ElementPointer* set) {
  if (set == nullptr || C_parts_modelm(set) == 0) return;
  int type = 0, c = 0, parents = 0, attributes = 0;
  C_meqry_qryset(set, &type, &c, &parents, &attributes);
  if (type == 0 || c <= 0) return;
  const int batches = (c - 1) / 10 + 1;
  for (int b = 1; b <= batches; ++b) {
    const int n = b < batches ? 10 : c - 10 * (batches - 1);
    std::array<ElementPointer, 10> members{};
    if (C_meqry_getmem(set, n, 0, members.data()) != 0) return;  // the set is gone
    for (int i = 0; i < n; ++i) {
      if (members[static_cast<std::size_t>(i)].index == 0) continue;
      int ignored = 0;
      C_meers_delmem(set, &members[static_cast<std::size_t>(i)], &ignored);
    }
  }
}
