// Filing and purging a hidden member. The purge closes the member's model,
// so it happens only after a filing that was asked for succeeded: a member
// whose filing failed keeps its model and its unsaved changes.
#include "QZOVL/internal/member_changes.h"
#include "QZOVL/internal/ovl_tables.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kNotFiled = 992;
}

QZ_EXTERN_C QZ_API int C_ovut1_utflpur(int member, int file, int purge) {
  if (!ovl::is_member(member)) return kNotFiled;
  if (file == 1) {
    const int r = ovl::file_drawing(ovl::model_of(member), ovl::entry(member).name);
    if (r == 20 || r == 120 || r == 200) return r;
    if (r != 0) return kNotFiled;
  }
  if (purge == 1) C_ovut2_purge(member);
  ovl::store_member_list();
  return 0;
}
