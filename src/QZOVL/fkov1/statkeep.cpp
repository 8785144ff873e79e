// Storing the overlay's current state as a status set, and filing the
// overlay drawing afterwards when the store option asks for it.
//
// Workload: one set written, at most two filings of the overlay drawing.
#include <array>

#include "QZOVL/internal/commands.h"
#include "QZOVL/internal/member_changes.h"
#include "QZOVL/internal/ovl_tables.h"
#include "QZOVL/internal/status_sets.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzovl.h"

namespace ovl = qz::ovl;
namespace sets = qz::ovl::sets;
namespace cmd = qz::ovl::cmd;

namespace {

constexpr int kFilingFailed = 10;
constexpr int kFiled = 35, kNoDirectory = 42, kNoSpace = 44, kNotCreated = 48;

// Only a directory created after code 20 leads to another attempt; every other outcome returns. A
// result of 0 also covers a user who declines the directory, so it does not prove that the drawing
// was filed.
int file_overlay(int* event) {
  const char* name = reinterpret_cast<const char*>(FKOVY2.bytes(qz::ovy2::kOverlayNameByte, ovl::kNameBytes).data());
  for (;;) {
    const int r = ovl::file_drawing(ovl::model_of(0), name);
    if (r == 0) {
      DLM_msg_pcmsg(kFiled);
      return 0;
    }
    if (r == 20) {
      DLM_msg_pcmsg(kNoDirectory);
      C_ovut1_ovattn(cmd::kMaskConfirm, event);
      if (*event != cmd::kConfirm) return 0;
      if (C_drm_dircrt(ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user()) != 0) {
        DLM_msg_pcmsg(kNotCreated);
        return kFilingFailed;
      }
      continue;
    }
    if (r == 120) {
      DLM_msg_pcmsg(kNoSpace);
      C_ovut1_ovattn(cmd::kMaskFull | cmd::kMaskConfirm, event);
      return kFilingFailed;
    }
    C_fkov1_errmsg(0, cmd::drive(), cmd::group(), cmd::subgroup(), name, r);
    if (r == sets::kNoMemory) {
      cmd::wait_full(event);
      return sets::kNoMemory;
    }
    return kFilingFailed;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkov1_statkeep(int set, int* event) {
  int none = 0;
  int& ev = event != nullptr ? *event : none;
  // The overlay's own model stays active through the write, the filing and the waits. No branch
  // below returns early, so each path reaches the switch back at the end.
  sets::use_model(ovl::model_of(0));
  std::array<OvStatusTableEntry, ovl::kMembers> table{};
  for (int n = 1; n <= ovl::kMembers; ++n) {
    const OvMemberEntry& e = ovl::entry(n);
    // Member n goes to slot n - 1, so member 1 fills slot 0. Free entries are copied too, which
    // keeps a slot's position tied to its member number.
    table[static_cast<std::size_t>(n - 1)] = {e.status, e.priority, e.colour, e.show, e.plot, 0};
  }
  OvStatusSet record{};
  C_ovut2_sbovlydt(1, table.data(), &record);
  const int stored = C_ovut2_rplsbov(set, &record);
  int result = 0;
  if (stored == sets::kNoMemory || stored == QZ_STORE_FULL) {
    cmd::wait_full(&ev);
    result = stored;
  } else if (stored != 0) {
    result = sets::kNotStored;
  } else if (FKOVY3.word(qz::ovy3::kStoreOption) == 1) {
    // Filing starts only once the set is written, so code 10 from here means stored but not filed,
    // and C_fkov1_ovstatus still shows the stored message for it.
    result = file_overlay(&ev);
  }
  sets::use_active_member();
  return result;
}
