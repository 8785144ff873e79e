// Drawing-window manager stand-in: the model-information record of each
// drawing window (see qzdwm.h).
//
// Workload: one or two windows per test; each query copies one record.
#include <map>

#include "dwm_record.h"
#include "qzdwm.h"

namespace {

std::map<int, DwmModelInfo> g_windows;
int g_current = 1;
int g_opened = 0;       // windows a test opened with open_window
bool g_none = false;    // no drawing window is open (close_windows)

DwmModelInfo start_record(int window) {
  DwmModelInfo r{};
  r.w[qz::dwm::kExposeWord] = window;
  qz::dwm::set_real(r, qz::dwm::kScaleWord, 1.0);
  return r;
}

DwmModelInfo& current() {
  auto it = g_windows.find(g_current);
  if (it == g_windows.end()) it = g_windows.emplace(g_current, start_record(g_current)).first;
  return it->second;
}

}  // namespace

extern "C" int DWM_mwh_QueryModelInfo(DwmModelInfo* record) {
  if (record == nullptr) return 1;
  if (g_none) {
    *record = DwmModelInfo{};
    return 1;
  }
  *record = current();
  return 0;
}

extern "C" int DWM_mwh_SetModelInfo(DwmModelInfo record) {
  g_none = false;
  current() = record;
  return 0;
}

namespace qz::dwm {
DwmModelInfo model_info() { return current(); }
void set_model_info(const DwmModelInfo& record) {
  g_none = false;
  current() = record;
}
int open_window(const DwmModelInfo& record) {
  const int n = ++g_opened;
  g_windows[n] = record;
  g_current = n;
  g_none = false;
  return n;
}
void close_windows() {
  g_windows.clear();
  g_none = true;
}
void select_window(int window) {
  if (window < 1) return;
  g_none = false;
  g_current = window;
  current();
}
int current_window() { return g_current; }
DwmModelInfo window_info(int window) {
  auto it = g_windows.find(window);
  return it != g_windows.end() ? it->second : start_record(window);
}
void set_window_info(int window, const DwmModelInfo& record) {
  if (window < 1) return;
  g_none = false;
  g_windows[window] = record;
}
bool window_exists(int window) { return !g_none && (g_windows.count(window) != 0 || window == g_current); }
void reset_model_info() {
  g_windows.clear();
  g_current = 1;
  g_opened = 0;
  g_none = false;
}
}  // namespace qz::dwm
