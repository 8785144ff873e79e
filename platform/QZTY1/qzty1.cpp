// Pattern names of the area-fill pattern stand-in.
// Workload: a handful of names; lookups are linear.
#include "qzty1.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "qzvmi1.h"

namespace {
std::vector<std::array<char, 16>> g_names;
}

namespace qz::arf {
void add_pattern(const char* name) {
  std::array<char, 16> n;
  n.fill(' ');
  const std::size_t len = std::min<std::size_t>(std::strlen(name), 16);
  std::memcpy(n.data(), name, len);
  g_names.push_back(n);
}
void reset() { g_names.clear(); }
}  // namespace qz::arf

extern "C" {

int C_arf_getpname(const ElementPointer* element, char* name) {
  if (name == nullptr) return 1;
  std::memset(name, 0, 16);
  std::int32_t words[4] = {};
  if (C_mgqry_retrve_l(element, 4, 0, words) != 0) return 1;
  std::memcpy(name, words, 16);
  return 0;
}

int C_arf_chknpat(const char* name) {
  if (name == nullptr) return 1;
  for (const auto& n : g_names)
    if (std::memcmp(n.data(), name, 16) == 0) return 0;
  return 1;
}

}  // extern "C"
