// Symbol clean-up of the active model before filing: the contents and the
// definition element (a detail) of every symbol that is no longer used are
// erased and its entry of the symbol table cleared; with mode other than 1
// the contents of used symbols go as well, their use counts staying. Then
// the table is renumbered (C_meers_erases2) unless the clean-up switch
// (SYDTA word 26) is 2; with switch 1 nothing is done at all.
//
// The definition element is released in place (free data record, header
// slot on the free chain) only when its chains are empty after its contents
// were erased, so that no element is left in the chain of a freed holder;
// when the definition lies in a chain itself, belongs to a set or carries
// attributes it goes through the full element erase instead, so that no
// chain, set or attribute list names the freed slot. An entry whose
// definition is no live detail has nothing erased.
//
// Workload: once per filing, tables of up to 1,500 symbols; each erase of a
// symbol's contents restarts the walk of its detail.
#include <algorithm>
#include <cstdint>

#include "QZVMI2/internal/lists.h"
#include "QZVMI2/internal/mdlh.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
namespace vmi2 = qz::vmi2;

namespace {

constexpr int kSymbolTable = 3004;
constexpr int kDetailTable = 3003;
constexpr int kMaxSymbols = 1500;
constexpr int kEntryWords = 4;
constexpr int kChainWords = 24;  // eight triples (first, last, mark)

// Erases everything the walk of the active detail finds: after an erase
// the walk starts again, after a refused one it goes on from the element.
// `status` receives the last erase's status.
void erase_contents(int& status) {
  ElementPointer current{0, 0};
  for (;;) {
    ElementPointer next{0, 0};
    C_mgqry_nexte(&current, &next);
    if (next.index == 0) return;
    int st = 0;
    C_mgers_erasee(&next, &st);
    status = st;
    int alive = 1;
    C_mgqry_ptrchk(&next, &alive);
    // An element still there counts as refused, whatever the status said,
    // so the walk always moves on.
    current = (st == 0 && alive != 0) ? ElementPointer{0, 0} : next;
  }
}

// True when every chain of holder h is empty (its first element is h).
bool chains_empty(std::int32_t h) {
  const ElementPointer e{MD.current(), h};
  if (C_mgqry_getdleng(&e) < kChainWords) return false;
  for (int c = 0; c < 8; ++c) {
    if (vmi2::payload_word(h, 3 * c) != h) return false;
  }
  return true;
}

// The detail table stops naming h.
void drop_from_detail_table(std::int32_t h) {
  ElementPointer table{};
  if (C_meqry_getmdlh(kDetailTable, &table) != 0) return;
  const std::int64_t d = vmi2::hword(table.index, store::kHwData);
  if (!vmi2::record_at(d)) return;
  const std::int64_t slots = std::min<std::int64_t>(vmi2::list_count(d), vmi2::record_length(d) - 3);
  for (std::int64_t k = 1; k <= slots; ++k) {
    if (vmi2::list_entry(d, k) == h) vmi2::set_list_entry(d, k, 0);
  }
}

// Releases the emptied definition element `def` of the current model.
void release_definition(std::int32_t def) {
  const ElementPointer e{MD.current(), def};
  const bool plain = vmi2::hword(def, store::kHwUp) == 0 && vmi2::hword(def, store::kHwDown) == 0 &&
                     vmi2::hword(def, store::kHwSetList) == 0 && vmi2::hword(def, store::kHwAttrList) == 0;
  if (!plain) {
    int ignored = 0;
    C_mgers_erasee(&e, &ignored);
    return;
  }
  if (const std::int64_t a = vmi2::hword(def, store::kHwAddData); a != 0 && vmi2::record_at(a)) {
    vmi2::free_record(a);
  }
  vmi2::free_record(vmi2::hword(def, store::kHwData));
  drop_from_detail_table(def);
  vmi2::release_slot(def);
}

// Erases the contents of symbol definition `def` and releases it.
void erase_symbol(std::int32_t def, int& status) {
  const ElementPointer e{MD.current(), def};
  int alive = 1;
  C_mgqry_ptrchk(&e, &alive);
  if (alive != 0 || C_mgoper_activd(1, &e) != 0) return;
  erase_contents(status);
  C_mgoper_activd(0, &e);
  if (chains_empty(def)) release_definition(def);
}

}  // namespace

// Symbol clean-up of the active model (see the file head): mode 1 erases
// the unused symbols, any other mode every symbol with a definition, the
// entries of used symbols kept. A definition element is erased after its
// contents: released in place with its data and additional-data records
// (and dropped from the detail table) when nothing is left in its chains
// and it lies in no chain, set or attribute list; one that still has such
// links is erased whole through the element erase, which unlinks it and
// frees its additional data with it; one whose contents could not all be
// erased is kept. status 0 done; 1 nothing done (switch 1, model not
// current, no table, more than 1,500 symbols) or the renumbering failed;
// else the last element erase's status.
QZ_EXTERN_C QZ_API void C_meers_erases(int mode, int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (SYDTA.word(26) == 1 || C_mltmi_micrnt(MD.active()) != 0) return;
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(1, 0, 2);
  ElementPointer table{};
  const bool found = C_meqry_getmdlh(kSymbolTable, &table) == 0;
  if (found && SYDTA.word(16) == table.index && SYDTA.word(1) <= kMaxSymbols) {
    s = 0;
    const int parts_mode = C_parts_gtmodelm();
    C_parts_stmodelm(1);
    int model = 0, detail_active = 0;
    ElementPointer view{}, detail{};
    C_meqry_getvdp(&model, &view, &detail_active, &detail);
    C_mgoper_rsttrv(1);
    C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 7, 8, 0);
    const std::int32_t t = table.index;
    for (int i = 0; i < SYDTA.word(1); ++i) {
      const std::int64_t at = std::int64_t{kEntryWords} * i;
      const std::int32_t def = vmi2::payload_word(t, at);
      const std::int32_t use = vmi2::payload_word(t, at + 3);
      const bool full = use == 0;
      if (def == 0 && !full) continue;
      if (def != 0) {
        if (!full && mode == 1) continue;
        erase_symbol(def, s);
      }
      vmi2::put_payload_word(t, at, 0);
      if (full) {
        for (int w = 1; w < kEntryWords; ++w) vmi2::put_payload_word(t, at + w, 0);
        SYDTA.word(3) = std::min(SYDTA.word(3), i + 1);
        if (SYDTA.word(1) == i + 1) SYDTA.word(1) = i;
      }
    }
    if (SYDTA.word(26) != 2) C_meers_erases2(&s);
    C_meoper_setvdp(&view, detail_active, &detail);
    C_mgoper_rsttrv(2);
    C_parts_stmodelm(parts_mode);
  }
  C_mltmi_mistrv(2);
}
