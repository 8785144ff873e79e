// Model-interface stand-in: the extent of the elements a window is fitted
// to (the active view under the traversal selection, or the temporary
// group), the application-list check of the model-size message, and the
// memory-full pass-through before a temporary store.
//
// Workload: one extent query per fitting action; the view form walks the
// holder's chains once, the group form reads the selection pages word by
// word and skips empty words, so both are linear in what they cover.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "qzincl.h"
#include "qzincl_wn.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {

namespace core = qz::vmi1::core;

constexpr int kApplicationListDefault = 10000;
int g_application_list = kApplicationListDefault;

// GPCOM2 words of the selection (see the group utilities).
constexpr std::size_t kCurrentGroupWord = 9, kListModeWord = 17, kTempModelWord = 27;
constexpr int kTempMap = 4, kWordsPerMap = 200;

struct ExtentBox {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool any = false;
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!any) {
      xmin = xmax = x;
      ymin = ymax = y;
      any = true;
      return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
};

// The double at payload words 2i and 2i + 1 of record d (false outside it).
bool payload_real(const core::Model& md, std::int32_t d, std::int64_t word, double& v) {
  if (word < 0 || word + 2 > md.data(d) - 2) return false;
  const std::int32_t w[2] = {md.data(d + 2 + word), md.data(d + 3 + word)};
  std::memcpy(&v, w, sizeof v);
  return true;
}

// The arc from a0 counter-clockwise to a1: its end points and the quadrant
// points it passes.
void add_arc(ExtentBox& box, double cx, double cy, double r, double a0, double a1) {
  constexpr double kTurn = 2.0 * std::numbers::pi;
  double sweep = a1 - a0;
  if (!(std::isfinite(sweep) && std::isfinite(r))) return;
  if (sweep < 0.0 || sweep > kTurn) sweep = std::fmod(std::fmod(sweep, kTurn) + kTurn, kTurn);
  if (sweep == 0.0 && a1 != a0) sweep = kTurn;
  box.add(cx + r * std::cos(a0), cy + r * std::sin(a0));
  box.add(cx + r * std::cos(a0 + sweep), cy + r * std::sin(a0 + sweep));
  const double first = std::ceil(a0 / (kTurn / 4.0));
  for (double k = first; k * (kTurn / 4.0) <= a0 + sweep; k += 1.0) {
    const double a = k * (kTurn / 4.0);
    box.add(cx + r * std::cos(a), cy + r * std::sin(a));
  }
}

// Adds the geometry of live element h: points (1), lines (2), circles and
// arcs (3), outlines and multi-lines (21: point count, then the points) and
// text positions (1000). Other types have no extent of their own.
void add_element(ExtentBox& box, const core::Model& md, std::int32_t h) {
  const std::int32_t d = md.header(std::int64_t{h} + 7);
  if (!core::record_ok(md, d)) return;
  double v[5] = {};
  auto reals = [&](int n) {
    for (int i = 0; i < n; ++i) {
      if (!payload_real(md, d, 2 * i, v[i])) return false;
    }
    return true;
  };
  switch (core::type_of(md, h)) {
    case 1:
      if (reals(2)) box.add(v[0], v[1]);
      break;
    case 2:
      // Unit normal (a, b), distance c, end positions along (b, -a).
      if (reals(5)) {
        box.add(v[2] * v[0] + v[3] * v[1], v[2] * v[1] - v[3] * v[0]);
        box.add(v[2] * v[0] + v[4] * v[1], v[2] * v[1] - v[4] * v[0]);
      }
      break;
    case 3:
      if (reals(5)) add_arc(box, v[0], v[1], std::fabs(v[2]), v[3], v[4]);
      break;
    case 21: {
      double count = 0.0;
      if (!payload_real(md, d, 0, count) || !(count >= 0.0)) break;
      const auto n = static_cast<std::int64_t>(std::min(count, 1e6));
      for (std::int64_t k = 0; k < n; ++k) {
        double x = 0.0, y = 0.0;
        if (!payload_real(md, d, 2 + 4 * k, x) || !payload_real(md, d, 4 + 4 * k, y)) break;
        box.add(x, y);
      }
      break;
    }
    case 1000: {
      // The text position at payload words 3-6.
      double x = 0.0, y = 0.0;
      if (payload_real(md, d, 3, x) && payload_real(md, d, 5, y)) box.add(x, y);
      break;
    }
    default:
      break;
  }
}

// The elements of the active holder's chains that the selection admits.
void view_extent(ExtentBox& box, const core::Model& md) {
  const std::int32_t holder = md.words->word(6) != 0 ? md.words->word(6) : md.words->word(5);
  if (!core::live(md, holder) || !core::is_holder_type(core::type_of(md, holder))) return;
  const std::int32_t hd = md.header(std::int64_t{holder} + 7);
  if (!core::record_ok(md, hd) || md.data(hd) < 26) return;
  const bool erase_counts = core::selection().flag != 0;
  const std::int64_t max_steps = (std::int64_t{md.header_end()} - 1) / core::kHeaderWords + 1;
  for (int chain = 0; chain < 8; ++chain) {
    std::int32_t e = md.data(std::int64_t{hd} + 2 + 3 * chain);
    for (std::int64_t steps = 0; e != holder && steps < max_steps; ++steps) {
      if (!core::live(md, e)) break;
      if (core::selected(core::effective_class(md, e, erase_counts))) add_element(box, md, e);
      e = md.header(std::int64_t{e} + 11);
    }
  }
}

// The live elements whose bit is set in bitmap `map` of the selection pages.
void group_extent(ExtentBox& box, const core::Model& md, int map) {
  std::int64_t base = 0;  // slots before the page
  for (const qz::GroupBitPage* p = &GPLIST; p != nullptr; p = p->next, base += qz::GroupBitPage::kSlotsPerPage) {
    for (int i = 0; i < kWordsPerMap; ++i) {
      for (std::uint32_t w = p->bits[map * kWordsPerMap + i]; w != 0;) {
        const int bit = __builtin_clz(w);
        w &= ~(0x80000000u >> bit);
        const std::int64_t h = 12 * (base + 32 * i + bit) + 1;
        if (h < md.header_end() && core::live(md, static_cast<std::int32_t>(h))) {
          add_element(box, md, static_cast<std::int32_t>(h));
        }
      }
    }
  }
}

// Element h and, for a set, its live members (nested sets `depth` levels
// deep at most, so that a damaged set list cannot loop).
void add_with_members(ExtentBox& box, const core::Model& md, std::int32_t h, int depth) {
  add_element(box, md, h);
  if (depth <= 0 || !core::is_set_type(core::type_of(md, h))) return;
  const std::int32_t d = md.header(std::int64_t{h} + 7);
  if (!core::record_ok(md, d)) return;
  const std::int64_t room = std::int64_t{md.data(d)} - 3;
  const std::int64_t n = std::min<std::int64_t>(md.data(std::int64_t{d} + 2), room);
  for (std::int64_t k = 1; k <= n; ++k) {
    const std::int32_t m = md.data(std::int64_t{d} + 2 + k);
    if (m != h && core::live(md, m)) add_with_members(box, md, m, depth - 1);
  }
}

int g_overlay_view_check = 0;

// Writes a refused call's status when the caller gave one.
void refusal_status(int* status, int v) {
  if (status != nullptr) *status = v;
}

// The extent of one element into the four values (all addresses, checked
// by the caller) and status.
void one_extent(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax, int* status) {
  constexpr int kSetDepth = 8;
  ExtentBox box;
  core::Model md;
  if (core::live_element(element, md)) add_with_members(box, md, element->index, kSetDepth);
  *status = box.any ? 0 : 1;
  if (!box.any) return;
  *xmin = box.xmin;
  *xmax = box.xmax;
  *ymin = box.ymin;
  *ymax = box.ymax;
}

}  // namespace

extern "C" {

void C_mgqry_windnst(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax,
                     int* status) {
  if (!core::given("C_mgqry_windnst", {{element, "element"}, {xmin, "xmin"}, {xmax, "xmax"}, {ymin, "ymin"},
                                       {ymax, "ymax"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  one_extent(element, xmin, xmax, ymin, ymax, status);
}
void C_mgqry_cmpmnmx(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax,
                     int32_t* work, int* status) {
  if (!core::given("C_mgqry_cmpmnmx", {{element, "element"}, {xmin, "xmin"}, {xmax, "xmax"}, {ymin, "ymin"},
                                       {ymax, "ymax"}, {work, "work"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  one_extent(element, xmin, xmax, ymin, ymax, status);
}
void C_mgqry_elemnmx(const ElementPointer* element, double* xmin, double* xmax, double* ymin, double* ymax,
                     int* status) {
  if (!core::given("C_mgqry_elemnmx", {{element, "element"}, {xmin, "xmin"}, {xmax, "xmax"}, {ymin, "ymin"},
                                       {ymax, "ymax"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  one_extent(element, xmin, xmax, ymin, ymax, status);
}
void C_meqry_chkvu_mlt(const ElementPointer* view, int* status) {
  if (core::given("C_meqry_chkvu_mlt", {{view, "view"}, {status, "status"}})) *status = g_overlay_view_check;
}

void C_mgqry_alelmnmx(double* xmin, double* xmax, double* ymin, double* ymax, int* status) {
  if (!core::given("C_mgqry_alelmnmx",
                   {{xmin, "xmin"}, {xmax, "xmax"}, {ymin, "ymin"}, {ymax, "ymax"}, {status, "status"}})) {
    return refusal_status(status, 1);
  }
  ExtentBox box;
  core::Model md;
  if (WNCOM.word(qz::wn::kGroupExtent) == 1) {
    const int list_model = GPCOM2.word(kTempModelWord);
    const bool found = core::open_model(list_model, md) || core::current_model(md);
    const int group = GPCOM2.word(kCurrentGroupWord);
    const int map = (GPCOM2.word(kListModeWord) == 1 && group >= 1 && group <= 4) ? group - 1 : kTempMap;
    if (found) group_extent(box, md, map);
  } else if (core::current_model(md)) {
    view_extent(box, md);
  }
  *status = box.any ? 0 : 1;
  if (!box.any) return;
  *xmin = box.xmin;
  *xmax = box.xmax;
  *ymin = box.ymin;
  *ymax = box.ymax;
}

int C_mgqry_chkaplst(void) { return g_application_list; }

void C_mgcrt_mflthrou(int flag) { qz::display::record("C_mgcrt_mflthrou", {flag}, nullptr); }

}  // extern "C"

namespace qz::vmi1 {
void set_application_list(int answer) { g_application_list = answer; }
void set_overlay_view_check(int status) { g_overlay_view_check = status; }
void reset_extent() {
  g_application_list = kApplicationListDefault;
  g_overlay_view_check = 0;
}
}  // namespace qz::vmi1
