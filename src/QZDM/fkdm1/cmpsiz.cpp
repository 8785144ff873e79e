// Size of a set: its members and the payload words of the set and its
// members.
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"

QZ_EXTERN_C QZ_API int C_fkdm1_cmpsiz(const ElementPointer* set, int* count, int* length) {
  if (set == nullptr || !qz::dm::live(*set)) return 1;
  int type = 0, members = 0, parents = 0, attributes = 0;
  C_meqry_qryset(set, &type, &members, &parents, &attributes);
  if (type == 0) return 2;
  std::vector<ElementPointer> list(static_cast<std::size_t>(members > 0 ? members : 0));
  if (members > 0) C_meqry_getmem(set, members, 0, list.data());
  long long words = C_mgqry_getdleng(set);
  for (const ElementPointer& m : list) words += C_mgqry_getdleng(&m);
  if (count != nullptr) *count = members + 1;
  if (length != nullptr) *length = static_cast<int>(words);
  return 0;
}
