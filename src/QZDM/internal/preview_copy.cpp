// The copy that an edit preview works on (see preview_copy.h).
#include "QZDM/internal/preview_copy.h"

#include <cstdint>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "qzdm.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::dm {

void drop_preview(const ElementPointer& set) { C_meers_setutl(&set, 4); }

int copy_for_preview(const ElementPointer& dim, const LeftOut& left_out, ElementPointer* out, ElementPointer& copy) {
  int count = 0, words = 0;
  if (C_fkdm1_cmpsiz(&dim, &count, &words) != 0) return kPreviewNone;
  int full = 0;
  C_mgqry_mfulck(count + 2, words + 16, &full);
  if (full != 0) return kPreviewFull;

  const int gt = C_mgqry_getgt(&dim), sgt = C_mgqry_getsgt(&dim);
  ElementPointer copy_set{dim.model, 0};
  int st = 0;
  C_mecrt_makset(gt, sgt, count, qz::vmi::NoMembers{}, &copy_set, &st);
  if (st != 0) return kPreviewFull;
  C_utdim_st5dimgt(&copy_set, static_cast<short>(C_utdim_gt5dimgt(&dim)));

  // The count covers the set itself as well as its members, so a count of 13 gives 12 member
  // slots, and 0 or 1 gives an empty list that skips the read and the loop.
  std::vector<ElementPointer> members(static_cast<std::size_t>(count > 1 ? count - 1 : 0));
  if (!members.empty()) C_meqry_getmem(&dim, static_cast<int>(members.size()), 0, members.data());
  int position = 0;
  for (const ElementPointer& m : members) {
    // An empty left_out refuses nothing, and a filled one is asked only about live members.
    if (!live(m) || (left_out && left_out(m))) continue;
    std::int32_t values[QZ_HEADER_VALUES] = {};
    ElementPointer member{dim.model, 0};
    C_mgcrt_cpyelt(&m, values, &member, &st);
    if (st != 0) {
      // Stored before the status is told apart: on kStoreFull the partial set stays in the model
      // and the caller needs its pointer, while any other failure removes the set, so out[0] is
      // then no longer usable.
      out[0] = copy_set;
      if (st == kStoreFull) return kPreviewCopyFailed;
      drop_preview(copy_set);
      return kPreviewNone;
    }
    // The copy keeps the two line-end marks and the hide bit.
    std::int32_t source[QZ_HEADER_VALUES] = {};
    int n = 0;
    C_mgqry_retrvh(&m, source, &n);
    C_mgrpl_chghend1(&member, source[6]);
    C_mgrpl_chghend2(&member, source[7]);
    if (C_mgqry_gethidb(&m) != 0) C_mgrpl_sethidb(1, &member);
    ElementPointer list[2] = {member, ElementPointer{dim.model, 0}};
    C_merpl_addmem(&copy_set, 1, position, list, &st);
    // Any nonzero status ends here, not just kStoreFull. The new member has not joined the set, so
    // it is handed back separately beside it.
    if (st != 0) {
      out[0] = copy_set;
      out[1] = member;
      return kPreviewAddFailed;
    }
    // Advances only after a successful add, so skipped members leave no gap: with the second of
    // three left out, the others get positions 0 and 1.
    ++position;
  }
  // The caller's pointer is written only on success; every earlier return leaves it as it was.
  copy = copy_set;
  return kPreviewMade;
}

}  // namespace qz::dm
