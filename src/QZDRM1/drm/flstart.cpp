// Drawing start: the model of a new, empty drawing, with the volume and
// privilege checks, the start exits and the set-up of the new model and of
// the shared state the caller's option bits ask for.
//
// Workload: once per new drawing; a few dozen calls.
#include <array>

#include "QZDRM1/internal/life_cycle.h"
#include "qzclm.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_drm_flstart(int volume, const char* group, const char* user, const char* name, int options,
                                     int32_t* model) {
  using qz::drm::Family;
  if (model == nullptr) return 60;
  const int entry_model = *model;
  const int entry_current = MD.current();
  *model = 0;
  const qz::drm::VolumePlace place = qz::drm::place_of(volume);
  if (place.family == Family::os_directory && C_flut_qrymtype() != 3) return 52;
  if (!place.complete) return 60;
  if ((options & 0x10000) != 0 && C_drm_chkprv1(1, volume, group, user) != 0) return 90;
  const bool exits = (options & 0x80000) != 0 && place.family != Family::counterpart;
  const qz::drm::Name20 drawing = qz::drm::name20(name);
  if (exits && qz::drm::check_exit_vetoes(2, qz::drm::exit_drawing(entry_model, volume, group, user, name)))
    return 81;

  const int remembered = MD.active();
  int32_t m = 0;
  const int r = C_dwio_mistart(place.kind, options & 0x1, place.host, place.path, group, user, drawing.data(), &m);
  C_mltmi_miactv(remembered);
  if (r != 0) return r;

  const std::array<int32_t, 6> no_stamp{};
  C_mltmi_mistim(m, no_stamp.data());
  C_mltmi_micrnt(m);
  qz::drm::set_units(m);
  qz::drm::leave_parts_model(options);
  qz::drm::group_view_modes(m);
  if ((options & 0x2) != 0) {
    const qz::drm::ActiveFor scope(m);
    CLM_mltcl_SetModelColor(m);
    CLM_mltcl_GetQZCOLORTBL(-1, 1);
    CLM_mltcl_InitializeColor(-2);
    CLM_mltcl_PutModelColor(m);
  }
  qz::drm::parameter_steps(m, options);
  if ((options & 0x100) != 0) C_group_intset();
  if ((options & 0x200) != 0) C_ovut2_ovinitia();
  if ((options & 0x1000) != 0) {
    const qz::drm::ActiveFor scope(m);
    int flag = 0;
    ElementPointer view{};
    ElementPointer axis{};
    C_meqry_getvdt(&flag, &view);
    if (C_meqry_getaxs(&view, &axis) == 0) C_mgrpl_setshob2(0, &axis);
  }
  // 0x80: the new model active only; the model current at entry stays
  // current (when it is still open).
  if ((options & 0x80) != 0) {
    C_mltmi_miactv(m);
    if (qz::mlt::is_open(entry_current)) C_mltmi_micrnt(entry_current);
  } else {
    C_mltmi_micrnt(m);
  }
  C_mltmi_miattr(m, 8, 0);
  if (exits) qz::drm::run_after_exit(3, qz::drm::exit_drawing(m, volume, group, user, name));
  *model = m;
  return 0;
}
