// Drawing filing: the drawing of an open model stored on a volume, with the
// volume, privilege and directory checks, the existence question, the
// count and space checks, the file exits, the write, verification, the
// sending of a counterpart drawing and the final report.
//
// Workload: once per filing; the writer's work dominates.
#include <array>
#include <cstring>

#include "QZDRM1/internal/life_cycle.h"
#include "qz2r01.h"
#include "qzcvt.h"
#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "sysrt_files.h"

namespace {

// Copies the drawing records of the current model into the model kept
// under key 9000: drawing text, log entries 0 and 1, security record and
// plot data.
void C_drm_flfile_drmcm() {
  const int from = MD.current();
  const int to = C_mltmi_mifind(9000);
  std::array<char, 100> text{};
  if (C_mltmi_drmtxt(0, from, text.data()) == 0) C_mltmi_drmtxt(1, to, text.data());
  for (int entry = 0; entry < 2; ++entry) {
    char uid[8] = {}, time[4] = {}, date[8] = {}, attributes[3] = {};
    if (C_mltmi_drmlog(0, from, entry, uid, time, date, attributes) == 0)
      C_mltmi_drmlog(1, to, entry, uid, time, date, attributes);
  }
  char security = 0;
  char password[8] = {};
  if (C_mltmi_drmsec(0, from, &security, password) == 0) C_mltmi_drmsec(1, to, &security, password);
  std::memset(password, 0, sizeof password);
  int32_t ints[2] = {};
  char flag = 0;
  double plot[11] = {};
  char plot_text[40] = {};
  if (C_mltmi_drmplt(0, from, ints, &flag, plot, plot_text) == 0) C_mltmi_drmplt(1, to, ints, &flag, plot, plot_text);
}

// A time stamp as its two compared numbers.
std::array<long long, 2> stamp_numbers(const std::array<int32_t, 6>& s) {
  return {s[0] * 10000LL + s[1] * 100LL + s[2], s[3] * 10000LL + s[4] * 100LL + s[5]};
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_flfile(int model, int volume, const char* group, const char* user, char* name,
                                    int options, QzFileCallback callback) {
  using qz::drm::Family;
  const qz::drm::ModelsAtEntry entry;
  std::array<char, 21> buffer{};
  if (name != nullptr)
    for (std::size_t i = 0; i < 20 && name[i] != '\0'; ++i) buffer[i] = name[i];
  std::array<char, 9> stored_password{};
  // R: report (skipped without a callback), restore the models, return.
  const auto report = [&](int code) {
    if (callback != nullptr) callback(1, model, volume, group, user, buffer.data(), code, stored_password.data());
    entry.restore();
    stored_password.fill(0);
    return code;
  };

  const qz::drm::VolumePlace place = qz::drm::place_of(volume);
  const bool counterpart = place.family == Family::counterpart;
  if (!place.complete) return 60;
  if ((options & 0x4000) != 0 &&
      (counterpart || (place.family == Family::native && IDM_idm_vvtbl_vvtype(volume, 4) == 1)) &&
      C_sgldbl_qrymtype() == 3)
    return report(counterpart ? 592 : 51);
  if (counterpart && C_mltmi_miqatr(model, 2) != 0) return report(593);
  if ((options & 0x400000) == 0 && C_drm_volchk(volume) != 0) return report(60);
  std::array<int32_t, 12> values{};
  if ((options & 0x10000) != 0 && (C_drm_getprv(volume, group, user, values.data()) != 0 || values[0] != 2))
    return report(90);
  if ((options & 0x20000) != 0) {
    const int d = C_drm_dirchk(volume, group, user);
    if (d != 0) return report(d == 60 || d == 99 ? d : 20);
  }

  // Existence loop: only 1 means "not stored"; any other failure is
  // reported, so a passing fault never files over a stored drawing.
  bool stored = false;
  int answer = 0;
  int32_t stored_flags = 0;
  for (;;) {
    std::array<int32_t, 6> stamp{};
    C_mltmi_miqtim(model, stamp.data());
    stored_flags = 0;
    stored_password.fill(0);
    const int c = C_drm_drmchk(20, volume, group, user, buffer.data(), &stored_flags, stored_password.data());
    if (c == 1) break;
    if (c != 0) return report(c);
    int32_t question = 0;
    const auto own = stamp_numbers(stamp);
    if (own[0] != 0 || own[1] != 0) {
      std::array<int32_t, 6> theirs{};
      if (C_drm_drmgtm(1, volume, group, user, buffer.data(), theirs.data()) != 0) theirs.fill(0);
      if (stamp_numbers(theirs) != own) question |= 0x1;
    }
    if ((stored_flags & 0x1) != 0) {
      char mine[8] = {};
      if (C_mltmi_miqpwd(model, mine) != 0 || std::memcmp(mine, stored_password.data(), 8) != 0) question |= 0x2;
      std::memset(mine, 0, sizeof mine);
    }
    if ((stored_flags & 0x8) != 0) question |= 0x8;
    else if ((stored_flags & 0x10) != 0) question |= 0x10;
    // Without a callback nobody can allow the overwrite: stop.
    answer = callback != nullptr
                 ? callback(0, model, volume, group, user, buffer.data(), question, stored_password.data())
                 : 1;
    entry.restore();
    if (answer == 0) continue;
    if (answer == 1) {
      stored_password.fill(0);
      return 80;
    }
    stored = true;
    break;
  }

  if ((options & 0x10000) != 0 && values[stored ? 2 : 1] != 2) return report(90);
  if (stored && (stored_flags & 0x8) != 0) return report(130);
  if (stored && (stored_flags & 0x10) != 0) return report(131);
  if (!stored || answer != 2) {
    const int f = C_drm_drmflm(0, volume, group, user);
    if (f != 0) return report(f);
  }
  {
    // The space check measures the current model: the model being filed
    // is made current for it, then the models of entry are put back.
    C_mltmi_micrnt(model);
    const int s = C_drm_drmfsp(0, volume, group, user);
    entry.restore();
    if (s != 0) return report(s);
  }
  if ((options & 0x100) != 0) C_group_intset();

  std::array<char, 260> work{};
  if (counterpart && C_drmdf_dfgfnm(3, work.data()) != 0) return report(513);
  const char* file = counterpart ? work.data() : buffer.data();

  {
    char attr_name[40] = {}, type[4] = {}, attributes[2] = {}, compat[16] = {};
    C_mltmi_drmatr(0, model, attr_name, type, attributes, compat);
    std::memset(attr_name, ' ', 20);
    for (std::size_t i = 0; i < 20 && buffer[i] != '\0'; ++i) attr_name[i] = buffer[i];
    C_mltmi_micrnt(model);
    ElementPointer overlay{};
    attributes[0] = C_meqry_getmdlh(3200, &overlay) == 0 && overlay.index != 0 ? 'O' : ' ';
    C_mltmi_micrnt(entry.current);
    C_mltmi_drmatr(1, model, attr_name, type, attributes, compat);
  }
  if (!stored) {
    const std::array<int32_t, 6> none{};
    C_mltmi_mispwd(model, "");
    C_mltmi_mistim(model, none.data());
    C_mltmi_missec(model, '1');
  } else if ((stored_flags & 0x1) != 0) {
    C_mltmi_mispwd(model, stored_password.data());
  }
  {
    char password[8] = {};
    if (C_mltmi_miqpwd(model, password) == 0) {
      char two = '2';
      C_mltmi_drmsec(1, model, &two, password);
    }
    std::memset(password, 0, sizeof password);
  }

  C_mltmi_micrnt(model);
  if (C_cmpat_drmmdlut(1) != 0) return report(200);
  const bool exits = (options & 0x80000) != 0 && !counterpart;
  if (exits && qz::drm::check_exit_vetoes(7, qz::drm::exit_drawing(model, volume, group, user, buffer.data()))) {
    // The copy goes back (the model is as it was kept) so that a veto
    // leaves no copy model open behind it.
    C_mltmi_micrnt(model);
    C_cmpat_drmmdlut(2);
    entry.restore();
    stored_password.fill(0);
    return 81;
  }
  int code = C_dwio_misave(place.kind, (options & 0x100000) != 0 ? 1 : 0, model, place.host, place.path, group,
                           user, file);
  if (code == 0 && C_sgldbl_qrymtype() == 3) {
    if (C_raster_rstrwrit(place.kind, model, place.host, place.path, group, user, file) != 0) code = 901;
    C_parts_aplgen(options, volume, group, user, file);
    int32_t written = 0;
    C_dwio_pvwrite(place.kind, model, place.host, place.path, group, user, file, &written);
  }
  C_mltmi_micrnt(model);
  C_drm_flfile_drmcm();
  if (C_cmpat_drmmdlut(2) != 0) {
    if (counterpart) SYS_file_delete(work.data(), 2);
    return report(200);
  }
  if (counterpart) {
    // The drawing goes to the name the existence check approved.
    if (code == 0) code = C_drmdf_dfqzjv(volume, group, user, buffer.data(), work.data());
    SYS_file_delete(work.data(), 2);
  }
  if (code == 0 && (options & 0x40000) != 0 && QZPF2.word(27) != 0 && !counterpart)
    code = C_drm_drmvrf(volume, group, user, buffer.data());
  {
    char one = '1';
    char blanks[8];
    std::memset(blanks, ' ', sizeof blanks);
    C_mltmi_drmsec(1, model, &one, blanks);
  }
  if (code != 0) return report(code);
  report(0);

  if (name != nullptr) std::memcpy(name, buffer.data(), 20);
  qz::drm::take_stored_stamp(model, volume, group, user, buffer.data());
  C_mltmi_miattr(model, 8, 0);
  if (C_mltmi_miqatr(model, 1) == 5232) C_mltmi_miattr(model, 1, 0);
  if (exits) qz::drm::run_after_exit(8, qz::drm::exit_drawing(model, volume, group, user, buffer.data()));
  entry.restore();
  return 0;
}
