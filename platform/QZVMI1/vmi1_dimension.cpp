// Dimensioning reads of the model-interface stand-in: the dimension setting
// of a drawing (from the model-header record of the active model) and the
// enclosure item that the active-view walk reads.
//
// Workload: one call per entry of the dimensioning function; enclose is for
// fixtures.
#include "qzincl.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {
constexpr std::int32_t kModelHeader = 1;  // header index of the model-header element
}  // namespace

extern "C" void C_meqry_getdim(int* type) {
  if (!core::given("C_meqry_getdim", {{type, "type"}})) return;
  *type = 0;
  core::Model md;
  if (!core::open_model(MD.active(), md) || !core::live(md, kModelHeader)) return;
  const std::int32_t d = md.header(std::int64_t{kModelHeader} + 7);
  if (!core::record_ok(md, d) || md.data(d) < 3) return;
  *type = md.data(std::int64_t{d} + 2) & 0xFF;  // payload word 0, low-order byte
}

namespace qz::vmi1 {
int enclose(const ElementPointer& inner, const ElementPointer& outer) {
  core::Model md;
  if (!core::live_element(&inner, md) || outer.model != inner.model || !core::live(md, outer.index)) return 1;
  const std::int32_t d = md.header(std::int64_t{inner.index} + 6);
  const int at = core::record_ok(md, d) ? md.data(d) : 0;  // past the payload end: append
  int index = 0;
  const int status = C_mgcrt_expdata(1, &inner, 2, at, &index);
  if (status != 0) return status;
  constexpr int kItemWords = 2;  // the item's header word and its data word
  const std::int64_t item = std::int64_t{index} + md.data(index) - kItemWords;
  md.set_data(item, static_cast<std::int32_t>((static_cast<std::uint32_t>(kEnclosedItem) << 16) | kItemWords));
  md.set_data(item + 1, outer.index);
  return 0;
}
}  // namespace qz::vmi1
