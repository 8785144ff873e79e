// Erase of the last raster image of the active model: when the element is
// the only raster the raster list names, the model's raster work file is
// deleted and every raster element goes with the list (C_meers_rstrall).
// Workload: one call per raster erase.
#include <cstdint>

#include "QZVMI2/internal/mdlh.h"
#include "qz2r01.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_meers_rstreras(const ElementPointer* raster) {
  constexpr int kRaster = 2006;
  constexpr int kRasterList = 3140;
  if (raster == nullptr || C_mgqry_getgt(raster) != kRaster) return 1;
  // The list is the drawing's; an element of another model is not on it.
  if (!vmi2::make_active_current() || raster->model != MD.current()) return 1;
  ElementPointer list{};
  if (C_meqry_getmdlh(kRasterList, &list) != 0) return 1;
  std::int32_t head[2] = {};
  if (C_mgqry_retrve_l(&list, 2, 0, head) != 0 || head[0] != 1 || head[1] != raster->index) return 1;
  C_raster_delworkfile(raster->model);
  C_meers_rstrall();
  return 0;
}
