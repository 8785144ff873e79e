// The leader end point on a point symbol (rule in qzsy.h), with a call
// record for tests. A few calls per transformed note.
#include <cmath>
#include <cstdio>

#include "qzsy.h"

namespace qz::symbol {
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
}  // namespace qz::symbol

extern "C" int C_fksy2_ptxdlt(const double* p, const double* q, double* r) {
  if (p == nullptr || q == nullptr || r == nullptr) return 1;
  char line[160];
  std::snprintf(line, sizeof line, "C_fksy2_ptxdlt %g %g %g %g", p[0], p[1], q[0], q[1]);
  qz::symbol::calls().emplace_back(line);
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(q[0]) || !std::isfinite(q[1])) return 1;
  r[0] = q[0];
  r[1] = q[1];
  return 0;
}
