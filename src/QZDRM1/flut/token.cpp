// The part of a text before a delimiter.
// Workload: one call per field of a typed field list.
#include <cstring>
#include <string_view>

#include "qzdrm1.h"

QZ_EXTERN_C QZ_API int C_flut_token(const char* text, const char* delimiter, char* token) {
  if (token == nullptr) return 0;
  token[0] = '\0';
  if (text == nullptr) return 0;
  const std::string_view t(text);
  const std::string_view d = delimiter == nullptr ? std::string_view() : std::string_view(delimiter);
  const std::size_t at = d.empty() ? std::string_view::npos : t.find(d);
  const std::size_t n = at == std::string_view::npos ? t.size() : at;
  std::memcpy(token, text, n);
  token[n] = '\0';
  return static_cast<int>(n);
}
