// Refresh of the settings at each entry of the dimensioning function: the
// dimension type from the drawing, the primary unit from the units value
// when that changed, and, in overlay mode, the active member's model.
//
// Workload: once per entry of the function; the member walk reads at most
// 200 entries.
#include "QZDM/internal/dm_state.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace {

constexpr std::size_t kOverlayModeWord = 3;   // FKOVY2: 1 while overlay mode is on
constexpr std::size_t kOverlayModelWord = 7;  // FKOVY2: model number of the overlay drawing
constexpr int kMembers = 200;
constexpr std::size_t kMemberEntryBytes = 52;  // OVLY entry n at byte 52n; its status is the int16 there
constexpr int kMemberActive = 1;

// Primary unit for a units value u (model units per inch); each test is
// strictly greater.
int primary_unit(double u) {
  if (u > 10.0) return 1;  // millimetres
  if (u > 2.0) return 2;   // centimetres
  if (u > 0.5) return 7;   // inches
  if (u > 0.05) return 4;  // feet
  return 3;                // metres
}

// The first active member (1 to 200), 0 when none.
int active_member() {
  for (int n = 1; n <= kMembers; ++n) {
    if (OVLY.half(static_cast<std::size_t>(n) * kMemberEntryBytes) == kMemberActive) return n;
  }
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_dmint2(void) {
  const bool overlay = FKOVY2.word(kOverlayModeWord) == 1;
  if (overlay) C_mltmi_miactv(FKOVY2.word(kOverlayModelWord));
  int type = 0;
  C_meqry_getdim(&type);
  C_utdim_stdimtyp(type);

  const double units = UNITS.real(0);
  if (qz::dm::units_seen != 0 && units != qz::dm::units_last_seen) qz::dm::units_seen = 0;
  if (qz::dm::units_seen == 0) {
    qz::dm::units_seen = 1;
    qz::dm::units_last_seen = units;
    DMDTA.word(qz::dm::dta::kPrimaryUnit) = primary_unit(units);
  }

  // With no active member the overlay drawing's model stays active; member
  // n's model is FKOVY2 word 7 + n while it is loaded.
  if (overlay) {
    const int member = active_member();
    if (member != 0) C_mltmi_miactv(FKOVY2.word(kOverlayModelWord + static_cast<std::size_t>(member)));
  }
}
