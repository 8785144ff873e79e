// Saved windows and screens: define (save the window or the arrangement of
// the drawing windows into a slot), apply a saved window, apply a saved
// screen.
//
// Workload: one call per menu action; a screen save reads the drawing's
// window queue once and restores the screen at once.
#include <algorithm>
#include <array>

#include "QZWN/internal/command.h"
#include "QZWN/internal/window.h"
#include "QZWN/internal/workstation.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzmlsr.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "qzwn.h"

namespace {

namespace wn = qz::wn;

// Saves the current window into slot n (1 to 7). 0; 1 for another slot.
int my_window_set(const ElementPointer& element, int n) {
  if (n < 1 || n > wn::kWindowSlots) return 1;
  const DwmModelInfo r = wn::read_record();
  const wn::Point c = wn::centre_of(r);
  const double values[wn::kWindowReals] = {c.x, c.y, wn::rotation_of(r), wn::scale_of(r)};
  C_mgrpl_replce(&element, wn::kWindowReals, wn::window_real(n), values);
  return 0;
}

// Saves the arrangement of the drawing's windows that have a size into
// screen n (any value outside 1 to 4 means 1) and restores it at once. 0
// saved; 1 when the element cannot be expanded or no window, or more than
// four, has a size.
int my_screen_set(const ElementPointer& element, int n) {
  if (n < 1 || n > wn::kScreenSlots) n = 1;
  int type = 0, subtype = 0, shown = 0, length = 0;
  C_mgqry_gethdr(&element, &type, &subtype, &shown, &length);
  if (length == wn::kWindowsOnlyWords) {
    int index = 0;
    if (C_mgcrt_expdata(2, &element, wn::kScreensWords - wn::kWindowsOnlyWords, wn::kWindowsOnlyWords, &index) != 0) {
      return 1;
    }
  }
  const DwmModelInfo r = wn::read_record();
  std::array<WindowQueueEntry, qz::dwm::kQueueMax> queue{};
  int count = 0;
  DWM_mwh_GetQueueData(r.w[qz::dwm::kModelWord], &count, queue.data());
  count = std::clamp(count, 0, qz::dwm::kQueueMax);

  constexpr int kMaxViewports = 4;
  std::array<const WindowQueueEntry*, kMaxViewports> taken{};
  std::array<double, 4 * kMaxViewports> rectangles{};
  int n_taken = 0;
  for (int k = 0; k < count; ++k) {
    const WindowQueueEntry& e = queue[static_cast<std::size_t>(k)];
    if (e.width == 0.0 || e.height == 0.0) continue;
    if (n_taken == kMaxViewports) return 1;
    const auto t = static_cast<std::size_t>(n_taken);
    taken[t] = &e;
    rectangles[4 * t] = e.x;
    rectangles[4 * t + 1] = e.x + e.width;
    rectangles[4 * t + 2] = e.y;
    rectangles[4 * t + 3] = e.y + e.height;
    ++n_taken;
  }
  double fractions[2] = {};
  std::array<std::int32_t, kMaxViewports> positions{};
  const int code = C_fkwn1_vpcalc(n_taken, rectangles.data(), fractions, positions.data());
  if (code == 0) return 1;

  std::array<double, wn::kScreenReals> reals{};
  reals[0] = code;
  reals[1] = fractions[0] * 100.0;
  reals[2] = fractions[1] * 100.0;
  for (int i = 0; i < kMaxViewports; ++i) reals[static_cast<std::size_t>(7 + 5 * i)] = 1.0;
  for (int w = 0; w < n_taken; ++w) {
    const int i = positions[static_cast<std::size_t>(w)];
    if (i < 0 || i >= kMaxViewports) continue;
    const WindowQueueEntry& e = *taken[static_cast<std::size_t>(w)];
    double* v = &reals[static_cast<std::size_t>(3 + 5 * i)];
    v[0] = e.page;
    v[1] = e.centre_x;
    v[2] = e.centre_y;
    v[3] = e.rotation;
    v[4] = e.scale;
  }
  C_mgrpl_replce(&element, wn::kScreenReals, wn::screen_real(n), reals.data());
  C_fkwn1_rstvport(&element, n);
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_defwst(void) {
  constexpr int kChooseSlot = 24, kSaved = 25;
  constexpr int kWindowColumn = 2, kScreenColumn = 3;
  DLM_msg_clrlin(10);
  DLM_msg_pcmsg(kChooseSlot);
  const wn::TargetActive target;
  ElementPointer element{0, 0};
  if (!wn::workstation(element)) return 100;
  int event = 0;
  DLM_attn_attn(0, &event);
  if (event != wn::kMenuEvent) return event;
  int column = 0, item = 0;
  DLM_attn_mnuslt(&column, &item);
  int saved = 1;
  if (column == kWindowColumn) {
    saved = my_window_set(element, item);
  } else if (column == kScreenColumn) {
    saved = my_screen_set(element, item);
  } else {
    return wn::kMenuEvent;
  }
  if (saved == 0) DLM_msg_pcmsg(kSaved);
  return 0;
}

QZ_EXTERN_C QZ_API int C_fkwn1_aplwst(int slot) {
  const wn::TargetActive target;
  ElementPointer element{0, 0};
  if (!wn::workstation(element)) {
    int event = 0;
    DLM_attn_attn(0, &event);
    return event;
  }
  if (slot < 1 || slot > wn::kWindowSlots) return 0;
  DwmModelInfo r = wn::read_record();
  wn::set_centre(r, {0.0, 0.0});
  wn::set_rotation(r, 0.0);
  wn::set_scale(r, 1.0);
  double values[wn::kWindowReals] = {};
  const bool read = C_mgqry_retrve(&element, wn::kWindowReals, wn::window_real(slot), values) == 0;
  if (target.overlay() && element.model != target.remembered()) C_mltmi_micrnt(target.remembered());
  if (read && values[3] > 0.0) {
    wn::set_centre(r, {values[0], values[1]});
    wn::set_rotation(r, values[2]);
    wn::set_scale(r, wn::clamp_scale(values[3]));
  }
  // A saved window the model cannot hold (a damaged drawing) is refused:
  // the window stays as it was.
  if (!wn::write_record(r)) return 0;
  SSR_mlsr_MakeExpose(r.w[qz::dwm::kExposeWord], 1);
  DWM_mwh_SetMessage();
  return 0;
}

QZ_EXTERN_C QZ_API int C_fkwn1_aplsrn(int slot) {
  const wn::TargetActive target;
  ElementPointer element{0, 0};
  if (!wn::workstation(element)) return 100;
  return C_fkwn1_rstvport(&element, slot >= 1 && slot <= wn::kScreenSlots ? slot : 1);
}
