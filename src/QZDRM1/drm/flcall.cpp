// Drawing call: a stored drawing read into a new model, with the volume,
// privilege and directory checks, the conversion of a counterpart drawing,
// the call exits, the password question, the stored time stamp and the
// set-up of the new model the caller's option bits ask for.
//
// Workload: once per drawing call; the reader's work dominates.
#include <array>
#include <cstring>

#include "QZDRM1/internal/life_cycle.h"
#include "qz2r01.h"
#include "qzclm.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzparts1.h"
#include "qzsy.h"
#include "sysrt_files.h"

namespace {

// The drawing's own password: 1 and the 8 bytes in the zeroed 9-byte field
// when its security byte is '2', else 0 and the field zero.
int C_drm_flcall_g_passwd(int model, char* field) {
  std::memset(field, 0, 9);
  char security = 0;
  char password[8] = {};
  if (C_mltmi_drmsec(0, model, &security, password) != 0 || security != '2') return 0;
  std::memcpy(field, password, 8);
  std::memset(password, 0, sizeof password);
  return 1;
}

// Moves the password from the drawing record into the model table and
// leaves the record with security '1' and a blank password.
int C_drm_flcall_s_passwd(int model) {
  char security = 0;
  char password[8] = {};
  C_mltmi_drmsec(0, model, &security, password);
  C_mltmi_missec(model, security);
  if (security == '2') C_mltmi_mispwd(model, password);
  char one = '1';
  std::memset(password, ' ', sizeof password);
  C_mltmi_drmsec(1, model, &one, password);
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_flcall(int volume, const char* group, const char* user, const char* name, int options,
                                    QzCallCallback callback, int32_t* model) {
  using qz::drm::Family;
  if (model == nullptr) return 60;
  const int entry_model = *model;
  const int entry_current = MD.current();
  *model = 0;
  const qz::drm::Name20 drawing = qz::drm::name20(name);
  // R: reported through the callback (skipped without one), then returned.
  const auto report = [&](int code, char* password) {
    if (callback != nullptr) callback(1, volume, group, user, drawing.data(), code, password);
    return code;
  };
  std::array<char, 9> field{};

  const qz::drm::VolumePlace place = qz::drm::place_of(volume);
  const bool counterpart = place.family == Family::counterpart;
  if (place.family == Family::os_directory && C_sgldbl_qrymtype() != 3) return report(52, field.data());
  if (!place.complete) return 60;
  if ((options & 0x400000) == 0 && C_drm_volchk(volume) != 0) return 60;
  if ((options & 0x10000) != 0 && C_drm_chkprv1(1, volume, group, user) != 0) return report(90, field.data());
  if ((options & 0x20000) != 0) {
    const int d = C_drm_dirchk(volume, group, user);
    if (d != 0) return report(d == 60 || d == 99 ? d : 20, field.data());
  }
  std::array<char, 260> work{};
  if (counterpart) {
    const int c = C_drmdf_dfjvqz(volume, group, user, drawing.data(), work.data());
    if (c != 0 && c != 530) return report(c, field.data());
  }
  const char* file = counterpart ? work.data() : drawing.data();
  if ((options & 0x80000) != 0 && !counterpart &&
      qz::drm::check_exit_vetoes(5, qz::drm::exit_drawing(entry_model, volume, group, user, name)))
    return 81;

  const int remembered = MD.active();
  int32_t m = 0;
  int r = C_dwio_miload(place.kind, options & 0x1, place.host, place.path, group, user, file, &m);
  C_mltmi_miactv(remembered);
  if (r == 0 && C_raster_rstrread(place.kind, m, place.host, place.path, group, user, file) != 0) {
    C_mltmi_miclos(m);
    r = 900;
  }
  if (counterpart) SYS_file_delete(work.data(), 2);
  if (r != 0) return report(r, field.data());

  int32_t found = 0;
  C_dwio_pvread(place.kind, m, place.host, place.path, group, user, file, &found);
  if ((options & 0x2000) != 0) {
    char attr_name[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    C_mltmi_drmatr(0, m, attr_name, type, attributes, compat);
    if (attributes[0] == 'O') {
      C_mltmi_miclos(m);
      return report(55, field.data());
    }
  }
  if (C_drm_flcall_g_passwd(m, field.data()) == 1) {
    // Without a callback nobody can give the password: the call stops.
    const int answer = callback != nullptr ? callback(2, volume, group, user, drawing.data(), 0, field.data()) : 1;
    if (answer != 0) {
      field.fill(0);
      C_mltmi_miclos(m);
      return 80;
    }
  } else {
    report(0, field.data());
  }
  field.fill(0);

  qz::drm::take_stored_stamp(m, volume, group, user, drawing.data());
  C_drm_flcall_s_passwd(m);

  C_mltmi_micrnt(m);
  qz::drm::set_units(m);
  qz::drm::leave_parts_model(options);
  qz::drm::group_view_modes(m);
  if ((options & 0x2) != 0) {
    const qz::drm::ActiveFor scope(m);
    C_flut_coltbut();
    CLM_mltcl_SetModelColor(m);
    CLM_mltcl_PutModelColor(m);
  }
  qz::drm::parameter_steps(m, options);
  if ((options & 0x200) != 0) C_ovut2_ovinitia();
  if ((options & 0x40) != 0) {
    const qz::drm::ActiveFor scope(m);
    C_fksy1_autintsy();
  }
  if ((options & 0x8000) == 0) {
    const qz::drm::ActiveFor scope(m);
    C_parts_rebuldrp(0, m, volume);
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
  if ((options & 0x80000) != 0) qz::drm::run_after_exit(6, qz::drm::exit_drawing(m, volume, group, user, name));
  *model = m;
  return 0;
}
