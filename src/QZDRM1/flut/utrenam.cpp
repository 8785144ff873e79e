// Renaming an open drawing: its drawing name, password and time stamp in
// the table of open models and, for a drawing with a window of its own,
// the window's name, the drawing administration and, for an overlay
// drawing, its members' passwords and time stamps and the overlay name.
//
// Workload: one rename per accepted name; an overlay rename walks its
// loaded members once.
#include <array>
#include <cstring>

#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut2.h"

namespace {

// Clears a model's password and time stamp.
void forget_protection(int model) {
  const std::array<char, 8> no_password{};
  const std::array<std::int32_t, 6> no_stamp{};
  C_mltmi_mispwd(model, no_password.data());
  C_mltmi_mistim(model, no_stamp.data());
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_utrenam(int member, int model, int volume, const char* group, const char* user,
                                      const char* name) {
  const int parent = C_mltmi_miqatr(model, 2);
  const bool is_member = parent != 0 && parent != model;
  if ((member != 0 && member != 1) || (member == 1) != is_member) return 99;

  DwmDrawName wanted;
  DWM_mwh_MakeDrawName(&wanted, volume, group, user, name);
  DwmDrawName shown;
  if (DWM_mwh_QueryDrawName(model, &shown) == 0 && std::memcmp(shown.b, wanted.b, sizeof shown.b) == 0) return 0;
  if (member == 0) {
    DwmModelInfo info{};
    std::memcpy(info.w, wanted.b, sizeof wanted.b);
    info.w[70] = model;
    if (DWM_mwh_CheckDrawName(info) != 0) return 400;
  }

  std::array<char, 40> drawing{};
  std::array<char, 4> type{};
  std::array<char, 2> attributes{};
  std::array<char, 16> compat{};
  C_mltmi_drmatr(0, model, drawing.data(), type.data(), attributes.data(), compat.data());
  std::memcpy(drawing.data(), wanted.b + 260, 20);
  C_mltmi_drmatr(1, model, drawing.data(), type.data(), attributes.data(), compat.data());
  forget_protection(model);

  if (member == 0) {
    if (parent == model) {
      int active = 0, overlay = 0, count = 0;
      std::array<int, 200> members{};
      C_ovut2_ovactmno(&active);
      C_ovut2_ovparmno(&overlay);
      C_ovut2_ovflmno(&count, members.data());
      forget_protection(overlay);
      for (int i = 0; i < count && i < static_cast<int>(members.size()); ++i) {
        forget_protection(members[static_cast<std::size_t>(i)]);
      }
      C_mltmi_miactv(active);
      C_ovut2_stovpnfn(model, wanted.b + 260);
    }
    DWM_mwh_SetDrawName(model, &wanted);
    DWM_mwh_TitleString(model);
    C_adm_acdrm(3, volume, group, user, name);
  }
  C_mltmi_miattr(model, 8, 1);
  return 0;
}
