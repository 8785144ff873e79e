// Member model services: calling and starting a member drawing through the
// drawing-window layer without a window of its own, showing or hiding a
// member (calling it when needed) and purging (closing) its model.
//
// Workload: one drawing call or close per call.
#include "QZOVL/internal/ovl_tables.h"
#include "qzdrm1.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut2.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kNoWindow = 0;
constexpr int kSymbolOption = 0x40;
constexpr int kShowAttr = 3;

// 0x40 when the symbol interpretation mode is 1 or 3.
int symbol_option() {
  int mode = 0;
  C_intsc_stsymint(2, &mode);
  return mode == 1 || mode == 3 ? kSymbolOption : 0;
}

// C_ovut2_chgsho reports these four results as the single code 991 and passes other nonzero
// results on unchanged.
bool is_load_failure(int r) { return r == 60 || r == 65 || r == 300 || r == 991; }
}  // namespace

// The symbol option is ORed into the caller's options here, whereas C_ovut2_ovmistrt passes its
// options on as given. The member number is not used, so storing the returned model number in the
// member's tables is left to the caller.
QZ_EXTERN_C QZ_API int C_ovut2_ovmicall(int /*member*/, int drive, const char* group, const char* subgroup,
                                        const char* name, int options, QzCallCallback callback,
                                        int32_t* model) {
  int32_t work = 0;
  return C_dwgut_dwgcall(kNoWindow, drive, group, subgroup, name, options | symbol_option(), callback, model,
                         &work);
}

QZ_EXTERN_C QZ_API int C_ovut2_ovmistrt(int /*member*/, int drive, const char* group, const char* subgroup,
                                        const char* name, int options, int32_t* model) {
  return C_dwgut_dwgstart(kNoWindow, drive, group, subgroup, name, options, model);
}

QZ_EXTERN_C QZ_API int C_ovut2_chgsho(int member, int show, QzCallCallback callback, int flags) {
  if (!ovl::is_member(member)) return 4;
  OvMemberEntry& e = ovl::entry(member);
  // Only the low 16 bits count: 0x10000 becomes 0 and hides the member.
  const auto s = static_cast<std::int16_t>(show & 0xFFFF);
  // Returning on an unchanged value also protects the counter: hiding a member twice takes one off
  // kShownLoaded only once.
  if (e.show == s) return 0;
  if (s == 0) {
    // The active member cannot be hidden; the refusal comes before the entry or the counter
    // changes.
    if (e.status == ovl::kActive) return 4;
    e.show = 0;
    --FKOVY2.word(qz::ovy2::kShownLoaded);
    C_mltmi_miattr(ovl::model_of(member), kShowAttr, 0);
    return 0;
  }
  // A member without a loaded model has its drawing called first. The show value, the counter and
  // the load state are set only after that call succeeds, so a failed call returns with them
  // unchanged here.
  if (ovl::load_state_of(member) == ovl::kExists || ovl::not_allocated_of(member) == 1) {
    const int options = ovl::with_exits(ovl::kMemberCallOptions, flags);
    const auto name = ovl::name_of(member);
    int32_t model = 0;
    const int r = C_ovut2_ovmicall(member, ovl::overlay_volume(), ovl::overlay_group(), ovl::overlay_user(),
                                   name.data(), options, callback, &model);
    if (r != 0) return is_load_failure(r) ? 991 : r;
    // The number has to be in the table before the show attribute is set below, because that step
    // looks the model up again through model_of.
    ovl::model_of(member) = model;
    ovl::restore_units();
    ovl::give_attributes(member, model, false);
  }
  e.show = s;
  ++FKOVY2.word(qz::ovy2::kShownLoaded);
  ovl::load_state_of(member) = ovl::kLoaded;
  ovl::not_allocated_of(member) = 0;
  C_mltmi_miattr(ovl::model_of(member), kShowAttr, s);
  return 0;
}

// The tables change only when the close succeeds; after a failure the member keeps its model
// number and load state. The kExists state set here makes C_ovut2_chgsho call the drawing again
// when it next changes the member to a nonzero show value.
QZ_EXTERN_C QZ_API int C_ovut2_purge(int member) {
  if (!ovl::is_member(member)) return 1;
  const int r = C_dwgut_dwgclose(ovl::model_of(member));
  if (r == 0) {
    ovl::load_state_of(member) = ovl::kExists;
    ovl::model_of(member) = 0;
  }
  return r;
}
