// Drawing-window manager stand-in: the models the manager holds windows
// for, their window data, the pre-call and post-call of a drawing call, the
// window map and the removal of a model, with every record the removal was
// handed (see qzdwm.h).
//
// Workload: a few models per test; every call is a map lookup and a copy
// of one 86-word record.
#include <cstring>
#include <map>
#include <set>

#include "dwm_internal.h"
#include "dwm_record.h"
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzssr.h"

namespace {

using qz::dwm::kModelWord;
using qz::dwm::kPageWord;
constexpr std::size_t kCallKindWord = 71, kOverlayWord = 72;

std::map<int, DwmModelInfo> g_data;  // window data per model
std::set<int> g_held;                // models held since their post-call
DwmModelInfo g_precall{};
bool g_pending = false;
std::vector<int> g_mapped;
std::vector<DwmModelInfo> g_removals;  // every record handed to the removal

// Brings `record` into force; the data in force before are kept for their
// own model.
void into_force(const DwmModelInfo& record) {
  const DwmModelInfo before = qz::dwm::model_info();
  const int owner = before.w[kModelWord];
  if (owner != 0 && owner != record.w[kModelWord]) g_data[owner] = before;
  qz::dwm::set_model_info(record);
}

// Records the call and answers an injected code instead, when there is one.
bool refused(const char* name, std::initializer_list<long long> args, int& code) {
  qz::display::record(name, args, nullptr);
  return qz::dwm::detail::take_injected(name, code);
}

}  // namespace

extern "C" {

int DWM_mwh_QueryModelInfo2(int model, DwmModelInfo* record) {
  int code = 0;
  if (refused("DWM_mwh_QueryModelInfo2", {model}, code)) return code;
  if (record == nullptr) return 1;
  if (!qz::dwm::holds(model)) {
    *record = DwmModelInfo{};
    return 104;
  }
  const DwmModelInfo in_force = qz::dwm::model_info();
  *record = in_force.w[kModelWord] == model ? in_force : g_data[model];
  return 0;
}

int DWM_mwh_PreCall(DwmModelInfo record) {
  int code = 0;
  if (refused("DWM_mwh_PreCall", {record.w[kModelWord], record.w[kCallKindWord]}, code)) return code;
  g_precall = record;
  g_pending = true;
  return 0;
}

int DWM_mwh_PostCall(DwmModelInfo record) {
  const int model = record.w[kModelWord];
  int code = 0;
  if (refused("DWM_mwh_PostCall", {model, record.w[kCallKindWord], record.w[kOverlayWord], record.w[kPageWord]},
              code))
    return code;
  if (!g_pending || !qz::mlt::is_open(model)) return 1;
  g_pending = false;
  g_held.insert(model);
  into_force(record);
  g_data[model] = record;
  DwmDrawName name;
  std::memcpy(name.b, record.w, sizeof name.b);
  qz::dwm::detail::put_draw_name(model, name);
  return 0;
}

int DWM_mwh_MapWindow(DwmModelInfo record) {
  const int model = record.w[kModelWord];
  int code = 0;
  if (refused("DWM_mwh_MapWindow", {model, record.w[kPageWord]}, code)) return code;
  if (!qz::dwm::holds(model)) return 1;
  into_force(record);
  g_data[model] = record;
  g_mapped.push_back(model);
  return 0;
}

int DWM_mwh_DeleteModel(DwmModelInfo record) {
  const int model = record.w[kModelWord];
  g_removals.push_back(record);
  int code = 0;
  if (refused("DWM_mwh_DeleteModel", {model}, code)) return code;
  if (!qz::dwm::holds(model)) return 106;
  g_held.erase(model);
  g_data.erase(model);
  qz::dwm::detail::forget_draw_name(model);
  qz::dwm::detail::drop_pages(model);
  DwmModelInfo shown = qz::dwm::model_info();
  if (shown.w[kModelWord] == model) {
    for (std::size_t w = 0; w <= kPageWord; ++w) shown.w[w] = 0;
    qz::dwm::set_model_info(shown);
  }
  return 0;
}

int DWM_mwh_SaveData(int model) {
  int code = 0;
  if (refused("DWM_mwh_SaveData", {model}, code)) return code;
  const DwmModelInfo in_force = qz::dwm::model_info();
  if (model != 0 && in_force.w[kModelWord] == model) {
    g_data[model] = in_force;
    return 0;
  }
  return g_data.count(model) != 0 ? 0 : 1;
}

}  // extern "C"

namespace qz::dwm {

bool holds(int model) { return g_held.count(model) != 0; }

std::vector<int> held_models() {
  return {g_held.begin(), g_held.end()};
}

DwmModelInfo window_data(int model, bool* known) {
  auto it = g_data.find(model);
  if (known != nullptr) *known = it != g_data.end();
  if (it != g_data.end()) return it->second;
  DwmModelInfo r{};
  r.w[kModelWord] = model;
  set_real(r, kScaleWord, 1.0);
  return r;
}

DwmModelInfo last_precall() { return g_precall; }
bool precall_pending() { return g_pending; }
std::vector<int> mapped_models() { return g_mapped; }
std::vector<DwmModelInfo> removals() { return g_removals; }

void hold(int model, const DwmModelInfo& record) {
  g_held.insert(model);
  DwmModelInfo r = record;
  r.w[kModelWord] = model;
  g_data[model] = r;
}

void give_back(int model) {
  auto it = g_data.find(model);
  if (it != g_data.end()) into_force(it->second);
}

void reset_models() {
  g_data.clear();
  g_held.clear();
  g_precall = DwmModelInfo{};
  g_pending = false;
  g_mapped.clear();
  g_removals.clear();
}

}  // namespace qz::dwm
