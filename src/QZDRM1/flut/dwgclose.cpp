// Close of a drawing that first offers each changed drawing of it (the
// drawing, or an overlay drawing and its loaded members) to the caller's
// callback, and closes nothing when the callback stops it.
//
// Workload: once per drawing closed; up to 201 models looked at.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzvmi1.h"

namespace {

constexpr int kOverlayListType = 3200;
constexpr int kChangedMark = 8;
constexpr std::size_t kMaxMembers = 200;
constexpr std::size_t kGroupByte = 1, kGroupWidth = 4;
constexpr std::size_t kUserByte = 5, kUserWidth = 255;
constexpr std::size_t kNameByte = 260, kNameWidth = 20;

// The result of a stopping answer.
int stop_result(int answer) {
  if (answer == 1) return 31;
  if (answer == 2) return 500;
  return 99;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_dwgclose(int model, QzCloseCallback callback) {
  const int current = MD.current();
  const bool made_current = C_mltmi_micrnt(model) == 0;
  ElementPointer list_element{};
  const bool overlay = made_current && C_meqry_getmdlh(kOverlayListType, &list_element) == 0;

  std::array<int, kMaxMembers + 1> models{};
  std::size_t count = 1;
  if (overlay) {
    C_ovut2_ovparmno(&models[0]);
    int members = 0;
    C_ovut2_ovflmno(&members, &models[1]);
    count += static_cast<std::size_t>(std::clamp(members, 0, static_cast<int>(kMaxMembers)));
  } else {
    models[0] = model;
  }

  for (std::size_t i = 0; i < count; ++i) {
    const int m = models[i];
    if (C_mltmi_miqatr(m, kChangedMark) != 1) continue;
    DwmDrawName shown{};
    DWM_mwh_QueryDrawName(model, &shown);
    const std::string group = qz::drm::up_to_blank(shown.b + kGroupByte, kGroupWidth);
    const std::string directory = qz::drm::up_to_blank(shown.b + kUserByte, kUserWidth);
    std::array<char, kNameWidth + 1> name{};
    if (overlay) {
      std::array<char, kNameWidth + 1> own{};
      std::memset(own.data(), ' ', kNameWidth);
      C_ovut2_gtovpnfn(m, own.data());
      std::memcpy(name.data(), own.data(), kNameWidth);
    } else {
      std::memcpy(name.data(), shown.b + kNameByte, kNameWidth);
    }
    const int volume = static_cast<unsigned char>(shown.b[0]);
    // Without a callback nothing can be asked: the close stops.
    const int answer = callback != nullptr ? callback(m, volume, group.c_str(), directory.c_str(), name.data()) : -1;
    if (answer != 0) {
      if (model != current) C_mltmi_micrnt(current);
      return stop_result(answer);
    }
  }

  if (overlay) C_ovut2_ovclear();
  C_drm_flclose(model);
  if (model != current) C_mltmi_micrnt(current);
  return 0;
}
