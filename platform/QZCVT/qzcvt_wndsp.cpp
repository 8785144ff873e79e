// Conversion-library stand-in: the model-size integers per display code.
//
// Workload: one query before each wait of the window functions.
#include <array>
#include <map>

#include "qzcvt.h"

namespace {
std::map<int, std::array<int32_t, 2>> g_sizes;
}

extern "C" int C_sgldbl_wndsp(int code, int32_t values[2]) {
  if (values == nullptr) return 1;
  const auto it = g_sizes.find(code);
  values[0] = it != g_sizes.end() ? it->second[0] : 0;
  values[1] = it != g_sizes.end() ? it->second[1] : 0;
  return 0;
}

namespace qz::cvt {
void set_wndsp(int code, int32_t first, int32_t second) { g_sizes[code] = {first, second}; }
void reset_wndsp() { g_sizes.clear(); }
}  // namespace qz::cvt
