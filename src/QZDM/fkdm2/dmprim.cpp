// Loading of a dimension set's members into the member slots of DMSPC; a
// set that lost its text gets a blank one and counts as out of scale.
//
// Workload: one walk of the set's members (a dozen at most) per call.
#include <vector>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

// Puts e into slot `first`, or into `other` when `first` is taken.
void my_put(std::size_t first, std::size_t other, const ElementPointer& e) {
  set_slot(slot(first).index == 0 ? first : other, e);
}

void my_place_member(int set_subtype, const ElementPointer& m) {
  int type = 0, kind = 0, shown = 0, words = 0;
  if (C_mgqry_gethdr(&m, &type, &kind, &shown, &words) != 0) return;
  if (type == 1000) {
    set_slot(kSlotText, m);
    C_fkdm1_dmbrkt(1, &m);
    return;
  }
  if (type == 15) {
    my_put(kSlotLine, kSlotExtension, m);
    return;
  }
  if (type != 2 && type != 3) return;
  switch (kind) {
    case 1: set_slot(kSlotLine, m); break;
    case 4: set_slot(kSlotLeader1, m); break;
    case 5: set_slot(kSlotLeader2, m); break;
    case 6: set_slot(kSlotExtension, m); break;
    case 3:
    case 13: my_put(kSlotWitness2, kSlotWitness1, m); break;
    case 2:
    case 12:
      if (set_subtype >= 27 && set_subtype <= 30) {
        if (kind == 12) set_slot(kSlotAdditional, m);
        else my_put(kSlotWitness1, kSlotWitness2, m);
      } else {
        my_put(kSlotWitness1, kSlotWitness2, m);
        if (kind == 12) set_slot(kSlotAdditional, m);
      }
      break;
    default: break;
  }
}

// A blank text at the centre of the dimension line, added to the set.
void my_blank_text(const ElementPointer* set, int set_subtype) {
  TextParameters p{};
  C_cptxt_txtprm(1, &p);
  set_text_parameters(p);
  int angle = 0, just = 0;
  C_fkdm2_txtang(0.0, 1.0, &angle, &just);
  DMSPC.word(spc::kTextAngleWord) = angle;
  if (set_subtype == 9 || set_subtype == 10) {
    DMSPC.word(spc::kTextJustWord) = just;
    DMSPC.word(spc::kTextNextWord) = 2;
  } else {
    DMSPC.word(spc::kTextJustWord) = 2;
    DMSPC.word(spc::kTextNextWord) = 0;
  }
  p = text_parameters();
  double position[2] = {0.0, 0.0};
  C_fkdm1_dmactr(set, position);
  ElementPointer text{set->model, 0};
  int status = 1;
  C_merpl_puttxt(1, position, &p, 1, " ", &text, &status);
  if (status != 0 || text.index == 0) return;
  std::int32_t values[QZ_HEADER_VALUES] = {};
  int length = 0;
  C_mgqry_retrvh(&text, values, &length);
  values[1] = 3;
  values[2] = 0;
  C_mgrpl_replch(&text, values);
  ElementPointer add[2] = {text, {set->model, 0}};
  int members = 0, type = 0, parents = 0, attributes = 0;
  C_meqry_qryset(set, &type, &members, &parents, &attributes);
  C_merpl_addmem(set, 1, members, add, &status);
  if (status != 0) {
    // A text that is no member would be left outside its set: it goes
    // again, and the set stays as it was (slot 4 empty).
    int erased = 0;
    C_mgers_erasee(&text, &erased);
    return;
  }
  set_slot(kSlotText, text);
  double value = 0.0;
  C_fkdm1_dminfo(4, set, &value);
  if (!(value < 0.0)) {
    // Replaced in place: a delete and insert would lose the value and its
    // neighbours on a full data array.
    const double negated[1] = {-value};
    replace_special(*set, 0, negated);
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm2_dmprim(const ElementPointer* set) {
  if (set == nullptr) return;
  for (std::size_t k = 0; k < spc::kSlots; ++k) set_slot(k, ElementPointer{set->model, 0});
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &type, &count, &parents, &attributes) != 0 || type == 0) return;
  const int subtype = C_mgqry_getsgt(set);
  std::vector<ElementPointer> members(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0) C_meqry_getmem(set, count, 0, members.data());
  for (const ElementPointer& m : members) my_place_member(subtype, m);
  if (slot(kSlotText).index == 0) my_blank_text(set, subtype);
}
