// The fit text: a limits-and-fits class and its deviations for the
// dimension's size written after the dimension's value, in the plus-minus
// form for a symmetric deviation ("&v") or as a stacked pair.
//
// Workload: one text rewrite per chosen class.
#include <string>
#include <string_view>

#include "QZDM/internal/tolerance_text.h"
#include "qzdm.h"

namespace {

// A deviation of the pair form as written: a text beginning with a blank is
// empty, a quoted text is its content up to the next quote, any other text
// ends at its first blank.
std::string pair_value(std::string_view t) {
  if (t.empty() || t[0] == ' ') return {};
  if (t[0] == '"') {
    t.remove_prefix(1);
    return std::string(t.substr(0, t.find('"')));
  }
  return std::string(t.substr(0, t.find(' ')));
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_setfits(const ElementPointer* dim, const char* record, int cls) {
  if (dim == nullptr) return 1;
  const std::string_view u = qz::dm::record_upper(record), l = qz::dm::record_lower(record);
  const qz::dm::fits::CommandState& st = qz::dm::fits::state();
  const std::string name(qz::dm::fits::class_name(st.mode, cls));
  const bool parens = st.nosho_flg == 0;
  return qz::dm::write_suffix(*dim, [&](const qz::dm::SuffixContext& c, std::string& s) {
    if (u.empty() && l.empty()) return qz::dm::removal_code_set(c);
    if (!u.empty() && u[0] == '&') {
      const std::string_view v = u.substr(1);
      return qz::dm::append_plus_minus(c, s, v.substr(0, v.find(' ')), name, parens);
    }
    return qz::dm::append_pair(c, s, pair_value(u), pair_value(l), name, parens);
  });
}
