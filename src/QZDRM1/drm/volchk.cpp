// Connection of a drawing volume: native and operating-system-directory
// volumes through the host's server (version gate, login, control mode,
// directory check), counterpart volumes through their socket and registered
// login.
//
// Workload: one connection per privilege check or drawing operation; the
// directory service reuses an open connection.
#include <array>
#include <cstring>
#include <string>

#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qznet.h"

QZ_EXTERN_C QZ_API int C_drm_volchk_qz(int volume) {
  const int kind = IDM_idm_vvtbl_vvtype(volume, 0);
  const int access = IDM_idm_vvtbl_vvtype(volume, 4);
  const bool os = access == 4;
  const char* host = IDM_idm_vvtbl_vvname(volume, 1);
  const char* path = IDM_idm_vvtbl_vvname(volume, 2);
  if (host == nullptr || path == nullptr) return 2;

  // The server must not be older than this library's storage interface;
  // only the tens of the minor numbers count.
  int32_t type = 0, server_major = 0, server_minor = 0, major = 0, minor = 0;
  if (C_dwg_getsvtp2(host, &type, &server_major, &server_minor) != 0) return 2;
  if (C_dwg_apiver(&major, &minor) != 0) return 2;
  if (major > server_major || (major == server_major && minor / 10 > server_minor / 10)) return 2;

  // Login record: user ID and password, each eight characters and a zero.
  std::array<char, 18> login{};
  std::memcpy(login.data(), C_drm_cfguid(), 9);
  std::memcpy(login.data() + 9, C_drm_cfgpsw(), 9);
  int32_t out = 0;
  const int connected = IDM_idm_qzsocket_manager(volume, login.data(), &out);
  login.fill('\0');
  if (connected != 1) return 2;

  const bool drive_style = kind == 2 || kind == 4;
  if (drive_style && !os) {
    // Control mode of the drive: its letter and the access mode as a digit;
    // an access mode outside 1 to 3 sends '0', which only asks.
    std::array<char, 8> record{};
    record[0] = path[0];
    record[1] = (access >= 1 && access <= 3) ? static_cast<char>('0' + access) : '0';
    C_dwg_sctlmd(host, record.data());
  }

  std::string directory;
  if (drive_style) {
    directory = os ? std::string(path) : std::string(1, path[0]) + ":\\";
  } else if (kind == 1) {
    directory = os ? std::string(path) : "/" + std::string(path);
  } else {
    return 0;
  }
  return C_gfl_ckdir(host, directory.c_str()) != 0 ? 1 : 0;
}

QZ_EXTERN_C QZ_API int C_drm_volchk_jv(int volume) {
  int32_t out = 0;
  if (IDM_idm_vvtbl_vvtype(volume, 1) == 2 && IDM_idm_jvsocket_connect(volume, &out) != 1) return 2;
  return IDM_idm_vvtbl_vvtype(volume, 5) == 0 ? 1 : 0;
}

QZ_EXTERN_C QZ_API int C_drm_volchk(int volume) {
  return qz::drm::counterpart_kind(IDM_idm_vvtbl_vvtype(volume, 0)) ? C_drm_volchk_jv(volume)
                                                                    : C_drm_volchk_qz(volume);
}
