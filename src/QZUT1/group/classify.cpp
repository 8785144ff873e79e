// Classification of the selection against the active view and part, and
// the type check of group operations.
//   0 nothing selected; 1 the element lies in the active view (or, with a
//   part open, in the active detail); 2 elsewhere, or the current group is
//   not in view mode; 3 another model than the active view's; 4 inside a
//   part instance placed in the active view.
#include <array>

#include "QZUT1/group/bitmap.h"
#include "QZUT1/group/outside.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"

using namespace qz::group;

namespace {

constexpr int kPartInstance = 3410;
// Longest chain of part instances followed outwards; a longer one is a
// cycle in a damaged model.
constexpr int kMaxNesting = 1000;

int classify(const ElementPointer& e) {
  int model = 0, flag = 0;
  ElementPointer view{0, 0}, detail{0, 0};
  C_meqry_getvdp(&model, &view, &flag, &detail);
  if (e.model != view.model) return 3;
  const int v = C_mgqry_getvwptr(&e);
  if (C_parts_ckpartmd(1, e.model) != 0) {
    if (v == detail.index) return 1;
  } else if (v == view.index) {
    return 1;
  }
  ElementPointer at{e.model, v};
  for (int depth = 0; depth < kMaxNesting && at.index != 0 && C_mgqry_getgt(&at) == kPartInstance; ++depth) {
    const ElementPointer owner{e.model, C_meqry_getpaptr(&at)};
    at.index = C_mgqry_getvwptr(&owner);
  }
  return at.index == view.index ? 4 : 2;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_group_chktmp(int* result) {
  if (result == nullptr) return;
  C_mltmi_micrnt(MD.active());
  if (C_group_grpvumod() == 0) {
    *result = 2;
    return;
  }
  const ElementPointer zero{0, 0};
  ElementPointer first{0, 0};
  C_group_nxttmp(&zero, &first);
  *result = first.index == 0 ? 0 : classify(first);
}

QZ_EXTERN_C QZ_API void C_group_chktmpe(const ElementPointer* e, int* result) {
  if (result == nullptr) return;
  C_mltmi_micrnt(MD.active());
  int in = 0;
  if (e != nullptr && e->index != 0) C_group_inqtmp(e, &in);
  *result = in == 0 ? 0 : classify(*e);
}

QZ_EXTERN_C QZ_API void C_group_sbchktmp(int* result) {
  if (result == nullptr) return;
  C_mltmi_micrnt(MD.active());
  const ElementPointer zero{0, 0};
  ElementPointer first{0, 0};
  C_group_sbnxttmp(&zero, &first);
  *result = first.index == 0 ? 0 : classify(first);
}

QZ_EXTERN_C QZ_API void C_group_valide(int resolve, const ElementPointer* e, const int* type, ElementPointer* out,
                                      int* status) {
  if (status == nullptr) return;
  *status = 0;
  if (out != nullptr && e != nullptr) {
    if (resolve == 0) {
      *out = *e;
    } else {
      int local = 0;
      C_meqry_cmpchk(e, out, &local);
    }
  }
  if (type == nullptr) {
    *status = 1;
    return;
  }
  static constexpr std::array<int, 19> kAccepted = {1,    2,    3,    15,   21,   25,   1000, 2001, 2002, 2003,
                                                    2005, 2110, 3014, 3015, 3016, 3018, 3019, 3020, 3021};
  const int code = type[0];
  bool ok = (code >= 9000 && code <= 9500) || (code == 3011 && type[1] == 2);
  for (int t : kAccepted) ok = ok || code == t;
  if (!ok) *status = 1;
}
