// Names a detail: the 8-character name goes into the detail's additional
// data (item 5007) and into its detail-information record, unless another
// detail of the current model already carries it (trailing blanks and
// non-characters do not count). Status 0 named; 1 the name is in use; else
// the pointer check's or the item writer's status.
#include <algorithm>
#include <cstring>

#include "qznls.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kNameBytes = 8;
constexpr int kNameAt = 12;  // name field in the detail information

// Length left after dropping trailing characters that `drop` accepts.
template <typename Drop>
int trimmed(const char* name, Drop drop) {
  int n = kNameBytes;
  while (n > 0 && drop(static_cast<unsigned char>(name[n - 1]))) --n;
  return n;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_merpl_ptdlnm(const ElementPointer* detail, const char* name, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  C_mgqry_ptrchk(detail, &s);
  if (s != 0) return;
  s = 1;
  if (name == nullptr) return;
  const int t = trimmed(name, [](unsigned char c) { return c == ' ' || NLS_code_sbcschk(0, c) == 0; });
  ElementPointer table{};
  C_meqry_getmdlh(3003, &table);
  char info[24];
  int slot = 0;
  for (int i = 1; C_cel_gtdtinf(0, i, info, &slot) == 0; ++i) {
    const char* other = info + kNameAt;
    const int u = trimmed(other, [](unsigned char c) { return NLS_code_sbcschk(0, c) == 0; });
    const int n = u == 0 ? kNameBytes : std::max(u, t);
    if (C_func2_zcompc(name, other, n) != 0) return;
  }
  std::int32_t item[3] = {8 << 16, 0, 0};
  std::memcpy(&item[1], name, kNameBytes);
  const int written = C_mgrpl_repadta(detail, 1, 5007, 3, item);
  if (written != 0) {
    s = written;
    return;
  }
  if (C_cel_gtdtinf(1, detail->index, info, &slot) == 0) {
    std::memcpy(info + kNameAt, name, kNameBytes);
    C_cel_addtinf(1, detail->index, info, &slot);
  }
  s = 0;
}
