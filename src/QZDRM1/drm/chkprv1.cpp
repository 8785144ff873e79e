// Single privilege check of one place, with the cache of granted checks.
//
// Kind 0 asks whether the user ID, group and user (or directory) are known;
// kinds 1 to 4 are judged by the privilege lookup of the drawing storage
// service (native volumes), by the counterpart host's user lookup, or by the
// directory check (operating-system directories). A granted check is kept
// in a cache of 100 entries (kind, volume, group, name): a repeat answers at
// once without a connection or a lookup. The cache is emptied by
// C_drm_chkprv1_term and by every change of the login (user settings).
//
// Workload: called before every drawing start, call, existence check and
// list; the cache answers the repeats.
#include <array>
#include <cstring>

#include "QZDRM1/internal/check_cache.h"
#include "QZDRM1/internal/privilege_place.h"
#include "qzdrm1.h"
#include "qznet.h"

namespace {

// One granted check.
struct Granted {
  int kind = 0;                   // privilege kind
  unsigned char volume = 0;       // volume id
  std::array<char, 4> group{};    // group, blank-padded (blanks on directory volumes)
  std::array<char, 255> name{};   // user or directory, blank-padded
  bool operator==(const Granted&) const = default;
};

qz::drm::CheckCache<Granted> g_granted;  // ChkPrv1

// Directory check result as a privilege code.
int directory_code(int r) {
  switch (r) {
    case 0: return 0;
    case 1:
    case 2: return -9;
    case 3: return -6;
    case 4: return -7;
    default: return 2;
  }
}

// Kind 0 on a native or counterpart volume: user ID, group and user known.
int known(const qz::drm::PrivilegePlace& p) {
  const bool counterpart = p.family == qz::drm::Family::counterpart;
  const char* host = p.host.c_str();
  const char* path = p.path.c_str();
  auto mapped = [&](int r, int code) { return !counterpart ? r : r == 60 ? -2 : code; };
  const int id = C_rpr_fnuid(host, path, p.uid.data(), p.password.data(), "");
  if (id != 0) return mapped(id, -4);
  const int g = C_rpr_fngrp(host, path, p.uid.data(), p.password.data(), p.group.data());
  if (g != 0) return mapped(g, -6);
  const int u = C_rpr_fnusr(host, path, p.uid.data(), p.password.data(), p.group.data(), p.name.data());
  if (u != 0) return mapped(u, -7);
  return 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_drm_chkprv1(int kind, int volume, const char* group, const char* name) {
  qz::drm::PrivilegePlace p;
  const int prepared = qz::drm::prepare_place(volume, group, name, 255, -9, p);
  if (prepared != 0) return prepared;

  Granted key;
  key.kind = kind;
  key.volume = static_cast<unsigned char>(volume);
  std::memcpy(key.group.data(), p.group.data(), 4);
  std::memcpy(key.name.data(), p.name.data(), 255);
  if (g_granted.contains(key)) return 0;

  if (C_drm_volchk(p.check_volume) != 0) return -9;

  int r = 0;
  if (p.family == qz::drm::Family::os_directory) {
    r = directory_code(C_drm_dirchk(volume, group, name));
  } else if (kind == 0) {
    r = known(p);
  } else if (p.family == qz::drm::Family::counterpart) {
    const int u = C_rpr_fnusr(p.host.c_str(), p.path.c_str(), p.uid.data(), p.password.data(),
                              p.group.data(), p.name.data());
    r = u == 0 ? 0 : u == 60 ? -2 : -8;
  } else {
    r = C_rpr_ckprv(p.host.c_str(), p.path.c_str(), p.uid.data(), p.password.data(), kind,
                    p.group.data(), p.name.data());
  }
  if (r == 0) g_granted.add(key);
  return r;
}

QZ_EXTERN_C QZ_API int C_drm_chkprv1_term(void) {
  g_granted.clear();
  return 0;
}
