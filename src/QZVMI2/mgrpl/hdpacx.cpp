// Compaction of the header array: the surviving elements are numbered in
// their work words, every stored header index is checked, the headers move
// down over the dead slots in runs, and every stored index is rewritten
// through the forwarding word left at its old place.
//
// All or nothing: the check pass tests every word the rewrite pass will
// convert (also the detail and attribute-value cells, MODEL words 5, 6 and
// 21 and the current part), and a copy of everything the compaction writes
// is put back when anything still fails (a cell that cannot be written
// back, a conversion that fails in the rewrite pass), so a refused
// compaction leaves the model exactly as it was. Without memory for the
// copy nothing is touched and the memory status is answered.
//
// Workload: once per drawing save, on models of up to a few hundred
// thousand elements; every pass is linear in the headers and records.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZVMI2/internal/hdpack.h"
#include "QZVMI2/internal/loaded.h"
#include "QZVMI2/internal/mdlh.h"
#include "common/storage.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace store = qz::store;
// The header end the walks stop at and the data end the record checks use:
// MODEL words 4 and 2, never past their blocks (ld::header_end, ld::data_end).
namespace ld = qz::vmi2::loaded;
namespace hdpack = qz::vmi2::hdpack;

namespace {

constexpr int kRunSlots = 25;         // headers moved in one block move
constexpr int kTypeRefused = 10000;   // element type that forbids compaction
constexpr int kRefuserWord = 32;      // payload word of the model-header record naming it
constexpr int kStatusFailed = 1;
constexpr int kStatusRefused = 10;

bool slot_alive(std::int64_t h) { return store::header_word(h + store::kHwData) != 0; }

bool tolerant() { return QZPF2.word(46) == -1; }

bool bright(std::int32_t h) {
  const ElementPointer e{MD.current(), h};
  return C_mgqry_getbrtb(&e) != 0;
}

// Runs one pass over the elements at 1, 13, ... below `end` that are alive.
// In the tolerant mode a failure on an element that is not bright ends that
// element only. False on any other failure.
bool element_pass(hdpack::Pass pass, std::int64_t end) {
  hdpack::ElementConverter conv(pass, ld::data_end());
  for (std::int64_t h = 1; h < end; h += store::kHeaderWords) {
    if (!slot_alive(h)) continue;
    const auto hi = static_cast<std::int32_t>(h);
    if (conv.convert(hi)) continue;
    if (tolerant() && !bright(hi)) continue;
    return false;
  }
  return true;
}

// One table word (a cell entry, a MODEL word, the current part) in a pass.
bool table_word(hdpack::Pass pass, std::int32_t& v) {
  std::int32_t copy = v;
  if (C_tool1_ptrcv2(&copy, pass == hdpack::Pass::Check ? hdpack::kCheck : hdpack::kRewrite) != 0) return false;
  if (pass == hdpack::Pass::Rewrite) v = copy;
  return true;
}

// Checks (before anything moves) the indices held outside the arrays that
// the table step rewrites.
bool check_tables() {
  for (int k = 1, n = C_cel_gtavcnt(); k <= n; ++k) {
    std::array<std::int32_t, 4> rec{}, info{};
    if (C_cel_gtavinf(0, k, rec.data(), info.data()) != 0) return false;
    if (!table_word(hdpack::Pass::Check, rec[0]) || !table_word(hdpack::Pass::Check, rec[2])) return false;
  }
  for (int k = 1, n = C_cel_gtdtcnt(); k <= n; ++k) {
    std::array<std::int32_t, 6> info{};
    int slot = 0;
    if (C_cel_gtdtinf(0, k, reinterpret_cast<char*>(info.data()), &slot) != 0) return false;
    if (!table_word(hdpack::Pass::Check, info[0]) || !table_word(hdpack::Pass::Check, info[2])) return false;
  }
  for (int w : {5, 6, 21}) {
    std::int32_t v = MODEL.word(w);
    if (!table_word(hdpack::Pass::Check, v)) return false;
  }
  std::int32_t part = C_mgqry_getmcurp(MD.active());
  return table_word(hdpack::Pass::Check, part);
}

// The table step after the rewrite pass: cells, MODEL words, current part.
bool rewrite_tables() {
  if (C_cel_fravdt(MD.current()) != 0) return false;
  for (int k = 1, n = C_cel_gtavcnt(); k <= n; ++k) {
    std::array<std::int32_t, 4> rec{}, info{};
    if (C_cel_gtavinf(0, k, rec.data(), info.data()) != 0) return false;
    if (!table_word(hdpack::Pass::Rewrite, rec[0]) || !table_word(hdpack::Pass::Rewrite, rec[2])) return false;
    if (C_cel_adavinf(0, k, rec.data(), info.data()) != 0) return false;
  }
  for (int k = 1, n = C_cel_gtdtcnt(); k <= n; ++k) {
    std::array<std::int32_t, 6> info{};
    int slot = 0;
    if (C_cel_gtdtinf(0, k, reinterpret_cast<char*>(info.data()), &slot) != 0) return false;
    if (!table_word(hdpack::Pass::Rewrite, info[0]) || !table_word(hdpack::Pass::Rewrite, info[2])) return false;
    if (C_cel_addtinf(0, k, reinterpret_cast<const char*>(info.data()), &slot) != 0) return false;
  }
  if (C_cel_mkpaidx(MD.current()) != 0) return false;
  for (int w : {5, 6, 21}) {
    std::int32_t v = MODEL.word(w);
    if (!table_word(hdpack::Pass::Rewrite, v)) return false;
    MODEL.word(w) = v;
  }
  std::int32_t part = C_mgqry_getmcurp(MD.active());
  if (!table_word(hdpack::Pass::Rewrite, part)) return false;
  C_mgoper_setmcurp(part, MD.active());
  MODEL.word(27) = part;
  return true;
}

// Moves every run of at most kRunSlots alive slots down to the new index of
// its first element (its work word). The work word of every destination
// slot gets back the value it held before, so that each old index keeps
// the forwarding word of the element that was there. The moves stay inside
// the block: every destination lies below its source.
void move_headers(std::int64_t end) {
  qz::ModelSlot* s = store::current_slot();
  std::int32_t* block = s->header_block;  // header word i at block[i - 1]
  std::array<std::int32_t, kRunSlots> kept{};
  for (std::int64_t h = 1; h < end;) {
    if (!slot_alive(h)) {
      h += store::kHeaderWords;
      continue;
    }
    const std::int64_t first = h;
    int n = 0;
    while (h < end && n < kRunSlots && slot_alive(h)) {
      ++n;
      h += store::kHeaderWords;
    }
    const std::int64_t to = block[first + store::kHwWork - 1];
    if (to == first) continue;
    for (int j = 0; j < n; ++j) kept[static_cast<std::size_t>(j)] = block[to + 12 * j + store::kHwWork - 1];
    std::memmove(block + (to - 1), block + (first - 1), static_cast<std::size_t>(n) * 12 * sizeof(std::int32_t));
    for (int j = 0; j < n; ++j) block[to + 12 * j + store::kHwWork - 1] = kept[static_cast<std::size_t>(j)];
  }
}

// Returns status after the selection bitmaps have been rebuilt for the
// model (their slots follow the header indices).
int finish_compaction(int status) {
  C_group_chggpmdl();
  C_group_inttmp();
  return status;
}

// A header end that is no slot boundary inside the header block: the
// model is damaged and no walk over it can be undone.
bool header_end_damaged() {
  const qz::ModelSlot* s = store::current_slot();
  const std::int64_t cap = (s && s->header_block) ? s->header_capacity : 0;
  const std::int64_t end = MODEL.word(4);
  return end < 1 || (end - 1) % store::kHeaderWords != 0 || end - 1 > cap;
}

int compact(int mode) {
  // Refused before anything is touched; the selection lists, which follow
  // the header end, are left alone too.
  if (header_end_damaged()) return kStatusFailed;
  const std::int64_t end = ld::header_end();
  hdpack::ModelCopy copy;
  if (const int taken = copy.take(end - 1, ld::data_end() - 1); taken != 0) return finish_compaction(taken);
  auto refuse = [&](int status) {
    copy.restore();
    return finish_compaction(status);
  };

  // 1. Work words cleared; a refused model stops here. The refusing element
  // is named by payload word 32 of the model-header record, wherever
  // element 1 keeps that record.
  C_mgrpl_clrwork();
  const std::int64_t refuser = qz::vmi2::payload_word(qz::vmi2::kModelHeader, kRefuserWord);
  if (refuser > 0 && refuser % 12 == 1 && refuser < MODEL.word(4) && 2 * refuser <= INT32_MAX &&
      C_chk_ivmih2(static_cast<int>(2 * refuser)) == kTypeRefused) {
    return refuse(kStatusRefused);
  }
  // 2. Numbering. With no free slot in mode 2 there is nothing to compact.
  if (MODEL.word(3) == MODEL.word(4) && mode == 2) return finish_compaction(0);
  std::int64_t count = 0;
  bool moves = false, seen_dead = false;
  for (std::int64_t h = 1; h < end; h += store::kHeaderWords) {
    if (!slot_alive(h)) {
      seen_dead = true;
      continue;
    }
    moves = moves || seen_dead;
    store::put_header_word(h + store::kHwWork, static_cast<std::int32_t>(12 * count + 1));
    ++count;
  }
  const auto new_end = static_cast<std::int32_t>(12 * count + 1);
  if (mode == 2 && !moves) {
    MODEL.word(3) = new_end;
    MODEL.word(4) = new_end;
    return finish_compaction(0);
  }
  // 3. Check pass: every word the rewrite pass converts, tables included.
  if (!element_pass(hdpack::Pass::Check, end) || !check_tables()) return refuse(kStatusFailed);
  if (mode == 1) return finish_compaction(0);
  // 4. Move, then rewrite through the forwarding words.
  move_headers(end);
  if (!element_pass(hdpack::Pass::Rewrite, new_end)) return refuse(kStatusFailed);
  // 5. Tables.
  if (!rewrite_tables()) return refuse(kStatusFailed);
  // 7. The new header end; no slot is free any more.
  MODEL.word(3) = new_end;
  MODEL.word(4) = new_end;
  return finish_compaction(0);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_hdpacx(int mode, int* status) {
  const int s = compact(mode);
  if (status != nullptr) *status = s;
}
