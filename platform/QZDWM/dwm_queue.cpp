// Drawing-window manager stand-in: the window queue of each drawing (see
// qzdwm.h).
//
// Workload: a few windows per drawing; each call copies one queue.
#include <algorithm>
#include <map>

#include "dwm_record.h"
#include "qzdwm.h"
#include "qzssr.h"

namespace {
// Keeps a queue of window entries per model number, copied in and out so that callers never hold a
// reference into the map. The exported calls copy a queue out or trim it, while the
// window-parameter query leaves queues alone and reads the current window's record.
std::map<int, std::vector<WindowQueueEntry>> g_queues;
}  // namespace

extern "C" {

int DWM_mwh_GetQueueData(int model, int* count, WindowQueueEntry* entries) {
  qz::display::record("DWM_mwh_GetQueueData", {model}, nullptr);
  if (count == nullptr || entries == nullptr) {
    if (count != nullptr) *count = 0;
    return 1;
  }
  // A model without a queue yields an empty copy, so the call still succeeds with count 0.
  const std::vector<WindowQueueEntry> q = qz::dwm::queue(model);
  std::copy(q.begin(), q.end(), entries);
  *count = static_cast<int>(q.size());
  return 0;
}

int DWM_mwh_DeleteInactive(DwmModelInfo record) {
  const int model = record.w[qz::dwm::kModelWord], page = record.w[qz::dwm::kPageWord];
  qz::display::record("DWM_mwh_DeleteInactive", {model, page}, nullptr);
  auto it = g_queues.find(model);
  if (it == g_queues.end()) return 0;
  std::vector<WindowQueueEntry> kept;
  for (const WindowQueueEntry& e : it->second) {
    // Only the first match passes: for page 2, entries of pages 0, 2, 2 shrink to the second one.
    // Without a match the queue stays in the map, empty.
    if (e.page == page && kept.empty()) kept.push_back(e);
  }
  it->second = kept;
  return 0;
}

int DWM_mwh_QueryWindowParms(int mode, double values[4]) {
  if (mode != 0 || values == nullptr) return 1;
  const DwmModelInfo r = qz::dwm::model_info();
  values[0] = qz::dwm::real(r, qz::dwm::kCentreXWord);
  values[1] = qz::dwm::real(r, qz::dwm::kCentreYWord);
  values[2] = qz::dwm::real(r, qz::dwm::kRotationWord);
  values[3] = qz::dwm::real(r, qz::dwm::kScaleWord);
  return 0;
}

}  // extern "C"

namespace qz::dwm {
std::vector<WindowQueueEntry> queue(int model) {
  auto it = g_queues.find(model);
  return it != g_queues.end() ? it->second : std::vector<WindowQueueEntry>{};
}
void set_queue(int model, const std::vector<WindowQueueEntry>& entries) {
  // Cutting here keeps a stored queue within the kQueueMax entries callers reserve: 20 entries
  // become the first 16.
  std::vector<WindowQueueEntry> q(entries.begin(),
                                  entries.begin() + std::min<std::ptrdiff_t>(entries.size(), kQueueMax));
  g_queues[model] = q;
}
void reset_queues() { g_queues.clear(); }
}  // namespace qz::dwm
