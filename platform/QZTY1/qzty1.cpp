// Pattern names of the area-fill pattern stand-in and its colour panel.
// Workload: a handful of names and panel events; lookups are linear.
#include "qzty1.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "qzincl.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace {
// Holds two independent pieces of state: a list of fixed 16-byte pattern names to search, and a
// colour panel whose driver hands out answers queued beforehand by script. Panel functions update
// the shared panel record and append to its call list, so their order can be checked later.
std::vector<std::array<char, 16>> g_names;
qz::col::Panel g_panel;
std::deque<int> g_answers;
}  // namespace

namespace qz::col {
const Panel& panel() { return g_panel; }
void script(std::vector<int> answers) { g_answers.assign(answers.begin(), answers.end()); }
void reset() {
  // Must precede the clearing below, which loses the open flag.
  if (g_panel.open) DLM_pop_CloseWindow(kWindow);
  g_panel = {};
  g_answers.clear();
}
}  // namespace qz::col

namespace qz::arf {
void add_pattern(const char* name) {
  std::array<char, 16> n;
  // Names are blank-padded without a terminator: "AB" becomes AB plus 14 blanks, and bytes past 16
  // are cut off.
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
  // Cleared first, so a failed read leaves 16 zero bytes.
  std::memset(name, 0, 16);
  std::int32_t words[4] = {};
  if (C_mgqry_retrve_l(element, 4, 0, words) != 0) return 1;
  std::memcpy(name, words, 16);
  return 0;
}

int C_arf_chknpat(const char* name) {
  if (name == nullptr) return 1;
  // Compares all 16 bytes, so the caller's buffer must be that long and blank-padded to match.
  for (const auto& n : g_names)
    if (std::memcmp(n.data(), name, 16) == 0) return 0;
  return 1;
}

int C_col_PanelOpen(void) {
  DLM_pop_MakeWindow(qz::col::kWindow);
  g_panel.open = true;
  g_panel.shown = COLR.word(0);
  g_panel.calls.emplace_back("open");
  return 0;
}

int C_col_PanelClose(void) {
  DLM_pop_CloseWindow(qz::col::kWindow);
  g_panel.open = false;
  g_panel.calls.emplace_back("close");
  return 0;
}

int C_col_PanelFlush(void) {
  g_panel.shown = COLR.word(0);
  g_panel.calls.emplace_back("flush");
  return 0;
}

int C_col_PanelCrtclEnabled(int enabled) {
  g_panel.critical = enabled != 0;
  g_panel.calls.push_back(enabled != 0 ? "critical 1" : "critical 0");
  return 0;
}

int C_col_PanelDriver(int mode) {
  int answer = 0;
  // Otherwise the answer is 0 and the queue stays untouched.
  if (mode == 1 && g_panel.open && !g_answers.empty()) {
    answer = g_answers.front();
    g_answers.pop_front();
    // An answer of -1 closes the panel: after script {3, -1}, mode 1 calls on an open panel give
    // 3, -1, then 0.
    if (answer == -1) {
      g_panel.open = false;
      DLM_pop_CloseWindow(qz::col::kWindow);
    }
  }
  g_panel.calls.push_back("driver " + std::to_string(answer));
  return answer;
}

}  // extern "C"
