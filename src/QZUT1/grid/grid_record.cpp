// Checks shared by the grid services.
#include "grid_record.h"

#include <cmath>

namespace qz::grid {

bool pitches_usable(const double* pitches, int count) {
  if (pitches == nullptr || count < 1 || count > kMaxPerAxis) return false;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(pitches[i]) || pitches[i] <= 0.0) return false;
  }
  return true;
}

}  // namespace qz::grid
