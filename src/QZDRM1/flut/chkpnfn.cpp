// Check of a drawing name the user typed: plain characters, a valid file
// name on operating-system-directory volumes, a field list that fits the
// group's layout on the others; the name out upper-cased and blank-filled.
// Workload: one call per name typed into a dialog.
#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/internal/name_fields.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzut2.h"

QZ_EXTERN_C QZ_API int C_flut_chkpnfn(int length, const char* text, int volume, const char* group,
                                      const char* current, char* name) {
  using namespace qz::drm;
  if (name == nullptr || !plain_characters(length, text)) return 1;
  std::string typed;
  if (family_of(volume) == Family::os_directory) {
    std::string upper(static_cast<std::size_t>(length), ' ');
    int status = 0;
    C_tool2_drmupp(text, length, upper.data(), &status);
    // trailing blanks pad a 20-character name (a name shown for editing
    // keeps them); they are no part of the file name
    const std::size_t end = upper.find_last_not_of(' ');
    upper.resize(end == std::string::npos ? 0 : end + 1);
    if (status != 0 || C_osut_ckname(upper.c_str()) != 0) return 1;
    typed.assign(text, static_cast<std::size_t>(std::min(length, kNameWidth)));
  } else {
    if (length > kMaxFieldText) return 1;
    std::array<char, kMaxFieldText + 1> work{};
    std::memcpy(work.data(), text, static_cast<std::size_t>(length));
    if (C_flut_pnfnlex(volume, group, current, work.data()) != 0) return 1;
    typed.assign(work.data(), kNameWidth);
  }
  if (typed.find_first_not_of(' ') == std::string::npos) return 1;
  // only the text's own characters, then blanks: never past its end
  std::array<char, kNameWidth + 1> out{};
  out.fill(' ');
  int status = 0;
  C_tool2_drmupp(typed.c_str(), static_cast<int>(typed.size()), out.data(), &status);
  if (status != 0) return 1;
  out[kNameWidth] = '\0';
  std::memcpy(name, out.data(), out.size());
  return 0;
}
