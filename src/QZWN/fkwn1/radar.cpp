// The overview window: the whole drawing with the previous window outlined;
// a pick centres the window, a dragged box fits it exactly, anything else
// puts the previous window back.
//
// Workload: one call by the host; one extent query, one outline and a
// rubber band during the box drag.
#include <cmath>

#include "QZWN/internal/extent.h"
#include "QZWN/internal/window.h"
#include "qzdlm.h"
#include "qzdwm.h"
#include "qzpop1.h"
#include "qzssr.h"
#include "qzut3.h"
#include "qzwn.h"

namespace {

constexpr int kWindow = 5;      // pop window of the overview
constexpr int kTextBlock = 16;  // its label texts
constexpr int kTextSize = 48;
constexpr int kPickMask = 0x20004b;  // picks, indications, confirmations, pop-up events
constexpr int kBoxMask = 0x20004a;   // the same without picks
constexpr int kPick = 1, kIndicate = 2, kEnd = 6;
constexpr int kEnded = 3;

void set_label(int text) {
  char label[kTextSize] = {};
  DLM_text_gettext(text, kTextSize, label);
  DLM_pop_SetLabel(kWindow, 1, label);
}

// Window to all elements keeping the direction, and the outline of the
// window shown before, highlighted. 0 with the outline stored; 1 when there
// is no extent (window unchanged) or the store failed.
int my_winall(double cx, double cy, double direction, ElementPointer* outline) {
  qz::wn::Extent e;
  if (!qz::wn::all_extent(e)) return 1;
  const auto before = qz::wn::window_size();
  const double c = std::fabs(std::cos(direction)), s = std::fabs(std::sin(direction));
  const double w = e.xmax - e.xmin, h = e.ymax - e.ymin;
  const double centre[2] = {(e.xmin + e.xmax) / 2.0, (e.ymin + e.ymax) / 2.0};
  const double size[2] = {c * w + s * h, c * h + s * w};
  C_fkwn1_winrct(1, centre, direction, size);
  const qz::wn::Outline previous =
      qz::wn::frame({cx, cy}, before[0], before[1], std::cos(direction), std::sin(direction));
  if (!qz::wn::store_outline(previous, qz::wn::kBoxStyle, *outline)) return 1;
  C_disp_bright(2, outline);
  return 0;
}

// Closes the window and its texts and erases the outline.
void finish(bool have_outline, const ElementPointer& outline) {
  DLM_text_endblock(kTextBlock);
  DLM_pop_CloseWindow(kWindow);
  if (!have_outline) return;
  int32_t work = 0;
  SSR_ssr_ssr(5, 1, &outline, &work);
  qz::wn::erase_outline(outline);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkwn1_radar(void) {
  const DwmModelInfo old = qz::wn::read_record();
  const qz::wn::Point centre = qz::wn::centre_of(old);
  const double rotation = qz::wn::rotation_of(old);
  const double scale = qz::wn::scale_of(old);

  ElementPointer outline{0, 0};
  const bool have_outline = my_winall(centre.x, centre.y, -rotation, &outline) == 0;

  DLM_pop_MakeWindow(kWindow);
  DLM_pop_DisplayWindow(kWindow);
  DLM_text_setblock(kTextBlock);
  set_label(1);

  int event = 0;
  DLM_attn_attn(kPickMask, &event);
  if (event == kPick) {
    ElementPointer picked{0, 0}, second{0, 0};
    std::int32_t type[2] = {0, 0};
    std::int32_t fourth = 0;
    double at[2] = {0.0, 0.0};
    DLM_attn_select(&picked, type, &second, &fourth, at);
    DwmModelInfo r = qz::wn::read_record();
    qz::wn::set_centre(r, {at[0], at[1]});
    // A centre the model cannot hold is refused: the previous window comes
    // back as for any other event.
    if (qz::wn::write_record(r)) {
      DLM_smart1_comsave(1);
      qz::wn::redraw(r);
      DWM_mwh_SetMessage();
      DLM_smart1_comsave(0);
      finish(have_outline, outline);
      return 0;
    }
  }
  if (event == kIndicate) {
    double p1[2] = {0.0, 0.0};
    DLM_attn_ind(p1);
    set_label(2);
    DLM_smart1_comsave(1);
    DLM_smart_rubber(2, C_fkwn1_rbdspwin, p1);
    DLM_attn_attn(kBoxMask, &event);
    if (event == kIndicate) {
      double p2[2] = {0.0, 0.0}, box_centre[2] = {0.0, 0.0}, size[2] = {0.0, 0.0};
      DLM_attn_ind(p2);
      C_fkwn1_calbox(p1, p2, rotation, box_centre, size);
      C_fkwn1_winrct(0, box_centre, -rotation, size);
      DWM_mwh_SetMessage();
      DLM_smart1_comsave(0);
      finish(have_outline, outline);
      return 0;
    }
    DLM_smart1_comsave(0);
  }
  // Anything else: the previous window comes back.
  DWM_mwh_SetWindowParms(old.w[qz::dwm::kExposeWord], centre.x, centre.y, rotation, scale);
  qz::wn::redraw(old);
  DWM_mwh_SetMessage();
  // The outline goes on every path, the end included, so that no
  // highlighted temporary element stays in the drawing.
  finish(have_outline, outline);
  return event == kEnd ? kEnded : 0;
}
