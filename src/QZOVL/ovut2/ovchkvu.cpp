// Saving and restoring the active view of the active model around a member
// switch, by its two-character identifier; the view "PV" stands in for a
// saved view that no longer exists.
#include <algorithm>

#include "QZOVL/internal/ovl_tables.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzvmi1.h"

namespace ovy3 = qz::ovy3;

namespace {
constexpr int kLookUp = 1;    // C_meqry_vuid: the view with this identifier
constexpr int kIdentify = 2;  // C_meqry_vuid: the identifier of this view
constexpr int kPutAxisBack = 3;

// Status of the save: 0 when the active view's identifier was saved.
int save_view() {
  int status = 0;
  ElementPointer view{};
  C_meqry_getvdt(&status, &view);  // status 1: a detail is active
  if (status != 0) return status;
  char id[ovy3::kSavedViewBytes] = {' ', ' '};
  C_meqry_vuid(kIdentify, id, &view, &status);
  if (status == 0) {
    std::ranges::copy(id, FKOVY3.bytes(ovy3::kSavedViewByte, ovy3::kSavedViewBytes).begin());
    FKOVY3.word(ovy3::kViewSaved) = 1;
  }
  return status;
}

// Status of the restore: 0 when the saved view (or "PV") is active again.
int restore_view() {
  if (FKOVY3.word(ovy3::kViewSaved) == 0) return 1;
  char id[ovy3::kSavedViewBytes];
  std::ranges::copy(FKOVY3.bytes(ovy3::kSavedViewByte, ovy3::kSavedViewBytes), id);
  int status = 1;
  ElementPointer view{};
  C_meqry_vuid(kLookUp, id, &view, &status);
  if (status != 0) {
    char pv[ovy3::kSavedViewBytes] = {'P', 'V'};
    C_meqry_vuid(kLookUp, pv, &view, &status);
  }
  if (status != 0) return status;
  C_mgoper_activvp(&view);
  qz::vmi1::ViewState axis{};
  ElementPointer axis_element{};
  int reselect = 0;
  C_meqry_caxsel(&axis, &axis_element, &reselect);
  if (reselect == 1) C_meoper_ptrax(kPutAxisBack, &axis);
  FKOVY3.word(ovy3::kViewSaved) = 0;
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_ovut2_ovchkvu(int op, int* status) {
  int s = C_mltmi_micrnt(MD.active());
  if (s == 0) {
    if (op == 1) s = save_view();
    if (op == 2) s = restore_view();
  }
  if (s != 0) FKOVY3.word(ovy3::kViewSaved) = 0;
  if (status != nullptr) *status = s;
}
