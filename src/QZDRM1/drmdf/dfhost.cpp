// Host and port of the conversion front end, and its last error code.
//
// Workload: set once by the host, read by every conversion.
#include <array>
#include <cstring>

#include "QZDRM1/internal/conversion.h"
#include "qzdrm1.h"

namespace {

constexpr std::size_t kKept = 121;  // characters kept of each text

std::array<char, 128> g_host{};  // Save_dfhost
std::array<char, 128> g_port{};  // Save_dfport
int g_flag = 0;                  // Save_flag: 1 while both are stored
int g_errcode = 0;               // Save_errcode

void keep(std::array<char, 128>& saved, char* text) {
  saved.fill(0);
  if (std::strlen(text) > kKept) text[kKept] = '\0';
  std::memcpy(saved.data(), text, std::strlen(text));
}

}  // namespace

namespace qz::drmdf {
const char* saved_host() { return g_flag == 1 ? g_host.data() : ""; }
const char* saved_port() { return g_flag == 1 ? g_port.data() : ""; }
}  // namespace qz::drmdf

QZ_EXTERN_C QZ_API int C_drmdf_dfshost(char* host, char* port) {
  if (host == nullptr || port == nullptr) return 0;
  keep(g_host, host);
  keep(g_port, port);
  g_flag = 1;
  return 0;
}

QZ_EXTERN_C QZ_API int C_drmdf_dfghost(char* host, char* port) {
  if (host != nullptr) std::strcpy(host, qz::drmdf::saved_host());
  if (port != nullptr) std::strcpy(port, qz::drmdf::saved_port());
  return 0;
}

QZ_EXTERN_C QZ_API int C_drmdf_dfserrc(int code) {
  g_errcode = code;
  return 0;
}

QZ_EXTERN_C QZ_API int C_drmdf_dfgerrc(void) { return g_errcode; }
