// A place text ("A:GRP1,USER01": volume, group, user) taken apart.
// Workload: one call per place the user types.
#include <cstring>
#include <string_view>

#include "qzdrm1.h"

// Splits a typed place at its colon and comma, checks each part's length, and copies the parts out
// only after every check has passed. The outputs are emptied first, so a nonzero result leaves
// them as empty strings.
QZ_EXTERN_C QZ_API int C_flut_exgrpusr(const char* text, char* volume, char* group, char* user) {
  if (volume != nullptr) volume[0] = '\0';
  if (group != nullptr) group[0] = '\0';
  if (user != nullptr) user[0] = '\0';
  const std::string_view t = text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, 512));
  std::size_t colons = 0, commas = 0;
  for (char c : t) {
    colons += c == ':' ? 1 : 0;
    commas += c == ',' ? 1 : 0;
  }
  if (colons > 1 || commas > 1) return 1;
  std::string_view v, rest = t;
  if (colons == 1) {
    const std::size_t at = t.find(':');
    v = t.substr(0, at);
    if (v.size() > 1) return 2;
    rest = t.substr(at + 1);
  }
  const std::size_t comma = rest.find(',');
  const std::string_view g = rest.substr(0, comma);
  if (g.size() > QZ_FLUT_GROUP_MAX) return 3;
  std::string_view u;
  if (comma != std::string_view::npos) {
    u = rest.substr(comma + 1);
    // A comma requires a user, so "A:GRP1," gives 4, while "A:,USER01" passes with an empty group.
    if (u.empty() || u.size() > QZ_FLUT_USER_MAX) return 4;
  }
  if (v.empty() && g.empty() && u.empty()) return 5;
  // Null outputs are skipped; others need room for the part and its terminator.
  auto give = [](char* out, std::string_view s) {
    if (out == nullptr) return;
    if (!s.empty()) std::memcpy(out, s.data(), s.size());
    out[s.size()] = '\0';
  };
  give(volume, v);
  give(group, g);
  give(user, u);
  return 0;
}
