// The host and volume path part of a volume as the store checks, the
// filing and the verification pass them to the storage service, and the
// volume kind of the drawing file functions (not exported).
//
// Workload: two table reads per check.
#pragma once

#include "QZDRM1/internal/volumes.h"
#include "qzidm.h"

namespace qz::drm {

struct StorePlace {
  Family family = Family::native;
  int kind = 0;            // drawing file functions: 0 native, 1 counterpart, 2 directory
  const char* host = "";   // volume table text 1
  const char* path = "";   // text 2 of a native volume, else ""
};

// Fills the place of `volume`; false when its host (or a native volume's
// path part) text is missing.
inline bool store_place(int volume, StorePlace& p) {
  p.family = family_of(volume);
  p.kind = p.family == Family::native ? 0 : p.family == Family::counterpart ? 1 : 2;
  const char* host = IDM_idm_vvtbl_vvname(volume, 1);
  const char* path = p.family == Family::native ? IDM_idm_vvtbl_vvname(volume, 2) : "";
  if (host == nullptr || path == nullptr) return false;
  p.host = host;
  p.path = path;
  return true;
}

}  // namespace qz::drm
