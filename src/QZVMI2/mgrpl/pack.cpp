// Data compaction of the active model before filing (and after an offset):
// with any non-zero MDLCTL word 0 the colour table is squeezed; the unused
// symbols (with the renumbering of the symbol table) and the unused
// patterns are always erased; with MDLCTL word 0 = 1 the erase-marked
// elements of every view, detail and part are erased as well; then the
// detail table loses its removed entries, then the data array loses its
// free records, single zero words and records that no header names; the
// kept records move down and the header word that named each is rewritten.
// A record whose owner word is no live header index goes as well: no rule
// gives such an owner a meaning, and kept in place it would slide down to
// where another record's owner is looked for (data index 1 belongs to
// element 1 after a load).
//
// A damaged data array (a negative length, or a record running past the
// data end) stops the walk at that record: what lies before it has been
// compacted, the gap up to it is cleared to zero words, and it and the rest
// stay where they are with the old data end, so no data is lost and nothing
// past the array is read.
//
// Workload: once per drawing save and per offset, on arrays of up to
// millions of words. Kept records that follow each other move as one block.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "QZVMI2/internal/pack.h"
#include "common/storage.h"
#include "qzcvt.h"
#include "qzdwm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;

namespace {

constexpr int kDetailTableType = 3003;
// Header words that may name a record, in the order they are tried.
constexpr int kRecordWords[] = {store::kHwData, store::kHwSetList, store::kHwAttrList, store::kHwAddData};

// Removes the zero entries of the detail table, freeing their detail cells
// and reporting each to the window manager. True when a detail was
// renumbered.
bool compact_detail_table() {
  ElementPointer table{};
  if (C_meqry_getmdlh(kDetailTableType, &table) != 0) return false;
  const std::int64_t d = store::header_word(std::int64_t{table.index} + store::kHwData);
  const std::int64_t end = MODEL.word(2);
  if (d < 1 || d >= end) return false;
  const std::int64_t length = store::data_word(d);
  if (length < 3 || length > end - d) return false;
  const std::int64_t n = length - 3;
  auto entry = [&](std::int64_t p) { return d + 2 + p; };  // data index of payload word p
  if (n == 1 && store::data_word(entry(1)) == 0) {
    store::put_data_word(entry(0), 0);
    return false;
  }
  bool renumbered = false;
  std::int64_t p = 1;
  for (std::int64_t looked = 0; looked < n; ++looked) {
    if (store::data_word(entry(p)) != 0) {
      ++p;
      continue;
    }
    for (std::int64_t q = p + 1; q <= n; ++q) store::put_data_word(entry(q - 1), store::data_word(entry(q)));
    int value = 0;
    C_cel_frdtinf(0, static_cast<int>(p), &value);
    if (C_mgrpl_pack_detail_number(static_cast<int>(p)) == 1) renumbered = true;
    DwmModelInfo info{};
    info.w[70] = MD.active();
    info.w[74] = value;
    DWM_mwh_PackDetail(info);
    store::put_data_word(entry(n), 0);
  }
  const std::int64_t kept = p - 1;
  store::put_data_word(d, static_cast<std::int32_t>(length - (n - kept)));
  store::put_data_word(entry(0), static_cast<std::int32_t>(kept));
  return renumbered;
}

// The header word of element o that names the record at s (tried in the
// order data, set list, attribute list, additional data), 0 when none.
// `header` is the header block of `capacity` words.
int naming_word(const std::int32_t* header, std::int64_t capacity, std::int64_t o, std::int64_t s) {
  if (o + store::kHwDown <= capacity) {
    const std::int32_t* w = header + (o - 1);
    for (int k : kRecordWords) {
      if (w[k] == s) return k;
    }
    return 0;
  }
  for (int k : kRecordWords) {
    if (store::header_word(o + k) == s) return k;
  }
  return 0;
}

void compact_data() {
  const std::int32_t old_end = MODEL.word(2);
  if (old_end == 0 || old_end == 1) return;
  qz::ModelSlot* slot = store::current_slot();
  if (slot == nullptr || slot->data_block == nullptr || old_end < 1) return;
  // A data end past the block is damaged: the walk stops at the block.
  const std::int64_t end = std::min<std::int64_t>(old_end, std::int64_t{slot->data_capacity} + 1);
  std::int32_t* block = slot->data_block;  // data word i at block[i - 1]
  const std::int64_t header_end = MODEL.word(4);
  std::int32_t* header = slot->header_block;
  const std::int64_t header_capacity = header ? slot->header_capacity : 0;
  // The grow step of the header words rewritten below: every one lies below
  // the header end, so one extension of the selection chain covers them all
  // and a word inside the block is written in place.
  if (header_end > 1) store::extend_selection_chain(std::min<std::int64_t>(header_end, store::kMaxArrayWords));
  // A header index below the header end whose element has a data record.
  auto live_owner = [&](std::int64_t o) {
    if (o < 1 || o % 12 != 1 || o >= header_end) return false;
    const std::int64_t i = o + store::kHwData;
    return (i <= header_capacity ? header[i - 1] : store::header_word(i)) != 0;
  };
  auto rewrite = [&](std::int64_t i, std::int64_t v) {
    if (i <= header_capacity) {
      header[i - 1] = static_cast<std::int32_t>(v);
    } else {
      store::put_header_word(i, static_cast<std::int32_t>(v));
    }
  };
  std::int64_t s = 1, t = 1;
  // Kept records that follow each other are moved as one run.
  std::int64_t run_from = 1, run_to = 1, run_words = 0;
  // Runs move down (run_to < run_from), so a forward word copy is safe
  // for the short runs, where a library block move costs more than it moves.
  auto flush = [&] {
    if (run_words > 0 && run_from != run_to) {
      std::int32_t* to = block + (run_to - 1);
      const std::int32_t* from = block + (run_from - 1);
      if (run_words <= 256) {
        for (std::int64_t i = 0; i < run_words; ++i) to[i] = from[i];
      } else {
        std::memmove(to, from, static_cast<std::size_t>(run_words) * sizeof(std::int32_t));
      }
    }
    run_words = 0;
  };
  bool damaged = false;
  while (s < end) {
    const std::int64_t length = block[s - 1];
    const std::int64_t owner = (s + 1 < end) ? block[s] : 0;
    if (owner == 0 && length == 0) {
      s += (s + 1 < end) ? 2 : 1;
      continue;
    }
    if (owner != 0 && length == 0) {
      s += 1;
      continue;
    }
    if (length < 0 || length > end - s) {
      damaged = true;
      break;
    }
    if (owner == 0) {
      s += length;
      continue;
    }
    // A record goes unless its owner is a live element that names it. An
    // owner word that is no live header index has no meaning in any rule
    // of the model layer (0 marks a free record, a zero length a single
    // free word, and every record a writer keeps has its element as owner),
    // so such a record is dropped like an unnamed one rather than kept
    // without a header change: kept, it slides down over the records before
    // it, and at data index 1 the repair after a load would give it to
    // element 1.
    const int w = live_owner(owner) ? naming_word(header, header_capacity, owner, s) : 0;
    if (w == 0) {
      s += length;
      continue;
    }
    if (t != s) rewrite(owner + w, t);
    if (run_words > 0 && run_from + run_words == s) {
      run_words += length;
    } else {
      flush();
      run_from = s;
      run_to = t;
      run_words = length;
    }
    s += length;
    t += length;
  }
  flush();
  if (damaged) {
    // Keep the rest in place: the gap before it is cleared to zero words,
    // which every walk passes over. It is not made a free record: a record
    // at data index 1 is taken for the model-header record by the repair
    // after a load, so a drawing filed after this pack would load back
    // with other arrays than were filed.
    std::fill(block + (t - 1), block + (s - 1), 0);
    MODEL.word(29) = old_end;
    return;
  }
  MODEL.word(2) = static_cast<std::int32_t>(t);
  MODEL.word(29) = static_cast<std::int32_t>(t);
}

// Erases every element the walk of the active holder selects (the
// erase-marked ones, with traversal class 8 alone), taking the next element
// before the current one is touched. Erasing a set or the last member of a
// set can take that next element with it; the walk then starts again from
// the first element still selected (each restart follows the loss of at
// least one element, so the walk ends).
void erase_selected() {
  ElementPointer current{0, 0}, next{0, 0};
  C_mgqry_nexte(&current, &next);
  while (next.index != 0) {
    ElementPointer after{0, 0};
    C_mgqry_nexte(&next, &after);
    C_merpl_setersb(0, &next);
    int status = 0;
    C_mgers_erasee(&next, &status);
    int gone = 0;
    if (after.index != 0) C_mgqry_ptrchk(&after, &gone);
    if (gone != 0) {
      const ElementPointer start{0, 0};
      C_mgqry_nexte(&start, &after);
    }
    next = after;
  }
}

// Runs erase_selected in every holder the walk `step` finds (details or
// parts), each made the active detail in turn.
void erase_in_each(void (*step)(const ElementPointer*, ElementPointer*)) {
  ElementPointer first{0, 0};
  step(&first, &first);
  if (first.index == 0) return;
  ElementPointer holder = first;
  do {
    C_mgoper_activd(1, &holder);
    erase_selected();
    ElementPointer next{0, 0};
    step(&holder, &next);
    holder = next;
  } while (holder.index != 0 && holder.index != first.index);
}

// Removes the erase-marked elements of the view, every detail and every
// part, putting back the active view and detail, the parts-model mode and
// the traversal selection.
void erase_marked(const ElementPointer& view, int detail_active, const ElementPointer& detail) {
  const int parts_mode = C_parts_gtmodelm();
  C_parts_stmodelm(1);
  C_mgoper_rsttrv(1);
  const std::int32_t classes[8] = {8, 0, 0, 0, 0, 0, 0, 0};
  C_mgoper_settrv(classes, 1, 1);
  if (detail_active != 0) C_mgoper_activd(0, &detail);
  erase_selected();
  erase_in_each(C_meqry_nextd);
  erase_in_each(C_meqry_nextp);
  C_meoper_setvdp(&view, detail_active, &detail);
  C_parts_stmodelm(parts_mode);
  C_mgoper_rsttrv(2);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_mgrpl_pack(void) {
  const int status = C_mltmi_micrnt(MD.active());
  if (status != 0) return status;
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(1, 0, 2);
  // The active-detail flag tells, after a renumbering, whether the user is
  // shown the current detail's new number.
  int model = 0, detail_active = 0;
  ElementPointer view{}, detail{};
  C_meqry_getvdp(&model, &view, &detail_active, &detail);
  int cleaned = 0;
  if (MDLCTL.word(0) != 0) C_meers_erasectb(&cleaned);
  // Unused symbols and patterns go before the data is compacted, so that
  // their records are squeezed out with the rest.
  C_meers_erases(1, &cleaned);
  C_meers_erasep(&cleaned);
  qz::vmi1::ViewState saved{};
  C_meoper_ptrax(1, &saved);
  if (MDLCTL.word(0) == 1) erase_marked(view, detail_active, detail);
  const bool renumbered = compact_detail_table();
  compact_data();
  C_meoper_ptrax(3, &saved);
  C_mltmi_mistrv(2);
  if (renumbered) C_mgrpl_pack_detail_disp(detail_active);
  if (C_sgldbl_qrymtype() != 3) C_V2_v2dchk();
  return 0;
}
