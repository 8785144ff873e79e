// Real-array moves of the tool functions.
#include <cstring>

#include "qzut2.h"

// Exchanges or copies runs of n doubles. Null pointers or n <= 0 leave memory untouched, and the
// copy accepts overlapping ranges because it uses memmove.
extern "C" void C_tool1_dpswap(double* a, double* b, int n) {
  if (a == nullptr || b == nullptr || n <= 0 || a == b) return;
  for (int i = 0; i < n; ++i) {
    const double t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

extern "C" void C_tool1_dpsto(const double* src, double* dst, int n) {
  if (src == nullptr || dst == nullptr || n <= 0) return;
  std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(double));
}
