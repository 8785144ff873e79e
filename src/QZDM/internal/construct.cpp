// The frame the dimension builders run in with its one check that what the
// makers stored lies within the model's range, the clean-up of a failed
// creation, the safe replacement of special doubles and the type code table
// of new dimensions.
//
// Workload: one frame per dimension built or previewed; a replacement
// touches one sub-data element of a few doubles.
#include "QZDM/internal/construct.h"

#include <array>
#include <cstdint>
#include <optional>
#include <cstring>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/host_settings.h"
#include "common/model_range.h"
#include "QZDM/internal/host_settings.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::dm {
namespace {

constexpr int kSubData = 3009;
constexpr int kFull = 100;

bool rubber_band() { return DMDTA.word(dta::kRubberBandWait) == 1; }

// The set's sub-data element (its first member, type 3009), index 0 when
// there is none.
ElementPointer sub_data(const ElementPointer& set) {
  std::int32_t first = 0;
  if (C_mgqry_retrve_l(&set, 1, 1, &first) != 0) first = 0;
  const ElementPointer sub{set.model, first};
  if (first == 0 || !live(sub) || C_mgqry_getgt(&sub) != kSubData) return ElementPointer{set.model, 0};
  return sub;
}

bool all_within_model(std::span<const double> values) {
  for (double v : values) {
    if (!qz::model::within_model(v)) return false;
  }
  return true;
}

}  // namespace

bool record_within_model(int type, const double* record) {
  switch (type) {
    case 1: return all_within_model({record, 2});
    case 2: {
      if (!all_within_model({record, 5})) return false;
      const double* n = record;
      const double ends[4] = {record[2] * n[0] + record[3] * n[1], record[2] * n[1] - record[3] * n[0],
                              record[2] * n[0] + record[4] * n[1], record[2] * n[1] - record[4] * n[0]};
      return all_within_model(ends);
    }
    case 3: return all_within_model({record, 5});
    default: return true;
  }
}

bool element_within_model(const ElementPointer& e) {
  if (e.index == 0 || !live(e)) return true;
  const int type = C_mgqry_getgt(&e);
  if (type == 1 || type == 2 || type == 3) {
    double record[5] = {};
    if (C_mgqry_retrve(&e, type == 1 ? 2 : 5, 0, record) != 0) return true;
    return record_within_model(type, record);
  }
  if (type == 15 && C_mgqry_getsgt(&e) == 2) {
    double reals[5] = {};
    if (C_mgqry_retrve(&e, 5, 0, reals) != 0) return true;
    return all_within_model(reals);
  }
  if (type == 1000) {
    double position[2] = {};
    TextParameters p{};
    std::array<char, kTextBuffer> text{};
    int length = 0, status = 1;
    C_cptxt_gettxt(position, &p, &length, text.data(), &e, &status);
    if (status != 0) return true;
    if (!all_within_model(position)) return false;
    for (float r : p.reals) {
      if (!qz::model::within_model(static_cast<double>(r))) return false;
    }
  }
  return true;
}

bool members_within_model() {
  for (std::size_t k = 0; k < spc::kSlots; ++k) {
    if (!element_within_model(slot(k))) return false;
  }
  return true;
}

SlotSnapshot::SlotSnapshot() {
  for (std::size_t k = 0; k < spc::kSlots; ++k) {
    const ElementPointer e = slot(k);
    if (e.index == 0 || !live(e)) continue;
    const int n = C_mgqry_getdleng(&e);
    if (n < 1) continue;
    Kept kept{e, std::vector<std::int32_t>(static_cast<std::size_t>(n))};
    if (C_mgqry_retrve_l(&e, n, 0, kept.words.data()) == 0) kept_.push_back(std::move(kept));
  }
}

void SlotSnapshot::restore() const {
  for (const Kept& k : kept_) {
    if (!live(k.element) || C_mgqry_getdleng(&k.element) != static_cast<int>(k.words.size())) continue;
    C_mgrpl_replce_l(&k.element, static_cast<int>(k.words.size()), 0, k.words.data());
  }
}

double millimetre() { return setting::millimetre(); }

int replace_special(const ElementPointer& set, int first, std::span<const double> values) {
  const int n = static_cast<int>(values.size());
  if (first < 0 || n < 1 || !live(set)) return 1;
  const ElementPointer sub = sub_data(set);
  if (sub.index == 0) return 1;
  const int have = C_mgqry_getdleng(&sub) / 2;
  if (first > have) return 1;  // no gap may open in the doubles
  const int inside = std::min(n, have - first);
  if (inside < n) {
    // The doubles past the end: room first, so that nothing is lost.
    if (C_mgqry_expchk(2, 2 * (n - inside), &sub) != 0) return kFull;
  }
  if (inside > 0) C_mgrpl_replce(&sub, inside, first, values.data());
  if (inside < n) {
    int status = 0;
    C_merpl_putsdt(&set, n - inside, first + inside, values.data() + inside, &status);
    // A refusal after the room check (an injected fault) adds nothing; the
    // doubles that existed were rewritten, none was lost or shifted.
    if (status != 0) return status;
  }
  return 0;
}

int put_measured_value(const ElementPointer& set, double value) {
  const int status = replace_special(set, 0, std::span<const double>(&value, 1));
  if (status != 0) return status;
  std::int32_t first = 0;
  if (C_mgqry_retrve_l(&set, 1, 1, &first) != 0 || first == 0) return 0;
  const ElementPointer sub{MD.current(), first};
  C_mgrpl_chgsgt(&sub, 0);
  C_mgrpl_chghls(&sub, value < 0.0 ? 1 : 0);
  return 0;
}

void discard_creation(ElementPointer* set) {
  if (set != nullptr && set->index != 0 && live(*set)) {
    // While a rubber band is armed nothing is erased from the screen.
    C_meers_setutl(set, rubber_band() ? 4 : 5);
  }
  for (std::size_t k = 0; k < spc::kSlots; ++k) {
    const ElementPointer e = slot(k);
    if (e.index != 0 && live(e)) {
      int st = 0;
      C_mgers_erasee(&e, &st);
    }
    set_slot(k, ElementPointer{MD.current(), 0});
  }
  if (set != nullptr) set->index = 0;
}

int type_code_of_dimension_type(int dimension_type) {
  switch (dimension_type) {
    case 1: return 3016;
    case 2:
    case 3: return 3015;
    case 4: return 3019;
    case 5: return 3021;
    default: return 3020;
  }
}

int run_builder(int mode, int subtype, double* value, ElementPointer* set, int* status, const BuilderRules& rules,
                const std::function<void(BuildFrame&)>& body,
                const std::function<bool(const BuildFrame&)>& after) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  const bool creation = mode == 1 || (mode == 11 && rules.creates_in_mode_11);
  if (creation) {
    set->index = 0;
    for (std::size_t k = 0; k < spc::kSlots; ++k) set_slot(k, ElementPointer{MD.current(), 0});
    C_mgqry_mfulck(10, 80, &st);
  } else {
    C_mgqry_mfulck(2, 10, &st);
  }
  if (st == kFull) return st;
  st = 0;
  BuildFrame frame{mode, subtype, creation, 0, millimetre(), set, &st};
  frame.type = creation ? (DMDTA.word(dta::kTypeStyle) == 1 ? 3016 : 3015) : C_mgqry_getgt(set);
  std::optional<SlotSnapshot> found;
  if (!creation) found.emplace();
  body(frame);
  if (st == 0 && !members_within_model()) {
    // Nothing the model cannot hold is stored: a creation is discarded
    // below, a rebuild gets its members back as they were.
    st = kOutsideModel;
    if (found) found->restore();
  }
  if (st == 0) {
    if (mode == 9) {
      for (std::size_t k : {kSlotLeader1, kSlotLeader2}) {
        ElementPointer e = slot(k);
        C_fkdm1_dmdelm(set, &e);
        set_slot(k, e.index == 0 ? ElementPointer{MD.current(), 0} : e);
      }
      if (frame.type == 3015 && !rules.keeps_extension_in_mode_9) {
        ElementPointer e = slot(kSlotExtension);
        C_fkdm1_dmdelm(set, &e);
        set_slot(kSlotExtension, e.index == 0 ? ElementPointer{MD.current(), 0} : e);
      }
    } else {
      C_fkdm2_stodim(mode, frame.type, subtype, value, set, &st);
    }
  }
  if (st == 0) {
    const bool clear = after ? after(frame) : ((mode == 1 || mode == 9) && frame.type == 3016);
    // The clearance only trims members; its outcome does not undo the build.
    int cleared = 0;
    if (clear) C_fkdm2_isoans(set, &cleared);
  }
  if (st != 0) {
    if (creation) discard_creation(set);
    if (st != kFull && st != rules.quiet_status && !rubber_band()) DLM_msg_pcmsg(99);
  }
  return st;
}

void run_definition_builder(int mode, int subtype, double* def, ElementPointer* set, int* status,
                            const BuilderRules& rules, const std::function<void(BuildFrame&)>& body,
                            const std::function<bool(const BuildFrame&)>& after) {
  if (def == nullptr || set == nullptr) {
    if (status != nullptr) *status = 9;
    return;
  }
  run_builder(mode, subtype, &def[2], set, status, rules, body, after);
}

}  // namespace qz::dm
