// Restores a saved screen: closes the drawing's other windows and detail
// pages and reopens one window per viewport in its rectangle, keeping the
// page that was active.
//
// Workload: one call per screen restore; at most five windows reopened, one
// page check per detail of the drawing.
#include <array>

#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzfl1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut4.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_rstvport(const ElementPointer* element, int screen) {
  std::array<std::int32_t, 4> pages{};
  std::array<double, 16> rects{}, windows{};
  int count = 0;
  const int read = C_fkwn1_getvpdat(element, screen, pages.data(), &count, rects.data(), windows.data());
  if (read != 0) return read;

  DwmModelInfo r = qz::wn::read_record();
  const int active = MD.active();
  const std::int32_t p = r.w[qz::dwm::kPageWord];
  const int model = r.w[qz::dwm::kModelWord];
  std::array<double, 4> current{0.0, 0.0, 0.0, 1.0};
  DWM_mwh_QueryWindowParms(0, current.data());
  // The kept window as every reader of it takes it, held to what the model
  // and the scale limits hold, for the page reopened with it below.
  const qz::wn::Point kept = qz::wn::hold_centre({current[0], current[1]});
  current = {kept.x, kept.y, qz::wn::hold_rotation(current[2]), qz::wn::clamp_scale(current[3])};
  DWM_mwh_SetFKFlag(2);

  DWM_mwh_DeleteInactive(r);
  if (p > 0) {
    r.w[qz::dwm::kPageWord] = 0;
    DWM_mwh_ActivePage(r);
    DWM_mwh_DeleteInactive(r);
  }
  int details = 0;
  C_cel_gtdtcnt2(&details);
  for (int k = 1; k <= details; ++k) {
    r.w[qz::dwm::kPageWord] = k;
    if (DWM_mwh_CheckVudetNo(1, r) != 0 && DWM_mwh_DeletePage(r) != 0) break;
  }

  // One entry per viewport, and room for the page kept without a viewport.
  std::array<WindowQueueEntry, 5> entries{};
  int n = 0;
  for (int i = 0; i < count && i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    WindowQueueEntry& e = entries[k];
    e.page = pages[k];
    e.x = rects[4 * k];
    e.y = rects[4 * k + 2];
    e.width = rects[4 * k + 1] - rects[4 * k];
    e.height = rects[4 * k + 3] - rects[4 * k + 2];
    e.centre_x = windows[4 * k];
    e.centre_y = windows[4 * k + 1];
    e.rotation = windows[4 * k + 2];
    e.scale = windows[4 * k + 3];
    ++n;
  }
  // The main page's window comes first; without one, the drawing's main
  // window is reopened alone with no size.
  int main_at = -1;
  for (int i = 0; i < n && main_at < 0; ++i) main_at = entries[static_cast<std::size_t>(i)].page == 0 ? i : -1;
  if (main_at > 0) std::swap(entries[0], entries[static_cast<std::size_t>(main_at)]);
  if (main_at < 0) {
    std::array<WindowQueueEntry, qz::dwm::kQueueMax> queue{};
    int m = 0;
    DWM_mwh_GetQueueData(model, &m, queue.data());
    for (int k = 0; k < m && k < qz::dwm::kQueueMax; ++k) {
      WindowQueueEntry main = queue[static_cast<std::size_t>(k)];
      if (main.page != 0) continue;
      main.width = 0.0;
      main.height = 0.0;
      C_queue_openwdw(model, 1, &main);
      break;
    }
  }

  r.w[qz::dwm::kPageWord] = p;
  bool shown = false;
  for (int i = 0; i < n; ++i) shown = shown || entries[static_cast<std::size_t>(i)].page == p;
  if (p != 0 && !shown) {
    WindowQueueEntry& kept = entries[static_cast<std::size_t>(n++)];
    kept = WindowQueueEntry{};
    kept.page = p;
    kept.centre_x = current[0];
    kept.centre_y = current[1];
    kept.rotation = current[2];
    kept.scale = current[3];
  }

  DLM_dwin_tilekeep(1);
  DLM_dwin_activmax(1);
  int result = 0;
  if (C_queue_openwdw(model, n, entries.data()) != 0) {
    result = 1;
    if (DWM_mwh_CheckVudetNo(1, r) == 0) r.w[qz::dwm::kPageWord] = 0;
  }
  DWM_mwh_SetFKFlag(2);
  DWM_mwh_ActivePage(r);
  DWM_mwh_SetFKFlag(1);
  C_mltmi_miactv(active);
  return result;
}
