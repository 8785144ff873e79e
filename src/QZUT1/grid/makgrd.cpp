// Builds a grid record and writes it into the drawing's grid element,
// creating the element the first time.
#include <cstring>

#include "grid_record.h"
#include "qzin.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace g = qz::grid;

QZ_EXTERN_C QZ_API void C_grid_makgrd(int, const int32_t* header, const double* origin, const double* xpitch,
                                      const double* ypitch, ElementPointer* grid, int* status) {
  // Status is set to 1 before the checks, so an early return reports failure; it becomes 0 only
  // once the record is written.
  if (status == nullptr) return;
  *status = 1;
  if (C_mltmi_micrnt(MD.active()) != 0) return;
  if (header == nullptr || origin == nullptr) return;
  const int nx = header[3], ny = header[4];
  // The record has room for 20 pitches per direction; more would overrun it.
  if (!g::pitches_usable(xpitch, nx) || !g::pitches_usable(ypitch, ny)) return;

  g::Record r{};
  // The biased x count goes in the high half of word 0: 3 pitches give 13 << 16 = 851968. The low
  // half stays 0.
  r[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(nx + g::kCountBias) << 16);
  r[1] = static_cast<std::int32_t>((static_cast<std::uint32_t>(header[1]) & 0xFFFF) |
                                   (static_cast<std::uint32_t>(header[2]) << 16));
  for (int k = 0; k < 4; ++k) r[static_cast<std::size_t>(2 + k)] = header[5 + k];
  std::memcpy(r.data() + 6, origin, 2 * sizeof(double));
  std::memcpy(r.data() + g::kPitchWords, xpitch, static_cast<std::size_t>(nx) * sizeof(double));
  // A double fills two words, so with 3 x pitches the y pitches start at word 16. With 20 in each
  // direction they end exactly at word 90, which is why the counts are checked first.
  std::memcpy(r.data() + g::kPitchWords + 2 * nx, ypitch, static_cast<std::size_t>(ny) * sizeof(double));

  ElementPointer e{MD.active(), 0};
  C_meqry_grdptr(2, &e);
  // Index 0 means the drawing has no grid element yet. A failed creation passes its own status on.
  if (e.index == 0) {
    int st = 0;
    C_init1_grdint(&e, &st);
    if (st != 0) {
      *status = st;
      return;
    }
  }
  C_mgrpl_replce_l(&e, g::kRecordWords, 0, r.data());
  if (grid != nullptr) *grid = e;
  *status = 0;
}
