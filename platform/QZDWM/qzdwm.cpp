// Drawing-window manager stand-in: a page table, recorded calls and injected
// error codes.
#include "qzdwm.h"
#include "dwm_internal.h"

#include <algorithm>
#include <map>

#include "qzssr.h"

namespace {

// Simulates page handling with a table of (model, detail) pairs, an active page and a function-key
// flag. Each operation that takes a record logs itself, and those that can be made to fail then
// use up an injected code before touching the table. Main pages are implied and not stored, and
// reset clears this state along with that of the other manager files.
std::vector<std::pair<int, int>> g_pages;
std::pair<int, int> g_active{0, 0};
int g_fk_flag = 0;
std::map<std::string, int> g_fail;

std::pair<int, int> key(const DwmModelInfo& r) { return {r.w[70], r.w[74]}; }
bool has_page(const std::pair<int, int>& k) {
  // Detail 0 passes without a lookup, so making a main page adds nothing and activating one
  // succeeds for any model number.
  return k.second == 0 || std::find(g_pages.begin(), g_pages.end(), k) != g_pages.end();
}
// Records the call; true (with the code in `code`) when an error was injected.
bool injected(const char* name, const DwmModelInfo* r, int& code) {
  if (r != nullptr) {
    // Logging precedes the lookup, so a call that is made to fail still appears in the log.
    qz::display::record(name, {r->w[70], r->w[74]}, nullptr);
  }
  auto it = g_fail.find(name);
  if (it == g_fail.end()) return false;
  code = it->second;
  // Erasing makes the injection work once; the code is copied first because erase invalidates the
  // iterator.
  g_fail.erase(it);
  return true;
}

}  // namespace

extern "C" {

int DWM_mwh_CheckVudetNo(int mode, DwmModelInfo record) {
  qz::display::record("DWM_mwh_CheckVudetNo", {mode, record.w[70], record.w[74]}, nullptr);
  return has_page(key(record)) ? 1 : 0;
}

int DWM_mwh_MakePage(DwmModelInfo record) {
  int code = 0;
  if (injected("DWM_mwh_MakePage", &record, code)) return code;
  // Keeping pairs unique lets DWM_mwh_DeletePage remove a page with a single erase.
  if (!has_page(key(record))) g_pages.push_back(key(record));
  return 0;
}

int DWM_mwh_ActivePage(DwmModelInfo record) {
  int code = 0;
  if (injected("DWM_mwh_ActivePage", &record, code)) return code;
  if (!has_page(key(record))) return 1;
  g_active = key(record);
  return 0;
}

int DWM_mwh_ChangeWindow(DwmModelInfo record) {
  int code = 0;
  if (injected("DWM_mwh_ChangeWindow", &record, code)) return code;
  return 0;
}

int DWM_mwh_DeletePage(DwmModelInfo record) {
  int code = 0;
  if (injected("DWM_mwh_DeletePage", &record, code)) return code;
  auto it = std::find(g_pages.begin(), g_pages.end(), key(record));
  // Main pages are not in the table, so deleting detail 0 also ends here with 1.
  if (it == g_pages.end()) return 1;
  g_pages.erase(it);
  // Deleting the active page falls back to the same model's main page: (5, 3) becomes (5, 0).
  if (g_active == key(record)) g_active = {record.w[70], 0};
  return 0;
}

int DWM_mwh_PackDetail(DwmModelInfo record) {
  int code = 0;
  if (injected("DWM_mwh_PackDetail", &record, code)) return code;
  return 0;
}

void DWM_mwh_SetFKFlag(int flag) {
  qz::display::record("DWM_mwh_SetFKFlag", {flag}, nullptr);
  g_fk_flag = flag;
}

int DWM_mwh_GetFKFlag(void) {
  qz::display::record("DWM_mwh_GetFKFlag", {}, nullptr);
  return g_fk_flag;
}

int DWM_mwh_TitleString(int model) {
  qz::display::record("DWM_mwh_TitleString", {model}, nullptr);
  // There is a model number but no record here, so the call logs itself and repeats the one-time
  // lookup.
  auto it = g_fail.find("DWM_mwh_TitleString");
  if (it != g_fail.end()) {
    const int code = it->second;
    g_fail.erase(it);
    return code;
  }
  return 0;
}

}  // extern "C"

namespace qz::dwm::detail {
bool take_injected(const char* name, int& code) {
  auto it = g_fail.find(name);
  if (it == g_fail.end()) return false;
  code = it->second;
  g_fail.erase(it);
  return true;
}
void drop_pages(int model) {
  std::erase_if(g_pages, [model](const std::pair<int, int>& p) { return p.first == model; });
  // Here the whole model goes, so the active page returns to (0, 0) and not to that model's main
  // page.
  if (g_active.first == model) g_active = {0, 0};
}
}  // namespace qz::dwm::detail

namespace qz::dwm {
std::vector<std::pair<int, int>> pages() { return g_pages; }
std::pair<int, int> active_page() { return g_active; }
int fk_flag() { return g_fk_flag; }
// One code is held per name: a second call before the first is used replaces it and does not
// queue.
void fail_next(const std::string& name, int code) { g_fail[name] = code; }
void reset() {
  g_pages.clear();
  g_active = {0, 0};
  g_fk_flag = 0;
  g_fail.clear();
  reset_model_info();
  reset_window_base();
  reset_queues();
  reset_draw_names();
  reset_models();
}
}  // namespace qz::dwm
