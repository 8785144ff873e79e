// Reads a grid record and breaks it out into header, origin and pitches.
//
// A record read from a drawing may be damaged: an x count (halfword 1 - 10)
// below 1, or one that leaves no y pitch among the pitches given, is refused
// with status 1 like a record without pitches, so no caller divides by an
// empty pitch list or counts a negative number of pitches.
#include <cstring>

#include "grid_record.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace g = qz::grid;

QZ_EXTERN_C QZ_API void C_grid_brkgrd(int, const ElementPointer* grid, int32_t* header, double* origin,
                                      double* xpitch, double* ypitch, int* status) {
  if (status == nullptr) return;
  *status = 1;
  g::Record r{};
  if (C_mgqry_retrve_l(grid, g::kRecordWords, 0, r.data()) != 0) return;
  double pitch[g::kMaxPitches];
  std::memcpy(pitch, r.data() + g::kPitchWords, sizeof pitch);
  int total = 0;
  while (total < g::kMaxPitches && pitch[total] != 0.0) ++total;
  const int nx = static_cast<std::int16_t>((static_cast<std::uint32_t>(r[0]) >> 16) & 0xFFFF) - g::kCountBias;
  const int ny = total - nx;
  if (total == 0 || nx < 1 || ny < 1 || nx > g::kMaxPerAxis || ny > g::kMaxPerAxis) return;
  if (!g::pitches_usable(pitch, nx) || !g::pitches_usable(pitch + nx, ny)) return;
  if (header != nullptr) {
    header[0] = 0;
    header[1] = static_cast<std::int16_t>(r[1] & 0xFFFF);
    header[2] = static_cast<std::int16_t>((static_cast<std::uint32_t>(r[1]) >> 16) & 0xFFFF);
    header[3] = nx;
    header[4] = ny;
    for (int k = 0; k < 4; ++k) header[5 + k] = r[static_cast<std::size_t>(2 + k)];
  }
  if (origin != nullptr) std::memcpy(origin, r.data() + 6, 2 * sizeof(double));
  if (xpitch != nullptr) std::memcpy(xpitch, pitch, static_cast<std::size_t>(nx) * sizeof(double));
  if (ypitch != nullptr) std::memcpy(ypitch, pitch + nx, static_cast<std::size_t>(ny) * sizeof(double));
  *status = 0;
}
