// Start worker: a new overlay drawing is started under the new name and the
// current drawing becomes its member 1, active, with the overlay drawing
// taking its units, view and grid.
//
// Workload: one drawing start.
#include <cstring>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzclm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace ovl = qz::ovl;
namespace cmd = qz::ovl::cmd;
namespace ovy2 = qz::ovy2;

namespace {

constexpr int kStartOptions = 0x91000;
constexpr int kPriorityAttr = 5;
constexpr int kShowAttr = 3;
constexpr int kParentAttr = 2;

// The grid of the current drawing as C_grid_grdutl reads it.
struct Grid {
  bool read = false;
  int shown = 0;
  ElementPointer element{};
  std::int32_t header[9] = {};
  double origin[2] = {};
  double xpitch[20] = {};
  double ypitch[20] = {};
};

// Leaves read false when C_grid_grdutl reports a failure; C_ovut1_utstart then sets no grid in the
// new drawing.
void read_grid(Grid& g) {
  int status = 1;
  C_grid_grdutl(1, &g.element, g.header, g.origin, g.xpitch, g.ypitch, &status);
  if (status != 0) return;
  g.read = true;
  int type = 0, subtype = 0, n = 0;
  C_mgqry_gethdr(&g.element, &type, &subtype, &g.shown, &n);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_ovut1_utstart(const char* current_name, const char* overlay_name) {
  if (current_name == nullptr || overlay_name == nullptr) return 1;
  // Taken before C_mltmi_miactv makes the new model active; this number becomes the model of
  // member 1.
  const int remembered = MD.active();
  int view = 0;
  C_meqry_getview(&view);
  Grid grid;
  read_grid(grid);
  // The units are kept in FKOVY2 across the start and read back below once the new model is
  // current.
  FKOVY2.set_real(ovy2::kUnitsByte, UNITS.real(0));

  std::int32_t model = 0;
  char name[21] = {};
  // Copies kNameBytes bytes without stopping at a zero byte, so overlay_name must be at least that
  // long.
  std::memcpy(name, overlay_name, ovl::kNameBytes);
  const int rc = C_ovut2_ovmistrt(0, cmd::drive(), cmd::group(), cmd::subgroup(), name, kStartOptions, &model);
  // A failed start returns before the overlay mode and the member tables are touched.
  if (rc != 0) return rc;

  // The new model is made active and current first, because the units and view calls below name no
  // model.
  C_mltmi_miactv(model);
  C_mltmi_micrnt(model);
  double units = FKOVY2.real(ovy2::kUnitsByte);
  C_merpl_setupi(&units);
  ovl::restore_units();
  C_mgrpl_setview(view);
  if (grid.read) {
    int status = 0;
    ElementPointer written{};
    C_grid_grdutl(4, &written, grid.header, grid.origin, grid.xpitch, grid.ypitch, &status);
    // The shown state read from the old grid is applied only when the write succeeded and gave
    // back an element.
    if (status == 0 && written.index != 0) C_mgrpl_setshob(grid.shown, &written);
  }

  FKOVY2.word(ovy2::kOverlayMode) = 1;
  // Gives 1, counting from the 0 that C_ovut2_ovinitia leaves.
  FKOVY2.word(ovy2::kCurrentMember) += 1;
  FKOVY2.word(ovy2::kMemberCount) = 1;
  FKOVY2.word(ovy2::kShownLoaded) = 1;
  ovl::load_state_of(1) = ovl::kLoaded;
  ovl::model_of(1) = remembered;
  ovl::model_of(0) = model;

  OvMemberEntry& e = ovl::entry(1);
  std::memcpy(e.name, current_name, ovl::kNameBytes);
  auto out = FKOVY2.bytes(ovy2::kOverlayNameByte, ovy2::kOverlayNameBytes);
  std::memcpy(out.data(), name, ovy2::kOverlayNameBytes);
  out[ovl::kNameBytes] = 0;
  e.priority = 1;
  // A proposal outside 1 to kMaxColour falls back to colour 1.
  const int proposed = CLM_mltcl_QueryOverlayColor(1);
  e.colour = static_cast<std::int16_t>(proposed >= 1 && proposed <= ovl::kMaxColour ? proposed : 1);
  e.status = ovl::kActive;
  C_ovut2_setcur();

  CLM_mltcl_PutModelColor(model);
  C_ovut2_ovlyput(FKOVY2.word(ovy2::kLastUsed), &ovl::entry(1));
  C_mltmi_miattr(model, kParentAttr, model);
  C_mltmi_miattr(remembered, kParentAttr, model);
  C_mltmi_miattr(remembered, kPriorityAttr, e.priority);
  C_mltmi_miattr(remembered, kShowAttr, e.show);
  // Relies on the status and model word set above, by which C_ovut2_ovcolr recognises the active
  // member. In colour mode 1 a colour 3 reaches the model as -3, while the entry keeps 3.
  C_ovut2_ovcolr(remembered, e.colour);

  cmd::window_to_overlay();
  C_adm_acdrm(4, cmd::drive(), cmd::group(), cmd::subgroup(), current_name);
  C_adm_acdrm(1, cmd::drive(), cmd::group(), cmd::subgroup(), name);
  return 0;
}
