// Model-interface stand-in: the stored member list of an overlay drawing
// (the data of the model-header element of type 3200), the two-character
// identifiers of views, and the axis view that must be selected again after
// a view change.
//
// Workload: one read of at most 200 entries per call; the view lookup walks
// the header array once.
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {

constexpr int kListType = 3200;
constexpr int kEntryWords = 13;  // one OvMemberEntry
constexpr int kViewType = 3005;
static_assert(sizeof(OvMemberEntry) == 4 * kEntryWords);

// The axis views recorded per model.
std::map<int, std::pair<qz::vmi1::ViewState, ElementPointer>> g_axes;

// The data index of the live view h of md when its payload holds the
// identifier word, else 0.
std::int32_t view_record(const core::Model& md, std::int32_t h) {
  if (!core::live(md, h) || core::type_of(md, h) != kViewType) return 0;
  const std::int32_t d = md.header(std::int64_t{h} + 7);
  if (!core::record_ok(md, d) || md.data(d) - 2 <= qz::vmi1::kViewIdWord) return 0;
  return d;
}

}  // namespace

extern "C" int C_meqry_getovly(int max, int* count, OvMemberEntry* entries) {
  if (!core::given("C_meqry_getovly", {{count, "count"}, {entries, "entries"}})) return 1;
  *count = 0;
  if (max < 0) return 1;
  ElementPointer list{};
  core::Model md;
  if (C_meqry_getmdlh(kListType, &list) != 0 || !core::current_model(md)) return 1;
  const std::int32_t d = md.header(std::int64_t{list.index} + 7);
  if (!core::record_ok(md, d)) return 1;
  const std::int64_t n = std::min<std::int64_t>((md.data(d) - 2) / kEntryWords, max);
  for (std::int64_t k = 0; k < n; ++k) {
    std::int32_t words[kEntryWords];
    for (int w = 0; w < kEntryWords; ++w) words[w] = md.data(d + 2 + kEntryWords * k + w);
    std::memcpy(&entries[k], words, sizeof words);
  }
  *count = static_cast<int>(n);
  return 0;
}

extern "C" void C_meqry_vuid(int mode, char* id, ElementPointer* view, int* status) {
  if (!core::given("C_meqry_vuid", {{id, "id"}, {view, "view"}, {status, "status"}})) {
    if (status != nullptr) *status = 1;
    return;
  }
  int s = 1;
  core::Model md;
  const bool ok = core::current_model(md);
  if (mode == 1) {
    *view = {MD.current(), 0};
    for (std::int32_t h = 1; ok && h < md.header_end(); h += core::kHeaderWords) {
      const std::int32_t d = view_record(md, h);
      if (d == 0) continue;
      const std::int32_t w = md.data(std::int64_t{d} + 2 + qz::vmi1::kViewIdWord);
      if (std::memcmp(&w, id, 2) == 0) {
        view->index = h;
        s = 0;
        break;
      }
    }
  } else if (mode == 2) {
    core::Model vm;
    if (core::open_model(view->model, vm)) {
      const std::int32_t d = view_record(vm, view->index);
      if (d != 0) {
        const std::int32_t w = vm.data(std::int64_t{d} + 2 + qz::vmi1::kViewIdWord);
        std::memcpy(id, &w, 2);
        s = 0;
      }
    }
  }
  *status = s;
}

extern "C" void C_meqry_caxsel(void* axis, ElementPointer* element, int* flag) {
  if (!core::given("C_meqry_caxsel", {{axis, "axis"}, {element, "element"}, {flag, "flag"}})) return;
  const auto it = g_axes.find(MD.current());
  const bool found = it != g_axes.end();
  if (found) std::memcpy(axis, &it->second.first, sizeof(qz::vmi1::ViewState));
  *element = found ? it->second.second : ElementPointer{MD.current(), 0};
  *flag = found ? 1 : 0;
}

namespace qz::vmi1 {

int set_view_id(const ElementPointer& view, const char id[2]) {
  core::Model md;
  if (id == nullptr || !core::open_model(view.model, md)) return 1;
  const std::int32_t d = view_record(md, view.index);
  if (d == 0) return 1;
  const std::int64_t at = std::int64_t{d} + 2 + kViewIdWord;
  std::int32_t w = md.data(at);
  std::memcpy(&w, id, 2);
  md.set_data(at, w);
  return 0;
}

void select_axis(int model, const ViewState& axis, const ElementPointer& element) { g_axes[model] = {axis, element}; }
void forget_axis(int model) { g_axes.erase(model); }
void reset_overlay() { g_axes.clear(); }

}  // namespace qz::vmi1
