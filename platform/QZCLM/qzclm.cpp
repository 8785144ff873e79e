// Colour library stand-in: overlay colour answers set by the tests.
#include "qzclm.h"

#include <map>

namespace {
std::map<int, int> g_answers;  // member number -> proposed colour
std::vector<int> g_queries;
}  // namespace

extern "C" int CLM_mltcl_QueryOverlayColor(int member) {
  g_queries.push_back(member);
  const auto it = g_answers.find(member);
  return it == g_answers.end() ? 0 : it->second;
}

namespace qz::clm {
void set_overlay_colour(int member, int colour) { g_answers[member] = colour; }
std::vector<int> queries() { return g_queries; }
void reset() {
  g_answers.clear();
  g_queries.clear();
}
}  // namespace qz::clm
