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
  *record = current();
  return 0;
}

extern "C" int DWM_mwh_SetModelInfo(DwmModelInfo record) {
  current() = record;
  return 0;
}

namespace qz::dwm {
DwmModelInfo model_info() { return current(); }
void set_model_info(const DwmModelInfo& record) { current() = record; }
void select_window(int window) {
  if (window < 1) return;
  g_current = window;
  current();
}
int current_window() { return g_current; }
DwmModelInfo window_info(int window) {
  auto it = g_windows.find(window);
  return it != g_windows.end() ? it->second : start_record(window);
}
void set_window_info(int window, const DwmModelInfo& record) {
  if (window >= 1) g_windows[window] = record;
}
bool window_exists(int window) { return g_windows.count(window) != 0 || window == g_current; }
void reset_model_info() {
  g_windows.clear();
  g_current = 1;
}
}  // namespace qz::dwm
