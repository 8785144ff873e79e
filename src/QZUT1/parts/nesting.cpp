// Steps of the part-nesting services (see nesting.h).
#include "nesting.h"

#include "common/storage.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::parts_nesting {

namespace {

int my_up(const ElementPointer& e) {
  return qz::store::header_word_of(e.model, std::int64_t{e.index} + qz::store::kHwUp);
}
int my_down(const ElementPointer& e) {
  return qz::store::header_word_of(e.model, std::int64_t{e.index} + qz::store::kHwDown);
}
void my_set_up(int model, int h, int value) {
  const ElementPointer e{model, h};
  C_mgrpl_chgupptr(&e, value);
}
void my_set_down(int model, int h, int value) {
  const ElementPointer e{model, h};
  C_mgrpl_chgdwptr(&e, value);
}
int my_subtype(const ElementPointer& e) { return C_mgqry_getsgt(&e); }

}  // namespace

ModelModeGuard::ModelModeGuard() : saved_(C_parts_gtmodelm()) { C_parts_stmodelm(1); }
ModelModeGuard::~ModelModeGuard() { C_parts_stmodelm(saved_); }

NestingArea::NestingArea() { C_parts_clrarea(kArea); }
NestingArea::~NestingArea() { C_parts_clrarea(kArea); }
PartsListRecord* NestingArea::collect(int kind, const ElementPointer& element) {
  if (C_parts_gtnestpa(kind, kNestList, &element, 0) != 0) return nullptr;
  return C_parts_gethead(kNestList);
}

ElementPointer owning_part(const ElementPointer& instance) {
  return {instance.model, C_meqry_getpaptr(&instance)};
}

std::array<std::int32_t, 24> triples(const ElementPointer& holder) {
  std::array<std::int32_t, 24> t{};
  if (C_mgqry_retrve_l(&holder, 24, 0, t.data()) != 0) t.fill(0);
  return t;
}

void put_payload(const ElementPointer& holder, int k, std::int32_t value) {
  if (C_mltmi_micrnt(holder.model) != 0) return;
  const std::int64_t d = qz::store::header_word(std::int64_t{holder.index} + qz::store::kHwData);
  // Never past the holder's own record: that word belongs to the next one.
  if (d < 1 || k < 0 || k + 2 >= qz::store::data_word(d)) return;
  qz::store::put_data_word(d + 2 + k, value);
}

int chkshard(const ElementPointer& holder) {
  if (C_mgqry_getstptr(&holder) != 0) return 1;
  NestingArea area;
  const PartsListRecord* head = area.collect(4, holder);
  if (head == nullptr) return 1;
  for (const PartsListRecord* r = head->next; r != nullptr && r->index != 0; r = r->next) {
    const ElementPointer e{holder.model, r->index};
    if (C_mgqry_getstptr(&e) != 0) return 1;
  }
  return 0;
}

int chkshob(const ElementPointer& holder) {
  NestingArea area;
  const PartsListRecord* head = area.collect(4, holder);
  if (head == nullptr) return 1;
  for (const PartsListRecord* r = head->next; r != nullptr && r->index != 0; r = r->next) {
    const ElementPointer e{holder.model, r->index};
    const int sub = my_subtype(e);
    if (sub != 10 && sub != 20) continue;
    const ElementPointer part = owning_part(e);
    if (C_mgqry_getshob(&part) == 0) C_mgrpl_allshob(0, &e);
  }
  return 0;
}

int chkshob2(const ElementPointer& instance) {
  ElementPointer current = instance, previous = instance;
  ElementPointer part = owning_part(instance);
  // Each step goes one nesting level outwards; a damaged model that nests in
  // a loop stops after as many steps as the model has slots.
  const WordBlock<64>* words = qz::mlt::model_words(instance.model);
  const int limit = words != nullptr ? words->word(4) / 12 + 1 : 1;
  for (int step = 0; step <= limit; ++step) {
    if (C_mgqry_getshob(&part) == 0) {
      C_mgrpl_allshob(0, &current);
      return 0;
    }
    const int r = C_parts_gtnxpart(2, 1, &previous, &part, &current);
    if (r == 10) return 0;
    if (r != 0) return 1;
    previous = current;
  }
  return 1;
}

void chgchain(const ElementPointer& holder, const ElementPointer& instance) {
  const int m = holder.model;
  for (int c = 0; c < 7; ++c) {  // chain 8 is left alone
    const auto ht = triples(holder);
    const auto it = triples(instance);
    const std::int32_t F = ht[3 * c], L = ht[3 * c + 1];
    const std::int32_t f = it[3 * c], l = it[3 * c + 1];
    if (f == instance.index) continue;  // the instance's chain is empty
    const bool empty = F == holder.index;
    {
      ModelModeGuard mode;
      if (empty) {
        my_set_up(m, f, holder.index);
        my_set_down(m, l, holder.index);
      } else {
        my_set_down(m, L, f);
        my_set_up(m, f, L);
        my_set_down(m, l, holder.index);
      }
    }
    if (empty) put_payload(holder, 3 * c, f);
    put_payload(holder, 3 * c + 1, l);
    put_payload(holder, 3 * c + 2, l);
    for (int k = 0; k < 3; ++k) put_payload(instance, 3 * c + k, instance.index);
  }
}

void chgviewh(const ElementPointer& holder, const ElementPointer& instance) {
  C_mltmi_mistrv(1);
  C_mgoper_rsttrv(1);
  C_mltmi_mitrvs(1, 0, 2);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 0);
  const std::int32_t word5 = MODEL.word(5), word6 = MODEL.word(6);
  qz::vmi1::ViewState view{};
  C_meoper_ptrax(11, &view);
  C_meqry_stnexte(&holder);
  {
    ModelModeGuard mode;
    ElementPointer cursor{0, 0}, next{0, 0};
    const WordBlock<64>* words = qz::mlt::model_words(holder.model);
    const long limit = words != nullptr ? 2L * (words->word(4) / 12 + 1) : 0;
    for (long step = 0; step <= limit; ++step) {
      C_mgqry_nexte(&cursor, &next);
      if (next.index == 0) break;
      if (C_mgqry_getvwptr(&next) != instance.index) {
        cursor = next;
        continue;
      }
      C_mgrpl_chgvwptr(&next, holder.index);
      if (C_mgqry_getgt(&next) == 2000) {
        int status = 0;
        C_mgers_erasee(&next, &status);
      }
      // The walk goes on from the same cursor; an element whose view pointer
      // could not be changed is stepped over instead of met again.
      if (C_mgqry_getvwptr(&next) == instance.index) cursor = next;
    }
  }
  MODEL.word(5) = word5;
  MODEL.word(6) = word6;
  C_meoper_ptrax(13, &view);
  C_mltmi_mistrv(2);
  C_mgoper_rsttrv(2);
}

void delparts(const ElementPointer& instance) {
  ModelModeGuard mode;
  const ElementPointer part = owning_part(instance);
  C_merpl_setersb(0, &part);
  int status = 0;
  C_mgers_erasee(&part, &status);
}

// Whether the owning part of the instance lies in chain 6 of its holder.
// When it does not (an owning-part word that names nothing, the instance
// itself, an element held by no chain holder or one not found in chain 6),
// C_parts_nestchg answers 1 for the instance and nothing is moved.
bool part_in_its_chain(const ElementPointer& instance) {
  const ElementPointer o = owning_part(instance);
  if (o.index == 0 || o.index == instance.index) return false;
  const ElementPointer v{o.model, C_mgqry_getvwptr(&o)};
  const int vtype = v.index != 0 ? C_mgqry_getgt(&v) : 0;
  if (!qz::store::is_chain_holder(vtype)) return false;
  // At most one step per header slot: a damaged chain that loops ends here.
  const auto* words = qz::mlt::model_words(o.model);
  const std::int64_t slots = words != nullptr ? (std::int64_t{words->word(4)} + 11) / 12 : 0;
  std::int32_t e = triples(v)[3 * (kPartChain - 1)];
  for (std::int64_t steps = 0; e != v.index && e > 0 && steps <= slots; ++steps) {
    if (e == o.index) return true;
    e = my_down({o.model, e});
  }
  return false;
}

void movepart(const ElementPointer& holder, const ElementPointer& instance) {
  const int m = holder.model;
  const ElementPointer o = owning_part(instance);
  const ElementPointer v{m, C_mgqry_getvwptr(&o)};
  if (v.index == holder.index) return;
  ModelModeGuard mode;
  const int f6 = 3 * (kPartChain - 1);
  // 1. Out of chain 6 of its holder.
  {
    const int u = my_up(o), w = my_down(o);
    const auto vt = triples(v);
    if (u != v.index) my_set_down(m, u, w);
    if (w != v.index) my_set_up(m, w, u);
    if (u == v.index) put_payload(v, f6, w);
    if (w == v.index) {
      put_payload(v, f6 + 1, u);
      put_payload(v, f6 + 2, u);
    } else if (vt[f6 + 2] == o.index) {
      // The mark must keep naming an element of the chain.
      put_payload(v, f6 + 2, u);
    }
  }
  // 2. Onto the end of chain 6 of the holder.
  {
    const auto ht = triples(holder);
    const bool empty = ht[f6] == holder.index;
    if (empty) {
      my_set_up(m, o.index, holder.index);
      my_set_down(m, o.index, holder.index);
      put_payload(holder, f6, o.index);
    } else {
      const int last = ht[f6 + 1];
      my_set_down(m, last, o.index);
      my_set_up(m, o.index, last);
      my_set_down(m, o.index, holder.index);
    }
    put_payload(holder, f6 + 1, o.index);
    put_payload(holder, f6 + 2, o.index);
  }
  // 3. Held by the holder.
  C_mgrpl_chgvwptr(&o, holder.index);
}

}  // namespace qz::parts_nesting
