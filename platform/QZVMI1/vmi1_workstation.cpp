// The work-station element of the model-interface stand-in: the drawing's
// model-header element of type 3017, recorded in payload word 30 of the
// model-header record, created on first request with room for the seven
// saved windows (56 zero payload words). The drawing is the active model,
// which is made current for the lookup, as the window functions rely on
// when they make another drawing active first.
//
// Workload: a few calls per drawing session.
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

namespace {
constexpr int kWorkStationType = 3017;
constexpr int kRecordWord = 30;    // payload word of the model-header record
constexpr int kWindowWords = 56;   // seven windows of four reals
}  // namespace

extern "C" void C_mecrt_getwst(ElementPointer* element, int* status) {
  if (!core::given("C_mecrt_getwst", {{element, "element"}, {status, "status"}})) {
    if (status != nullptr) *status = 1;
    return;
  }
  auto set = [&](int s) { *status = s; };
  if (const int active = MD.active(); active > 0 && active != MD.current()) C_mltmi_micrnt(active);
  ElementPointer found{};
  if (C_meqry_getmdlh(kWorkStationType, &found) == 0) {
    *element = found;
    set(0);
    return;
  }
  *element = {MD.current(), 0};
  core::Model md;
  if (!core::current_model(md) || !core::live(md, 1)) {
    set(1);
    return;
  }
  const std::int32_t d = md.header(1 + 7);
  if (!core::record_ok(md, d) || md.data(d) - 2 <= kRecordWord) {
    set(1);
    return;
  }
  std::int32_t values[QZ_HEADER_VALUES] = {kWorkStationType};
  const std::vector<std::int32_t> zeros(kWindowWords, 0);
  std::int32_t h = 0;
  const int s = core::store_element(md, values, zeros, false, h);
  if (s != 0) {
    set(s);
    return;
  }
  // The store may have moved the data array: look the record up again.
  md.set_data(std::int64_t{md.header(1 + 7)} + 2 + kRecordWord, h);
  *element = {md.number, h};
  set(0);
}
