// Raster data presence query: the raster image each model holds, as a
// test declares it, answered for the current model and recorded.
//
// Workload: a few queries per drawing filing or member switch.
#include <map>

#include "qz2r01.h"
#include "qz_outside.h"
#include "qzincl.h"

namespace {
std::map<std::int32_t, std::int32_t> g_images;  // model -> header index of its raster element
}  // namespace

namespace qz::raster {
void set_image(const ElementPointer& raster) {
  if (raster.index == 0) {
    g_images.erase(raster.model);
  } else {
    g_images[raster.model] = raster.index;
  }
}
void forget_images() { g_images.clear(); }
}  // namespace qz::raster

extern "C" int C_raster_gtptr(ElementPointer* raster) {
  if (raster == nullptr) {
    (void)qz::outside::call("C_raster_gtptr", {}, 1);
    return 1;
  }
  const std::int32_t model = MD.current();
  const auto it = g_images.find(model);
  *raster = ElementPointer{model, it != g_images.end() ? it->second : 0};
  return qz::outside::call("C_raster_gtptr", {}, it != g_images.end() ? 0 : 1);
}
