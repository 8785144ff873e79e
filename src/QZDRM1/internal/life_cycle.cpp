// Steps shared by drawing start, call and filing (see life_cycle.h).
//
// Workload: a handful of calls per drawing start, call or filing.
#include "QZDRM1/internal/life_cycle.h"

#include <cstring>

#include "qzin.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts1.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"

namespace qz::drm {

VolumePlace place_of(int volume) {
  VolumePlace p;
  p.family = family_of(volume);
  // The numbers are those of kNative, kCounterpart and kDirectory in qz::dwio; every remaining
  // family counts as native.
  p.kind = p.family == Family::counterpart ? 1 : (p.family == Family::os_directory ? 2 : 0);
  const char* host = IDM_idm_vvtbl_vvname(volume, 1);
  const char* path = p.family == Family::native ? IDM_idm_vvtbl_vvname(volume, 2) : "";
  // Only a native volume is asked for a path, so the others are complete with a host alone.
  // Missing names become empty texts and callers must look at complete.
  p.complete = host != nullptr && path != nullptr;
  p.host = host != nullptr ? host : "";
  p.path = path != nullptr ? path : "";
  return p;
}

Name20 name20(const char* name) {
  Name20 n{};
  pad_copy(std::span<char>(n.data(), 20), name);
  return n;
}

ModelsAtEntry::ModelsAtEntry() : current(MD.current()), active(MD.active()) {}

// Unlike ActiveFor, this is not done by a destructor: a path that wants the entry models back must
// call it.
void ModelsAtEntry::restore() const {
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
}

// The model is active for the life of the object; the destructor puts the former one back on every
// way out of the scope.
ActiveFor::ActiveFor(int model) : before_(MD.active()) { C_mltmi_miactv(model); }
ActiveFor::~ActiveFor() { C_mltmi_miactv(before_); }

void set_units(int model) {
  const ElementPointer first{model, 1};
  int32_t words[2] = {};
  // The two words are the bytes of one real. If they cannot be read, the unit already in UNITS
  // stays and the derived value is still computed from it.
  if (C_mgqry_retrve_l(&first, 2, 1, words) == 0) {
    std::memcpy(UNITS.bytes(0, 8).data(), words, 8);
  }
  // A stored 50800 gives 2.
  UNITS.set_real(8, UNITS.real(0) / 25400.0);
}

void group_view_modes(int model) {
  const ActiveFor scope(model);
  // The group call takes no model number, which is why the model has to be active here.
  for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
}

void parameter_steps(int model, int options) {
  // Each bit is independent and the steps run in this order: options 0x14 run the two C_qzprst
  // calls and then C_init1_intsym.
  if ((options & 0x4) != 0) {
    int status = 0;
    C_qzprst(5, &status);
    C_qzprst(2, &status);
  }
  if ((options & 0x8) != 0) C_init1_rstprm(0);
  if ((options & 0x10) != 0) C_init1_intsym(1);
  if ((options & 0x20) != 0) {
    const ActiveFor scope(model);
    C_group_chggpmdl();
    C_group_intcurgp();
    C_group_cpymdbit();
    C_group_inttmp();
  }
}

void leave_parts_model(int options) {
  // The bit suppresses the step; without it the parts model is left.
  if ((options & 0x800) == 0) C_parts_rmpartmd(1);
}

UserExitDrawing exit_drawing(int model, int volume, const char* group, const char* user, const char* name) {
  UserExitDrawing d{};
  d.model = model;
  d.volume = static_cast<char>(volume);
  const auto copy = [](char* out, std::size_t room, const char* text) {
    if (text == nullptr) return;
    // At most room - 1 bytes are copied into the zeroed record, so group and user keep a closing
    // zero byte. The name is different: it is padded to its full width.
    const std::size_t n = std::min(std::strlen(text), room - 1);
    std::memcpy(out, text, n);
  };
  copy(d.group, sizeof d.group, group);
  copy(d.user, sizeof d.user, user);
  const Name20 padded = name20(name);
  std::memcpy(d.name, padded.data(), padded.size());
  return d;
}

namespace {
constexpr int kNotStarted = 8;  // C_uexit_execute: the program cannot be started
}  // namespace

bool check_exit_vetoes(int kind, const UserExitDrawing& drawing) {
  int status = 0;
  const int r = C_uexit_execute(kind, drawing, &status);
  // A program that cannot be started vetoes too, and so does a nonzero status of one that ran. Any
  // other result of the call lets the operation go on.
  return r == kNotStarted || (r == 0 && status != 0);
}

void run_after_exit(int kind, const UserExitDrawing& drawing) {
  int status = 0;
  // The operation is already done, so the exit's status is ignored and a program that cannot be
  // started leaves only a warning.
  if (C_uexit_execute(kind, drawing, &status) == kNotStarted) C_errut_warning_set(kAfterExitNotStarted);
}

void take_stored_stamp(int model, int volume, const char* group, const char* user, const char* name) {
  std::array<int32_t, 6> stamp{};
  // The model gets a stamp in either case; a failed query must not leave it with an older one.
  if (C_drm_drmgtm(0, volume, group, user, name, stamp.data()) != 0) stamp = kUnknownStamp;
  C_mltmi_mistim(model, stamp.data());
}

bool has_control(const char* text) {
  if (text == nullptr) return false;
  for (const char* p = text; *p != '\0'; ++p) {
    // As a signed char, a byte of 0x80 or more would be negative and pass for a control character.
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace qz::drm
