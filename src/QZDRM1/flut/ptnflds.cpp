// Field layouts of groups: which fields a drawing name of a group is made
// of, asked of the privilege lookup and kept in a cache of 100 entries
// (the oldest dropped first) for the rest of the run.
//
// Workload: one lookup per group and answering volume; every later ask is a
// walk of at most 100 entries.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "QZDRM1/internal/name_fields.h"
#include "QZDRM1/internal/privilege_place.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"
#include "qznet.h"

namespace {

using qz::drm::NameLayout;

// One cached layout.
struct CachedLayout {
  int volume = 0;                 // the volume that answered
  std::array<char, 4> group{};    // group, blank-padded
  NameLayout layout;              // field lengths and codes
};

constexpr std::size_t kCacheEntries = 100;

std::vector<CachedLayout>& cache() {
  static std::vector<CachedLayout> c;
  return c;
}

void give(const NameLayout& l, int32_t lengths[8], char codes[16]) {
  std::memcpy(lengths, l.lengths.data(), sizeof(l.lengths));
  std::memcpy(codes, l.codes.data(), l.codes.size());
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_ptnflds(int volume, const char* group, int32_t lengths[8], char codes[16]) {
  using qz::drm::Family;
  if (lengths == nullptr || codes == nullptr) return 90;
  const Family family = qz::drm::family_of(volume);
  const int privilege_volume = qz::qzfile::privilege_volume();
  const int answering = family == Family::native && privilege_volume != 0 ? privilege_volume : volume;
  std::array<char, 4> key{};
  qz::drm::pad_copy(key, family == Family::os_directory ? nullptr : group);

  for (const CachedLayout& e : cache()) {
    if (e.volume == answering && e.group == key) {
      give(e.layout, lengths, codes);
      return 0;
    }
  }
  if (C_drm_volchk(answering) != 0) return 60;

  NameLayout layout;
  if (family == Family::os_directory) {
    layout = qz::drm::os_directory_layout();
  } else {
    qz::drm::PrivilegePlace place;
    const int prepared = qz::drm::prepare_place(volume, group, nullptr, 6, 60, place);
    if (prepared == -10) return 90;
    if (prepared != 0) return prepared;
    const int r = C_rpr_ckgrp(place.host.c_str(), place.path.c_str(), place.uid.data(), place.password.data(),
                              place.group.data(), layout.lengths.data(), layout.codes.data());
    if (r >= -5 && r <= -1) return 90;
    if (r == -6) return 20;
    if (r != 0) return 60;
  }
  if (cache().size() >= kCacheEntries) cache().erase(cache().begin());
  cache().push_back({answering, key, layout});
  give(layout, lengths, codes);
  return 0;
}

QZ_EXTERN_C QZ_API int C_flut_ptnflds_term(void) {
  cache().clear();
  return 0;
}
