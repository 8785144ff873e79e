// A host directory text ("SRV:D:\DATA", "D:\DATA", "SRV:/usr/dwg",
// "/usr/dwg") taken apart into host and directory.
// Workload: one call per directory the user types.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "qzdrm1.h"
#include "qzut2.h"

namespace {
// Tells drive paths from slash paths by the kind of slash, splits off a host where one is given,
// and otherwise fills in the local host name. The directory part then goes through C_tool2_clndir,
// whose result is returned.
constexpr const char* kLocalHost = "QZLOCAL";
}

QZ_EXTERN_C QZ_API int C_flut_exhstdir(const char* text, char* host, char* directory) {
  if (host != nullptr) host[0] = '\0';
  if (directory != nullptr) directory[0] = '\0';
  if (text == nullptr || host == nullptr || directory == nullptr) return 1;
  const std::string_view t(text, strnlen(text, 1024));
  const bool back = t.find('\\') != std::string_view::npos;
  const bool slash = t.find('/') != std::string_view::npos;
  // Equal flags mean that the text has neither kind of slash or mixes both.
  if (back == slash) return 1;
  if (t.find('.') != std::string_view::npos) return 2;
  const std::size_t first = t.find(':');
  // 1-based position 2 or later, not the last character
  const bool first_ok = first != std::string_view::npos && first >= 1 && first + 1 < t.size();
  std::string_view h, d;
  if (back) {
    if (!first_ok) return 3;
    const std::size_t second = t.find(':', first + 1);
    if (second != std::string_view::npos) {
      // Exactly one character may stand between the colons: in "SRV:D:\DATA" they are at 3 and 5.
      if (second != first + 2) return 3;
      h = t.substr(0, first);
      d = t.substr(first + 1);
    } else {
      // A lone colon must follow a one-character drive, so "SRV:\DATA" gives 3.
      if (first != 1) return 3;
      h = kLocalHost;
      d = t;
    }
  } else if (first != std::string_view::npos) {
    if (!first_ok) return 3;
    h = t.substr(0, first);
    d = t.substr(first + 1);
  } else {
    h = kLocalHost;
    d = t;
  }
  if (h.size() > QZ_FLUT_HOST_MAX) return 3;
  std::memcpy(host, h.data(), h.size());
  host[h.size()] = '\0';
  return C_tool2_clndir(std::string(d).c_str(), directory);
}
