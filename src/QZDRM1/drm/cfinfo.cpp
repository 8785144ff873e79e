// User settings: the logged-in user's identity (user ID and password), the
// system flag, and the default places of drawings (native volume, group and
// subgroup; volume, directory and file extension of operating-system
// directories). The host fills them once after the login; every privilege
// check, connection and drawing path reads them.
//
// The fields are fixed-width, blank-padded by the setters and zero-filled by
// C_drm_cfinit, never zero-terminated; each getter returns its own result
// buffer, overwritten by its next call. A change of the user ID or the
// password empties the cache of granted privilege checks, so that no grant
// of one login answers for another.
//
// Workload: a handful of calls per login, getters on every drawing
// operation. One thread.
#include <array>
#include <cstring>

#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"

namespace {

std::array<char, 8> cf_uid{};    // user ID
std::array<char, 8> cf_psw{};    // password
std::int32_t cf_flg = 0;         // system flag (1: operating-system directories by default)
unsigned char cf_drv = 0;        // native default volume
unsigned char cf_drv_os = 0;     // default volume of operating-system directories
std::array<char, 4> cf_grp{};    // group
std::array<char, 6> cf_sgp{};    // subgroup
std::array<char, 255> cf_dir{};  // operating-system directory
std::array<char, 4> cf_ext{};    // file extension of drawing files

std::array<char, 9> st_uid{};
std::array<char, 9> st_psw{};
std::array<char, 5> st_grp{};
std::array<char, 7> st_sgp{};
std::array<char, 256> st_dir{};
std::array<char, 5> st_ext{};

// Sets an identity field; empties the privilege cache when it changed.
void set_identity(std::array<char, 8>& field, const char* text) {
  std::array<char, 8> next{};
  qz::drm::pad_copy(next, text);
  if (next != field) C_drm_chkprv1_term();
  field = next;
}

// The whole field and a zero byte.
template <std::size_t N>
const char* whole(const std::array<char, N>& field, std::array<char, N + 1>& out) {
  std::memcpy(out.data(), field.data(), N);
  out[N] = '\0';
  return out.data();
}

// The field up to its first blank, zero-filled behind.
template <std::size_t N>
const char* cut(const std::array<char, N>& field, std::array<char, N + 1>& out) {
  out.fill('\0');
  for (std::size_t i = 0; i < N && field[i] != ' ' && field[i] != '\0'; ++i) out[i] = field[i];
  return out.data();
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_cfinit(void) {
  cf_uid.fill('\0');
  cf_psw.fill('\0');
  cf_grp.fill('\0');
  cf_sgp.fill('\0');
  cf_dir.fill('\0');
  cf_drv = 0;
  cf_drv_os = 0;
  cf_flg = qz::qzfile::system_flag();
  C_drm_chkprv1_term();
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfsuid(const char* text) {
  set_identity(cf_uid, text);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfspsw(const char* text) {
  set_identity(cf_psw, text);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfssys(int value) {
  cf_flg = value == 1 ? 1 : 0;
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfsdrv(int volume) {
  cf_drv = static_cast<unsigned char>(volume);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfsdrv_os(int volume) {
  cf_drv_os = static_cast<unsigned char>(volume);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfsgrp(const char* text) {
  qz::drm::pad_copy(cf_grp, text);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfssgp(const char* text) {
  qz::drm::pad_copy(cf_sgp, text);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfsdir_os(const char* text) {
  qz::drm::pad_copy(cf_dir, text);
  return 0;
}

QZ_EXTERN_C QZ_API int C_drm_cfsext_os(const char* text) {
  qz::drm::pad_copy(cf_ext, text);
  return 0;
}

QZ_EXTERN_C QZ_API const char* C_drm_cfguid(void) { return whole(cf_uid, st_uid); }
QZ_EXTERN_C QZ_API const char* C_drm_cfgpsw(void) { return whole(cf_psw, st_psw); }
QZ_EXTERN_C QZ_API int C_drm_cfgsys(void) { return cf_flg; }
QZ_EXTERN_C QZ_API int C_drm_cfgdrv(void) { return cf_drv; }
QZ_EXTERN_C QZ_API int C_drm_cfgdrv_os(void) { return cf_drv_os; }
QZ_EXTERN_C QZ_API const char* C_drm_cfggrp(void) { return cut(cf_grp, st_grp); }
QZ_EXTERN_C QZ_API const char* C_drm_cfgsgp(void) { return cut(cf_sgp, st_sgp); }
QZ_EXTERN_C QZ_API const char* C_drm_cfgdir_os(void) { return cut(cf_dir, st_dir); }
QZ_EXTERN_C QZ_API const char* C_drm_cfgext_os(void) { return cut(cf_ext, st_ext); }
