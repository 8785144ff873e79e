// What the two dimension-line forms share: the line-end marks that the
// pictures of the picture menu in pop-up window 25 stand for, the window
// itself, and which dimensions can hide their dimension line.
//
// Workload: a lookup per user choice; the window is opened once per form.
#pragma once

#include <array>

#include "qztypes.h"
#include "qzvmi1.h"

namespace qz::dm {

// Pop-up window 25 with its picture menu: drawing area 1, picture set 3.
inline constexpr int kMarkWindow = 25;
inline constexpr int kMarkArea = 1;
inline constexpr int kMarkPictureSet = 3;
// Pop-up events of the window (object, type): a picture picked, the close
// button.
inline constexpr int kPictureObject = 1;
inline constexpr int kPictureEvent = 11;
inline constexpr int kCloseObject = 2;
inline constexpr int kCloseEvent = 4;

// The line-end mark of pictures (or menu items) 1 to 10.
inline constexpr std::array<int, 10> kPictureMarks = {0, 3, 14, 15, 13, 1, 9, 11, 31, 17};

// The mark of picture n; 0 (no mark) outside 1 to 10.
inline int picture_mark(int n) {
  return n >= 1 && n <= static_cast<int>(kPictureMarks.size()) ? kPictureMarks[static_cast<std::size_t>(n - 1)] : 0;
}

// True for the inward marks that have an outward variant (mark + 1).
inline bool has_outward_variant(int mark) {
  return mark == 1 || mark == 9 || mark == 11 || mark == 31 || mark == 17;
}
// True for the outward variants 2, 10, 12, 32, 18.
inline bool is_outward(int mark) { return has_outward_variant(mark - 1); }

// True for a dimension that can hide its dimension line: a set of type 3015
// with subtype 9, 10, 13, 14, 17, 18, 19, 20, 21 or 22.
inline bool line_can_hide(const ElementPointer& set) {
  if (C_mgqry_getgt(&set) != 3015) return false;
  switch (C_mgqry_getsgt(&set)) {
    case 9: case 10: case 13: case 14: case 17: case 18: case 19: case 20: case 21: case 22:
      return true;
    default:
      return false;
  }
}

// Opens window 25, gives it its picture menu, shows it (C_dwgut_DisplayWindow)
// and highlights picture 1, whose element goes to `picture`. False, with
// the window closed and `picture` {0, 0}, when any step fails.
bool open_mark_window(ElementPointer& picture);
// Shows a picture element highlighted (true) or normal in the window's
// drawing area; nothing for header index 0.
void brighten_picture(const ElementPointer& picture, bool on);

}  // namespace qz::dm
