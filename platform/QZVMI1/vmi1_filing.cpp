// Model interface calls around drawing filing and the new drawing: the
// initial elements of a new model and the checks that tell what must be
// erased before filing (recording stand-ins answering what a test set).
//
// Workload: once per drawing start, load or filing.
#include <cstring>

#include "../host/model_build.h"
#include "qz_outside.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

extern "C" int C_mgcrt_initm(void) {
  qz::display::record("C_mgcrt_initm", {MD.current()}, nullptr);
  const int model = MD.current();
  if (!qz::mlt::is_open(model)) return 1;
  qz::host::ElementBuilder build(model);
  const ElementPointer header = build.model_header();
  const ElementPointer view = build.view();
  if (header.index != 1 || view.index == 0) return 1;
  // The view's identifier "PV" (payload word kViewIdWord of its record).
  qz::ModelSlot& s = *MD.slot(model);
  const std::int32_t record = s.header_block[view.index + 7 - 1];
  const std::int64_t at = std::int64_t{record} + 2 + qz::vmi1::kViewIdWord;
  if (record < 1 || at > static_cast<std::int64_t>(s.data_capacity)) return 1;
  std::int32_t id = 0;
  std::memcpy(&id, "PV", 2);
  s.data_block[at - 1] = id;
  return 0;
}

extern "C" int C_meqry_pdchk(void) { return qz::outside::call("C_meqry_pdchk", {}, 0); }
extern "C" int C_mgqry_chkstc(void) { return qz::outside::call("C_mgqry_chkstc", {}, 0); }
extern "C" int C_meqry_chkbkout(void) { return qz::outside::call("C_meqry_chkbkout", {}, 0); }
extern "C" void C_mgqry_mdlchk(int* status) {
  if (!core::given("C_mgqry_mdlchk", {{status, "status"}})) return;
  *status = qz::outside::call("C_mgqry_mdlchk", {}, 0);
}
