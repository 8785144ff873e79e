// Fuzz target of the window functions that read the screens saved in a
// drawing: the input becomes the data of the drawing's work-station element
// (type 3017, any length, any bytes), whose screen is read, restored and its
// restored layout computed again. None may crash or touch memory outside
// the element; a read screen has 0 to 4 viewports with pages of 0 or more,
// each a rectangle of the unit square with a window state of finite numbers
// and a scale within 0.001 to 9999; a restore opens at most five windows,
// and every window it hands to the window-queue service has finite values,
// no negative size and, when it has a size, lies in the unit square with a
// scale within the limits.
//
// Input: byte 0 the screen asked for (0 to 255), byte 1 the page of the
// current window (0 to 3, the drawing has two details), then the words of
// the element (a rest of fewer than four bytes is dropped).
//
// Workload: inputs of up to a few thousand words; one model per input.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dwm_record.h"
#include "qzfl1.h"
#include "qzwn.h"
#include "support/qz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  qz::test::reset_process_state();
  const int model = C_mltmi_miopen(12, 16);
  if (model <= 0 || C_mltmi_micrnt(model) != 0 || C_mltmi_miactv(model) != 0) std::abort();
  qz::host::ElementBuilder build(model);
  build.model_header();
  build.view();
  for (int k = 0; k < 2; ++k) {
    const ElementPointer d = build.detail();
    char info[24] = {};
    std::memcpy(info, &d.index, sizeof d.index);
    int slot = 0;
    C_cel_addtinf(1, d.index, info, &slot);
  }
  const int screen = data[0];
  std::vector<std::int32_t> words((size - 2) / 4);
  if (!words.empty()) std::memcpy(words.data(), data + 2, words.size() * 4);
  const ElementPointer wst = build.table(3017, 30, words);

  DwmModelInfo r = qz::dwm::model_info();
  r.w[qz::dwm::kModelWord] = model;
  r.w[qz::dwm::kPageWord] = data[1] % 4;
  qz::dwm::set_model_info(r);

  std::array<std::int32_t, 4> pages{};
  std::array<double, 16> rects{}, windows{};
  int count = -1;
  const int read = C_fkwn1_getvpdat(&wst, screen, pages.data(), &count, rects.data(), windows.data());
  if (count < 0 || count > 4 || (read == 0) != (count > 0)) std::abort();
  constexpr double kMinScale = 0.001, kMaxScale = 9999.0;
  const auto usable_scale = [&](double scale) { return scale >= kMinScale && scale <= kMaxScale; };
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    if (pages[i] < 0) std::abort();
    const double x0 = rects[4 * i], x1 = rects[4 * i + 1], y0 = rects[4 * i + 2], y1 = rects[4 * i + 3];
    if (!(0.0 <= x0 && x0 < x1 && x1 <= 1.0 && 0.0 <= y0 && y0 < y1 && y1 <= 1.0)) std::abort();
    for (std::size_t j = 0; j < 4; ++j)
      if (!std::isfinite(windows[4 * i + j])) std::abort();
    if (!usable_scale(windows[4 * i + 3])) std::abort();
  }
  const int restored = C_fkwn1_rstvport(&wst, screen);
  if (restored != read && !(read == 0 && restored == 1)) std::abort();
  for (const auto& call : qz::fl1::open_calls()) {
    if (call.entries.size() > 5) std::abort();
    for (const WindowQueueEntry& e : call.entries) {
      for (double v : {e.x, e.y, e.width, e.height, e.centre_x, e.centre_y, e.rotation, e.scale})
        if (!std::isfinite(v)) std::abort();
      if (e.width < 0.0 || e.height < 0.0) std::abort();
      if (e.width == 0.0 || e.height == 0.0) continue;
      // x + width is x1 again up to the rounding of one subtraction.
      constexpr double kRounding = 1e-12;
      if (e.x < 0.0 || e.y < 0.0 || e.x + e.width > 1.0 + kRounding || e.y + e.height > 1.0 + kRounding) std::abort();
      if (!usable_scale(e.scale)) std::abort();
    }
  }
  // The restored windows' layout, computed again as a save would.
  const std::vector<WindowQueueEntry> q = qz::dwm::queue(model);
  std::vector<double> flat;
  for (const WindowQueueEntry& e : q) {
    if (e.width == 0.0 || e.height == 0.0) continue;
    flat.insert(flat.end(), {e.x, e.x + e.width, e.y, e.y + e.height});
  }
  double fractions[2] = {};
  std::array<std::int32_t, 5> positions{};
  const int n = static_cast<int>(flat.size() / 4);
  const int code = C_fkwn1_vpcalc(n, flat.data(), fractions, positions.data());
  if (code < 0 || code > 8 || (n >= 1 && n <= 4 && code == 0)) std::abort();
  for (int i = 0; i < n && i < 4 && code != 0; ++i) {
    if (positions[static_cast<std::size_t>(i)] < 0 || positions[static_cast<std::size_t>(i)] > 3) std::abort();
  }
  return 0;
}
