// Code-set conversion hooks and the language of the installation by code
// page. The internal code and the system's are the same here, so the
// conversions are bounded copies.
//
// Workload: every text shown on the console or passed to a dialog.
#include <cstring>

#include "sys.h"
#include "winkrnl.h"

namespace {

// Copies source into target of `size` bytes: 0 whole, 1 cut to size - 1
// bytes and terminated (or nothing to do for a bad argument).
int bounded_copy(char* target, const char* source, int size) {
  if (target == nullptr || source == nullptr || size < 1) return 1;
  const std::size_t limit = static_cast<std::size_t>(size);
  const std::size_t n = strnlen(source, limit);
  if (n < limit) {
    std::memmove(target, source, n + 1);
    return 0;
  }
  std::memmove(target, source, limit - 1);
  target[limit - 1] = '\0';
  return 1;
}

int language_of_oem(uint32_t cp) {
  switch (cp) {
    case 932: return 10;
    case 950: return 20;
    case 949: return 30;
    default: return 0;
  }
}

int language_of_ansi(uint32_t cp) {
  switch (cp) {
    case 932: return 1;
    case 950: return 2;
    case 949: return 3;
    case 936: return 4;
    case 1252: return 5;
    case 1250: return 6;
    case 1251: return 7;
    default: return 0;
  }
}

}  // namespace

extern "C" {

QZ_API int SYS_code_qztosys(char* target, const char* source, int size) { return bounded_copy(target, source, size); }
QZ_API int SYS_code_systoqz(char* target, const char* source, int size) { return bounded_copy(target, source, size); }
QZ_API int SYS_file2_sjtoeuc(char* target, const char* source, int size) { return bounded_copy(target, source, size); }
QZ_API int SYS_file2_euctosj(char* target, const char* source, int size) { return bounded_copy(target, source, size); }

QZ_API int SYS_file2_eucchk(void) { return 0; }

QZ_API int* SYS_file2_xlang(int* out) {
  if (out != nullptr) *out = language_of_oem(GetOEMCP());
  return out;
}

QZ_API int* SYS_code_xlang(int* out) { return SYS_file2_xlang(out); }

QZ_API int* SYS_code_nlslang(int* out) {
  if (out != nullptr) *out = language_of_ansi(GetACP());
  return out;
}

}  // extern "C"
