// Clears the name of a detail: the name item (5007) of its additional data
// gets eight zero name bytes, and so does the name field of its detail
// information.
//
// Workload: one call per detail renamed to nothing.
#include <algorithm>
#include <array>
#include <cstdint>

#include "qzut4.h"
#include "qzvmi2.h"

namespace {
constexpr int kNameItem = 5007;
constexpr int kNameAt = 12;  // name field in the detail information
constexpr int kNameBytes = 8;
}  // namespace

QZ_EXTERN_C QZ_API void C_meers_erdlnm(const ElementPointer* detail, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (detail == nullptr) return;
  // First halfword 0, second halfword 8 (the name length), then the name.
  const std::int32_t item[3] = {kNameBytes << 16, 0, 0};
  s = C_mgrpl_repadta(detail, 1, kNameItem, 3, item);
  if (s != 0) return;
  std::array<char, 24> info{};
  int slot = 0;
  s = C_cel_gtdtinf(1, detail->index, info.data(), &slot);
  if (s != 0) return;
  std::fill(info.begin() + kNameAt, info.begin() + kNameAt + kNameBytes, '\0');
  s = C_cel_addtinf(1, detail->index, info.data(), &slot);
}
