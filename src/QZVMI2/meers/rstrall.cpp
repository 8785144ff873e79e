// Drops the raster images of the active model: every element the raster
// list (model-header element 3140) names, then the list itself, and the
// list's slot in the model-header record. Workload: a handful of rasters.
#include <algorithm>
#include <vector>

#include "QZVMI2/internal/mdlh.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace vmi2 = qz::vmi2;

QZ_EXTERN_C QZ_API int C_meers_rstrall(void) {
  constexpr int kRasterList = 3140;
  // The list belongs to the drawing: the active model is made current so
  // that the list found and the slot cleared are the same model's.
  if (!vmi2::make_active_current()) return 0;
  ElementPointer list{};
  if (C_meqry_getmdlh(kRasterList, &list) != 0) return 0;
  const std::vector<std::int32_t> words = vmi2::read_payload(list);
  // A count beyond the list's own words names nothing more.
  const std::int64_t n =
      words.empty() ? 0 : std::min<std::int64_t>(words[0], static_cast<std::int64_t>(words.size()) - 1);
  for (std::int64_t i = 1; i <= n; ++i) {
    const ElementPointer raster{list.model, words[static_cast<std::size_t>(i)]};
    if (raster.index == 0) continue;
    int ignored = 0;
    C_mgers_erasee(&raster, &ignored);
  }
  int ignored = 0;
  C_mgers_erasee(&list, &ignored);
  const ElementPointer none{list.model, 0};
  C_merpl_setmdlh(kRasterList, &none);
  return 0;
}
