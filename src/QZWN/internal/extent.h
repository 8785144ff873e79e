// The extent of all elements of the active view, asked with the traversal
// that window to all and the overview window set: classes 1 to 6, erase
// marks let in (as class 8, which is not selected); the caller's traversal
// is saved before and restored after.
//
// Workload: one extent query per fitting action.
#pragma once

namespace qz::wn {

struct Extent {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
};
// True with the extent; false when there is none.
bool all_extent(Extent& e);

}  // namespace qz::wn
