// Add worker: each name becomes a member in the first free slot, its
// drawing called (mode 1) or started new (mode 0); the first failure stops.
//
// Workload: one member load per name (up to 200).
#include <algorithm>
#include <cstring>

#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {

int first_free() {
  for (int n = 1; n <= ovl::kMembers; ++n)
    if (ovl::entry(n).status == ovl::kFree && ovl::model_of(n) == 0) return n;
  return 0;
}

// A chosen or keyed name (up to 20 characters, ended by a zero byte or
// blank-padded) as a blank-padded 20-character name and a zero byte.
void padded(const char* in, char (&out)[21]) {
  std::memset(out, ' ', 20);
  out[20] = 0;
  const std::size_t n = strnlen(in, 20);
  std::memcpy(out, in, n);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_ovut1_utadd(int mode, int count, const char (*names)[21], char* failed, int* members,
                                     int* added) {
  char failed_name[21];
  std::memset(failed_name, ' ', 20);
  failed_name[20] = 0;
  int result = 0, done = 0;
  for (int k = 0; k < count && names != nullptr; ++k) {
    char name[21];
    padded(names[k], name);
    const int slot = first_free();
    if (slot == 0) {
      result = 2;
      std::memcpy(failed_name, name, sizeof name);
      break;
    }
    const int rc = C_ovut2_replmem(mode, slot, name, C_flut_passwd_only_cb, 8);
    if (rc != 0) {
      result = rc;
      std::memcpy(failed_name, name, sizeof name);
      break;
    }
    if (members != nullptr) members[done] = slot;
    ++done;
  }
  if (failed != nullptr) std::memcpy(failed, failed_name, sizeof failed_name);
  if (added != nullptr) *added = done;
  C_ovut2_ovlyput(FKOVY2.word(qz::ovy2::kLastUsed), &ovl::entry(1));
  return result;
}
