// Reads a saved screen of the work-station element: the viewports of its
// layout, with their pages, rectangles and window states; viewports with a
// negative page are left out.
//
// Workload: one call per screen restore; the element's reals come from a
// drawing file and may be damaged, so every real is checked before it is
// taken as a number: a split fraction the layout uses must lie strictly
// between 0 and 1 (else the screen is damaged), and a window state that is
// no number, has a centre beyond the model's range or a scale outside the
// window scale limits is replaced by the viewport's default state, so that
// no viewport of a negative or empty size and no state the model cannot
// hold reach the window-queue service.
#include <array>
#include <cmath>

#include "QZWN/internal/layout.h"
#include "QZWN/internal/window.h"
#include "QZWN/internal/workstation.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzwn.h"

namespace {

namespace wn = qz::wn;

constexpr int kBadScreen = 300, kNoScreen = 4, kBadCode = 600;

// The viewport count of a layout code; 0 for the codes without viewports
// (0, 9, 10, 11), -1 for a code outside 0 to 11 or no number.
int viewports_of(double code) {
  if (!(code > -1.0 && code < 12.0)) return -1;
  switch (static_cast<int>(code)) {
    case 1:
      return 1;
    case 2:
    case 3:
      return 2;
    case 4:
    case 5:
    case 6:
    case 7:
      return 3;
    case 8:
      return 4;
    default:
      return 0;
  }
}

// A saved page as a number: its whole part; a value that is no number or
// lies beyond the page numbers is left out like a negative page.
std::int32_t page_of(double v) {
  constexpr double kMaxPage = 1e9;
  if (!(v > -kMaxPage && v < kMaxPage)) return -1;
  return static_cast<std::int32_t>(v);
}

// Which split fractions layout code `code` divides its square by: a, b.
struct UsedFractions {
  bool a = false, b = false;
};
UsedFractions fractions_used(int code) {
  switch (code) {
    case 2: return {true, false};
    case 3: return {false, true};
    case 4: case 5: case 6: case 7: case 8: return {true, true};
    default: return {};
  }
}

bool inside_unit(double f) { return std::isfinite(f) && f > 0.0 && f < 1.0; }

// A saved window state as the restore may show it: a window the model
// holds (centre within the model's range, rotation finite) and the scale
// within the window scale limits.
bool usable_state(const std::array<double, 4>& w) {
  return wn::holds_window({w[0], w[1]}, w[2]) && w[3] >= wn::kMinScale && w[3] <= wn::kMaxScale;
}

struct Viewports {
  int count = 0;
  std::array<std::int32_t, 4> pages{};
  std::array<wn::Rect, 4> rects{};
  std::array<std::array<double, 4>, 4> windows{};
};

void defaults(Viewports& v, int from) {
  for (int i = from; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    v.pages[k] = 0;
    v.rects[k] = {0.0, 1.0, 0.0, 1.0};
    v.windows[k] = {0.0, 0.0, 0.0, 1.0};
  }
}

int read_screen(const ElementPointer* element, int screen, Viewports& v) {
  int type = 0, subtype = 0, shown = 0, length = 0;
  if (element == nullptr || C_mgqry_gethdr(element, &type, &subtype, &shown, &length) != 0 ||
      type != wn::kWorkStationType) {
    return kBadScreen;
  }
  if (length <= wn::kWindowsOnlyWords) return kNoScreen;
  std::array<double, wn::kScreenReals> reals{};
  if (C_mgqry_retrve(element, wn::kScreenReals, wn::screen_real(screen), reals.data()) != 0) return kNoScreen;
  const int count = viewports_of(reals[0]);
  if (count < 0) return kBadCode;
  if (count == 0) return kNoScreen;
  const int code = static_cast<int>(reals[0]);
  const double a = reals[1] / 100.0, b = reals[2] / 100.0;
  const UsedFractions used = fractions_used(code);
  if ((used.a && !inside_unit(a)) || (used.b && !inside_unit(b))) return kNoScreen;
  v.count = count;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    v.pages[k] = page_of(reals[3 + 5 * k]);
    std::array<double, 4> state{};
    for (std::size_t j = 0; j < 4; ++j) state[j] = reals[4 + 5 * k + j];
    if (usable_state(state)) v.windows[k] = state;
  }
  const std::array<wn::Rect, 4> rects = wn::layout_rectangles(code, a, b);
  for (int i = 0; i < count; ++i) v.rects[static_cast<std::size_t>(i)] = rects[static_cast<std::size_t>(i)];
  // Leave out the viewports of negative pages, moving the later ones up.
  for (int i = 0; i < v.count;) {
    const auto k = static_cast<std::size_t>(i);
    if (v.pages[k] >= 0) {
      ++i;
      continue;
    }
    for (int j = i; j + 1 < v.count; ++j) {
      const auto a = static_cast<std::size_t>(j);
      v.pages[a] = v.pages[a + 1];
      v.rects[a] = v.rects[a + 1];
      v.windows[a] = v.windows[a + 1];
    }
    --v.count;
    defaults(v, v.count);
  }
  if (v.count == 0) {
    defaults(v, 0);
    return kNoScreen;
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_getvpdat(const ElementPointer* element, int screen, int32_t pages[4], int* count,
                                        double rectangles[16], double windows[16]) {
  Viewports v;
  defaults(v, 0);
  int result = kBadScreen;
  if (screen >= 1 && screen <= wn::kScreenSlots) {
    const int active = MD.active(), current = MD.current();
    const bool overlay = wn::overlay_mode();
    {
      // The target drawing is active while the element is read.
      const wn::TargetActive target;
      result = read_screen(element, screen, v);
    }
    if (overlay) {
      C_mltmi_miactv(active);
      C_mltmi_micrnt(current);
    }
  }
  if (count != nullptr) *count = v.count;
  for (std::size_t i = 0; i < 4; ++i) {
    if (pages != nullptr) pages[i] = v.pages[i];
    const std::array<double, 4> r = {v.rects[i].x0, v.rects[i].x1, v.rects[i].y0, v.rects[i].y1};
    for (std::size_t j = 0; j < 4; ++j) {
      if (rectangles != nullptr) rectangles[4 * i + j] = r[j];
      if (windows != nullptr) windows[4 * i + j] = v.windows[i][j];
    }
  }
  return result;
}
