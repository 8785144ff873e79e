// The tolerance text: one value shown with a plus-minus sign, or an upper
// and a lower value stacked, written after the dimension's value.
//
// Workload: one text rewrite per keyed tolerance.
#include <string>
#include <string_view>

#include "QZDM/internal/tolerance_text.h"
#include "qzdm.h"

namespace {
constexpr int kBothEmpty = 300;
}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_settole(const ElementPointer* dim, int count, const char* record) {
  if (dim == nullptr) return 1;
  const std::string_view u = qz::dm::record_upper(record), l = qz::dm::record_lower(record);
  if (count == 2 && u.empty() && l.empty()) return kBothEmpty;
  return qz::dm::write_suffix(*dim, [&](const qz::dm::SuffixContext& c, std::string& s) {
    if (count == 2) return qz::dm::append_pair(c, s, u, l);
    if (u.empty()) return qz::dm::removal_code_set(c);
    return qz::dm::append_plus_minus(c, s, u);
  });
}
