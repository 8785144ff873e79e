// Drawing-window manager stand-in: window size, window parameters, the
// display reference of a page and the recorded display messages.
//
// Workload: a few calls per window change.
#include "dwm_record.h"
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzssr.h"

namespace {
// Works out the visible window size, edits a window's placement, resolves a page to an element
// pointer and logs display messages. The base size is the only state held here; centre, rotation
// and scale live in the window records, which are read and written through the manager's record
// functions.
constexpr double kBaseWidth = 200.0, kBaseHeight = 100.0;
double g_base_width = kBaseWidth, g_base_height = kBaseHeight;
}  // namespace

extern "C" {

int DWM_mwh_QueryWindowSize(double size[2]) {
  if (size == nullptr) return 1;
  // With the default base, a scale of 2.0 gives 400 by 200.
  const double scale = qz::dwm::real(qz::dwm::model_info(), qz::dwm::kScaleWord);
  size[0] = g_base_width * scale;
  size[1] = g_base_height * scale;
  return 0;
}

int DWM_mwh_SetWindowParms(int window, double centre_x, double centre_y, double rotation, double scale) {
  qz::display::record("DWM_mwh_SetWindowParms", {window}, nullptr);
  // This test must come first, because set_window_info creates a window that does not exist.
  if (!qz::dwm::window_exists(window)) return 1;
  // Working on a copy of the whole record preserves the words outside the four doubles.
  DwmModelInfo r = qz::dwm::window_info(window);
  qz::dwm::set_real(r, qz::dwm::kCentreXWord, centre_x);
  qz::dwm::set_real(r, qz::dwm::kCentreYWord, centre_y);
  qz::dwm::set_real(r, qz::dwm::kRotationWord, rotation);
  qz::dwm::set_real(r, qz::dwm::kScaleWord, scale);
  qz::dwm::set_window_info(window, r);
  return 0;
}

int DWM_mwh_ConvertVudet(int model, int page, ElementPointer* reference) {
  qz::display::record("DWM_mwh_ConvertVudet", {model, page}, nullptr);
  ElementPointer ref{model, 0};
  qz::WordBlock<64>* words = qz::mlt::model_words(model);
  // Word 6 is used only for a page above 0 and when it is not 0; page 2 with word 6 at 0 falls
  // back to word 5.
  if (words != nullptr) ref.index = (page > 0 && words->word(6) != 0) ? words->word(6) : words->word(5);
  if (reference != nullptr) *reference = ref;
  return words != nullptr ? 0 : 1;
}

int DWM_mwh_SetSSRWindow(int flag, DwmModelInfo record) {
  qz::display::record("DWM_mwh_SetSSRWindow", {flag, record.w[qz::dwm::kExposeWord]}, nullptr);
  return 0;
}

int DWM_mwh_SetMessage(void) {
  qz::display::record("DWM_mwh_SetMessage", {}, nullptr);
  return 0;
}

}  // extern "C"

namespace qz::dwm {
void set_window_base(double width, double height) {
  g_base_width = width;
  g_base_height = height;
}
void reset_window_base() {
  g_base_width = kBaseWidth;
  g_base_height = kBaseHeight;
}
}  // namespace qz::dwm
