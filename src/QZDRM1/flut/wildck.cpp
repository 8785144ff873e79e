// Whether a typed drawing name is a wildcard name ("*" or "?" in it), and
// that name as the selection lists take it.
// Workload: one call per name typed into a selection.
#include <cstring>
#include <string_view>

#include "QZDRM1/internal/name_fields.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzut2.h"

QZ_EXTERN_C QZ_API int C_flut_wildck(int length, const char* text, int volume, const char* /*group*/, char* name) {
  using namespace qz::drm;
  if (name == nullptr || !plain_characters(length, text)) return 2;
  const std::string_view t(text, static_cast<std::size_t>(length));
  if (t.find_first_of("*?") == std::string_view::npos) return 1;
  if (family_of(volume) == Family::os_directory) {
    std::memcpy(name, text, t.size());
  } else {
    int status = 0;
    C_tool2_drmupp(text, length, name, &status);
    if (status != 0) return 2;
  }
  name[t.size()] = '\0';
  return 0;
}
