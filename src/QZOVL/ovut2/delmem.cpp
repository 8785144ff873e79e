// Member model services: deleting a member. An inactive member's model is
// closed and its slot freed; the active member first hands the active
// status to a successor (loaded, or called or started for the purpose).
//
// Workload: a pass over the members and at most one drawing load and close.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace ovy2 = qz::ovy2;

namespace {
constexpr int kRefused = 5;
constexpr int kNoMemory = 200;
constexpr int kShowAttr = 3;

bool allocated(int k) { return ovl::not_allocated_of(k) == 0; }
bool real(int k) { return ovl::entry(k).status != ovl::kFree && allocated(k); }

// Member n's slot becomes free.
void free_slot(int n) {
  OvMemberEntry& e = ovl::entry(n);
  e.status = ovl::kFree;
  e.priority = 0;
  ovl::not_allocated_of(n) = 0;
  ovl::model_of(n) = 0;
  ovl::load_state_of(n) = ovl::kNotLoaded;
  --FKOVY2.word(ovy2::kMemberCount);
  C_ovut2_setcur();
}

// The successor of the active member n: the first loaded, allocated, shown
// member; else the first loaded, allocated one; else the first allocated
// one whose drawing exists. 0 when none.
int successor_of(int n) {
  const int last = ovl::last_used();
  auto first = [&](auto pick) {
    for (int k = 1; k <= last; ++k)
      if (k != n && ovl::entry(k).status != ovl::kFree && allocated(k) && pick(k)) return k;
    return 0;
  };
  auto loaded = [](int k) { return ovl::load_state_of(k) == ovl::kLoaded; };
  if (const int k = first([&](int j) { return loaded(j) && ovl::entry(j).show == 1; }); k != 0) return k;
  if (const int k = first(loaded); k != 0) return k;
  return first([](int j) { return ovl::load_state_of(j) == ovl::kExists; });
}

// Loads successor k's drawing: called, or started anew when the call finds
// no drawing or no directory (1, 20). 0 loaded; else the load's code.
int load_successor(int k, QzCallCallback callback, int flags) {
  const auto name = ovl::name_of(k);
  std::int32_t model = 0;
  int r = C_ovut2_ovmicall(k, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(), name.data(),
                           ovl::with_exits(ovl::kMemberCallOptions, flags), callback, &model);
  // No privilege (90) is a failed load: the drawing exists, and an empty
  // drawing under its name could later replace it when filed.
  if (r == 1 || r == 20)
    r = C_ovut2_ovmistrt(k, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(), name.data(),
                         ovl::with_exits(ovl::kMemberStartOptions, flags), &model);
  ovl::restore_units();
  if (r != 0) return r;
  ovl::model_of(k) = model;
  ovl::give_attributes(k, model, false);
  ovl::load_state_of(k) = ovl::kLoaded;
  return 0;
}
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_delmem(int member, QzCallCallback callback, int flags) {
  if (!ovl::is_member(member) || ovl::entry(member).status == ovl::kFree) return kRefused;
  int reals = 0;
  for (int k = 1; k <= ovl::last_used(); ++k) reals += real(k) ? 1 : 0;
  if (reals < 2 && allocated(member)) return kRefused;

  OvMemberEntry& e = ovl::entry(member);
  const bool active = e.status == ovl::kActive;
  const bool loaded = ovl::load_state_of(member) == ovl::kLoaded;
  if (loaded && !active) {
    C_dwgut_dwgclose(ovl::model_of(member));
    ovl::model_of(member) = 0;
    // The shown count follows the table's show flag, which it counts.
    if (e.show == 1) --FKOVY2.word(ovy2::kShownLoaded);
    e.show = 0;
  }
  ovl::load_state_of(member) = ovl::kNotLoaded;
  C_ovut2_setcur();
  if (!active) {
    free_slot(member);
    return 0;
  }

  const int k = successor_of(member);
  if (k == 0) {
    ovl::load_state_of(member) = ovl::kLoaded;
    return kRefused;
  }
  if (ovl::load_state_of(k) != ovl::kLoaded) {
    if (const int r = load_successor(k, callback, flags); r != 0) {
      ovl::load_state_of(member) = ovl::kLoaded;
      return r == kNoMemory ? kNoMemory : kRefused;
    }
    if (ovl::entry(k).show == 1) ++FKOVY2.word(ovy2::kShownLoaded);
  }
  if (ovl::entry(k).show != 1) {
    ovl::entry(k).show = 1;
    ++FKOVY2.word(ovy2::kShownLoaded);
    C_mltmi_miattr(ovl::model_of(k), kShowAttr, 1);
  }
  if (C_ovut2_chgact(k, callback, flags) != 0) {
    ovl::load_state_of(member) = ovl::kLoaded;
    return kRefused;
  }
  C_dwgut_dwgclose(ovl::model_of(member));
  if (e.show == 1) --FKOVY2.word(ovy2::kShownLoaded);
  e.show = 0;
  free_slot(member);
  return 0;
}
