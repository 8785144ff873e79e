// Core of the model-interface stand-in: array growth, liveness, list
// records, store and take out, limits and injected faults.
#include "vmi1_core.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "qzcrt.h"
#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::vmi1::core {
namespace {

// A negative value means no limit. The counts are totals for the model, not what remains: slots
// are 12-word header slots, and data words include records already marked free.
struct Limits {
  std::int64_t slots = -1;
  std::int64_t data_words = -1;
};

// Model numbers index this directly, which is why it has kMaxModel + 1 entries.
std::array<Limits, kMaxModel + 1>& limits() {
  static std::array<Limits, kMaxModel + 1> l{};
  return l;
}
std::array<std::set<std::int32_t>, kMaxModel + 1>& temporaries() {
  static std::array<std::set<std::int32_t>, kMaxModel + 1> t{};
  return t;
}
// 0 means no fault is armed. An armed 3 lets two stores pass and refuses the third, after which
// the countdown rests at 0 again.
long g_fail_countdown = 0;

// Grows a block to hold at least `words` words. The capacity at least
// doubles (up to kMaxWords), so that storing n elements one at a time
// reallocates O(log n) times; the new words are zeroed and `capacity`
// becomes the words actually allocated. The model layer's own grow step
// reallocates the block to exactly the word it writes when the capacity is
// below it, so the capacity word never names more than the block holds.
bool grow_block(std::int32_t*& block, std::uint32_t& capacity, std::int64_t words) {
  if (words < 1 || words > kMaxWords) return false;
  const std::int64_t old = (block == nullptr) ? 0 : capacity;
  if (old >= words) return true;
  // With 100 words held, a request for 150 gives 200 and a request for 500 gives exactly 500. The
  // check on `words` above also keeps the clamp's lower bound from exceeding its upper one.
  const std::int64_t target = std::clamp(2 * old, words, kMaxWords);
  // A failed realloc leaves the old block valid, so `block` and `capacity` are assigned only after
  // success and still match each other on the false return.
  void* grown = qz_crt_realloc(block, static_cast<std::size_t>(target) * sizeof(std::int32_t));
  if (grown == nullptr) return false;
  auto* b = static_cast<std::int32_t*>(grown);
  std::memset(b + old, 0, static_cast<std::size_t>(target - old) * sizeof(std::int32_t));
  block = b;
  capacity = static_cast<std::uint32_t>(target);
  return true;
}

// Appends calloc'ed GroupBitPages until the chain covers header word idx,
// by the page rule of the model layer's grow step.
bool cover_with_pages(std::int64_t idx) {
  const std::int64_t n = idx / kHeaderWords;
  const std::int64_t per_page = GroupBitPage::kSlotsPerPage;
  const std::int64_t pages = GPCOM2.word(0);
  // Past this test n exceeds per_page * (pages - 1), so the difference below is greater than
  // -per_page and its quotient cannot be negative. With 100 slots per page, 2 pages and n = 150,
  // -50 / 100 truncates to 0 and the added 1 appends a third page.
  if (n <= per_page * (pages - 1)) return true;
  std::int64_t to_append = (n - per_page * pages) / per_page + 1;
  GroupBitPage* last = &GPLIST;
  while (last->next != nullptr) last = last->next;
  for (; to_append > 0; --to_append) {
    auto* page = static_cast<GroupBitPage*>(std::calloc(1, sizeof(GroupBitPage)));
    // Pages appended before the failure stay linked and counted, so the page count still agrees
    // with the chain and a later call carries on from there.
    if (page == nullptr) return false;
    page->prev = last;
    last->next = page;
    GPCOM2.word(0) += 1;
    last = page;
  }
  return true;
}

// The halves are combined as unsigned values, so a negative `high` shifts cleanly and a negative
// `low` cannot spill into the upper half. For example, 3011 and 0x0105 give 0x0BC30105, from which
// type_of reads 3011 and subtype_of reads 1.
std::int32_t pack_halves(std::int32_t high, std::int32_t low) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) |
                                   (static_cast<std::uint32_t>(low) & 0xFFFFu));
}

// Header word of the record pointer of `kind`.
int pointer_word(int kind) { return kind == 1 ? 6 : kind == 2 ? 7 : kind == 3 ? 8 : 9; }

// Takes element h out of its holder's chain, touching only the holder's
// eight triples (a damaged holder is left alone).
void unlink_from_chain(Model& md, std::int32_t h) {
  const std::int32_t v = md.header(h + 5);
  if (v < 1 || !live(md, v) || !is_holder_type(type_of(md, v))) return;
  const std::int32_t hd = md.header(v + 7);
  // 26 words are the two leading words of a record plus eight triples of three.
  if (!record_ok(md, hd) || md.data(hd) < 26) return;
  // Index of word k of triple c, both from 0: word 0 names the chain's first element and word 1
  // its last. The third word is set when a chain starts and moved back when the element it names
  // leaves.
  auto triple = [&](int c, int k) { return std::int64_t{hd} + 2 + 3 * c + k; };
  // Words 10 and 11 of an element name its neighbours before and after. At either end of the chain
  // the neighbour is the holder v itself, so u == v means h is first and w == v means it is last.
  const std::int32_t u = md.header(h + 10);
  const std::int32_t w = md.header(h + 11);
  if (u == v) {
    for (int c = 0; c < 8; ++c) {
      if (md.data(triple(c, 0)) == h) {
        md.set_data(triple(c, 0), w);
        // h was the sole element, so all three words return to naming the holder, which is the
        // empty state that link_into_chain tests for.
        if (w == v) {
          md.set_data(triple(c, 1), v);
          md.set_data(triple(c, 2), v);
          return;
        }
        break;
      }
    }
    if (w != v && w >= 1 && w < md.header_end()) md.set_header(w + 10, v);
  } else if (u >= 1 && u < md.header_end()) {
    md.set_header(u + 11, w);
  }
  if (u != v) {
    // h was last, so the chain's last-element word moves back to u. Without this the next link
    // would attach its element behind a slot that has been taken out.
    if (w == v) {
      for (int c = 0; c < 8; ++c) {
        if (md.data(triple(c, 1)) == h) {
          md.set_data(triple(c, 1), u);
          break;
        }
      }
      if (u >= 1 && u < md.header_end()) md.set_header(u + 11, v);
    } else if (w >= 1 && w < md.header_end()) {
      md.set_header(w + 10, u);
    }
  }
  // If the third word names h it steps back to the element before, or to the holder when h was
  // first, so it does not keep the index of a freed slot.
  for (int c = 0; c < 8; ++c) {
    if (md.data(triple(c, 2)) == h) {
      md.set_data(triple(c, 2), u);
      break;
    }
  }
}

// Threads element h at the end of chain c of holder v.
void link_into_chain(Model& md, std::int32_t h, std::int32_t v, int c) {
  const std::int32_t hd = md.header(v + 7);
  if (c < 1 || c > 8 || !record_ok(md, hd) || md.data(hd) < 26) return;
  // Chains are numbered from 1 here. For a record at 100 and c = 3 the triple occupies data words
  // 108 to 110.
  const std::int64_t first = std::int64_t{hd} + 2 + 3 * (c - 1);
  const std::int32_t last = md.data(first + 1);
  // A chain whose words name the holder is empty. One whose last element lies outside the header
  // range is treated the same way, so h starts the chain anew instead of being written behind a
  // bad index.
  if (md.data(first) == v || last == v || last < 1 || last >= md.header_end()) {
    md.set_data(first, h);
    md.set_data(first + 1, h);
    md.set_data(first + 2, h);
    md.set_header(h + 10, v);
  } else {
    md.set_header(last + 11, h);
    md.set_header(h + 10, last);
    // The third word of the triple is left as it was, since only the first element of a chain sets
    // it.
    md.set_data(first + 1, h);
  }
  md.set_header(h + 11, v);
}

}  // namespace

bool Model::ensure_header(std::int64_t n) {
  if (!grow_block(slot->header_block, slot->header_capacity, n)) return false;
  // The capacity actually reached is recorded, which can be more than n because grow_block
  // doubles. The block may also have moved, so raw pointers into it must not be kept across this
  // call.
  words->word(30) = static_cast<std::int32_t>(slot->header_capacity);
  return true;
}
bool Model::ensure_data(std::int64_t n) {
  if (!grow_block(slot->data_block, slot->data_capacity, n)) return false;
  words->word(31) = static_cast<std::int32_t>(slot->data_capacity);
  return true;
}
// Both ends name the first unused word, counted from 1, so the words in use are one fewer: a data
// end of 101 gives 100.
void Model::sync_sizes() {
  words->word(18) = std::max(0, header_end() - 1);
  words->word(19) = std::max(0, data_end() - 1);
}

// `out` is left unchanged on failure, so callers must test the result before they use its
// pointers.
bool open_model(int m, Model& out) {
  WordBlock<64>* w = qz::mlt::model_words(m);
  if (w == nullptr) return false;
  out = Model{m, MD.slot(m), w};
  return true;
}
bool current_model(Model& out) { return open_model(MD.current(), out); }

int type_of(const Model& md, std::int32_t h) {
  return static_cast<std::int16_t>((static_cast<std::uint32_t>(md.header(h)) >> 16) & 0xFFFF);
}
int subtype_of(const Model& md, std::int32_t h) { return (md.header(h) >> 8) & 0xFF; }

bool live(const Model& md, std::int32_t h) {
  // Slots start at 1, 13, 25 and so on; any other index points into the middle of an element.
  if (h < 1 || (h - 1) % kHeaderWords != 0 || h >= md.header_end()) return false;
  if (std::int64_t{h} + 11 > static_cast<std::int64_t>(md.slot->header_capacity)) return false;
  // Both tests matter. A freed slot holds the next free index in word 0, and an index such as
  // 65545 has a nonzero upper half that reads as type 1. Word 7, which take_out zeroes, then tells
  // the slot is free.
  return type_of(md, h) != 0 && md.header(h + 7) != 0;
}

bool live_element(const ElementPointer* e, Model& md) {
  return open_model(e->model, md) && live(md, e->index);
}

// take_out reads the own data record of these types as a member list and removes the back link
// held by each member.
bool is_set_type(int t) {
  return t == 3011 || t == 3012 || t == 3015 || t == 3016 || (t >= 3018 && t <= 3021) ||
         (t >= 3030 && t <= 3032) || (t >= 9000 && t <= 9500);
}
// Types whose data record is expected to carry the eight chain triples. Both linking and unlinking
// check the type before they touch those words.
bool is_holder_type(int t) { return t == 3005 || t == 3007 || t == 3099 || t == 3410; }
bool is_composite_type(int t) { return t == 3015 || t == 3016 || (t >= 3018 && t <= 3021); }

// Views, details, tables and the other model-wide elements lie in no view
// chain: the header compaction converts no view, up or down word of these
// types, so a chain through one of them would name old indices after it.
bool outside_view_chains(int t) {
  switch (t) {
    case 2004: case 3001: case 3002: case 3003: case 3004: case 3005: case 3007: case 3099:
    case 3100: case 3120: case 3130: case 3140: case 3200: case 3400: case 3410: case 10821:
      return true;
    default:
      return false;
  }
}

// The result also serves as the chain number in the holder. It never reaches 8, which is kept for
// temporaries, and types not named here fall into class 6.
int class_of_type(int t) {
  switch (t) {
    case 1: return 1;
    case 2: case 21: return 2;
    case 3: return 3;
    case 15: return 4;
    case 3008: case 3009: case 3011: case 3012: case 3014: case 3015: case 3016: case 3018: case 3019:
    case 3020: case 3021: case 3030: case 3031: case 3032: return 7;
    default: return (t >= 9000 && t <= 9500) ? 7 : 6;
  }
}

bool record_ok(const Model& md, std::int32_t d) {
  if (d < 1) return false;
  const std::int32_t len = md.data(d);
  // The last word of the record must fit: at d = 95 a length of 6 ends at word 100. The sum is
  // made in 64 bits so that a damaged length cannot overflow it.
  return len >= 2 && std::int64_t{d} + len - 1 <= static_cast<std::int64_t>(md.slot->data_capacity);
}

std::int32_t list_count(const Model& md, std::int32_t d) {
  if (!record_ok(md, d)) return 0;
  // Two leading words and the count leave length - 3 entries at most. A record of length 2 has no
  // count word, so the bound of 0 discards whatever the following word holds.
  return std::clamp(md.data(std::int64_t{d} + 2), 0, std::max(0, md.data(d) - 3));
}

// The result is a copy, so a caller may remove entries from the lists while it walks it, as
// take_out does.
std::vector<std::int32_t> list_entries(const Model& md, std::int32_t d) {
  std::vector<std::int32_t> out;
  const std::int32_t count = list_count(md, d);
  for (std::int32_t k = 1; k <= count; ++k) out.push_back(md.data(std::int64_t{d} + 2 + k));
  return out;
}

bool list_remove(Model& md, std::int32_t d, std::int32_t v) {
  if (!record_ok(md, d)) return false;
  const std::int32_t count = list_count(md, d);
  // From the last entry: taking back in reverse order of storing empties
  // the lists from their ends, so each removal finds its entry at once.
  std::int32_t k = count;
  while (k >= 1 && md.data(std::int64_t{d} + 2 + k) != v) --k;
  if (k == 0) return false;
  // Removing 7 from 5, 7, 9 leaves 5, 9, 0 with count 2. The record keeps its length, so the freed
  // word is room for a later append.
  for (std::int32_t j = k; j < count; ++j) md.set_data(std::int64_t{d} + 2 + j, md.data(std::int64_t{d} + 3 + j));
  md.set_data(std::int64_t{d} + 2 + count, 0);
  md.set_data(std::int64_t{d} + 2, count - 1);
  return true;
}

bool list_append(Model& md, std::int32_t h, int kind, std::int32_t v) {
  std::int32_t d = md.header(h + pointer_word(kind));
  if (!record_ok(md, d)) {
    d = expand_record(md, h, kind, kNewListPayload, 0);
    if (d == 0) return false;
    md.set_data(std::int64_t{d} + 2, 0);
  }
  const std::int32_t count = list_count(md, d);
  const std::int32_t length = md.data(d);
  // A record of length 4 has room for one entry: with count 0 it takes the value as it is, with
  // count 1 it is full and must grow first.
  if (count + 3 >= length) {
    const std::int64_t end = md.data_end();
    const bool at_end = std::int64_t{d} + length == end;
    const std::int64_t grown = grown_list_length(length, at_end);
    if (at_end) {
      // The list ends the data array: it takes the next word in place.
      if (grown > kMaxWords || !md.ensure_data(end)) return false;
      md.set_data(end, 0);
      md.set_data(d, static_cast<std::int32_t>(grown));
      md.words->word(2) = static_cast<std::int32_t>(end + 1);
      md.sync_sizes();
    } else {
      // Passing the full length as the position puts the new words after the payload, because
      // expand_record clamps it. A record of 4 words becomes 8, with room for 5 entries.
      d = expand_record(md, h, kind, static_cast<int>(grown - length), length);
      if (d == 0) return false;
    }
  }
  // `count` is still right after a move, since the payload is copied in order, but `d` must be the
  // new index by now.
  md.set_data(std::int64_t{d} + 3 + count, v);
  md.set_data(std::int64_t{d} + 2, count + 1);
  return true;
}

// This replays the growth of list_append on numbers alone and must be changed together with it.
// For two appends to a missing list it counts 4 words for the new record, which takes the first
// entry, and 1 more to grow it in place for the second.
std::int64_t append_words(const Model& md, std::span<const ListAppend> appends, std::int64_t stored_first) {
  // Each list as list_append would leave it: data index (0 none), length
  // and count; `end` is the data end that the appends reach.
  struct List {
    std::int64_t d = 0, length = 0, count = 0;
  };
  std::map<std::pair<std::int32_t, int>, List> lists;
  std::int64_t end = std::int64_t{md.data_end()} + stored_first, words = 0;
  for (const ListAppend& a : appends) {
    // Keyed by element and kind, so a second append to the same list sees the length and count the
    // first one left.
    auto [it, fresh] = lists.try_emplace({a.h, a.kind});
    List& l = it->second;
    if (fresh) {
      const std::int32_t d = md.header(std::int64_t{a.h} + pointer_word(a.kind));
      if (record_ok(md, d)) l = {d, md.data(d), list_count(md, d)};
    }
    if (l.d == 0) {
      l = {end, 2 + kNewListPayload, 0};
      end += l.length;
      words += l.length;
    }
    if (l.count + 3 >= l.length) {
      const bool at_end = l.d + l.length == end;
      const std::int64_t grown = grown_list_length(l.length, at_end);
      if (!at_end) {
        // A moved list costs its whole new length, because the old place stays behind as a free
        // record and the data end does not fall.
        words += grown;
        l.d = end;
        end += grown;
      } else {
        words += grown - l.length;
        end += grown - l.length;
      }
      l.length = grown;
    }
    ++l.count;
  }
  return words;
}

// Each call made while a fault is armed uses up one count. store_element calls this before its
// room checks, so a store refused for lack of room counts too.
bool fault_hits() {
  if (g_fail_countdown <= 0) return false;
  return --g_fail_countdown == 0;
}
bool fault_pending() { return g_fail_countdown == 1; }

std::int64_t slots_left(const Model& md, std::int64_t need) {
  // Without a limit there is no count to make (the free chain may be long).
  const Limits& l = limits()[md.number];
  if (l.slots < 0) return -1;
  const std::int32_t end = md.header_end();
  // An end of 37 means 3 slots. Freed slots below the end are included here, which is why the free
  // chain is added back separately.
  const std::int64_t used = (std::int64_t{end} - 1) / kHeaderWords;
  const std::int64_t fresh = std::max<std::int64_t>(0, l.slots - used);
  // The free chain is followed only as far as the answer needs.
  std::int64_t free_slots = 0;
  std::int32_t f = md.words->word(3);
  // An empty chain has the header end as its head, and that value also closes a longer chain. The
  // bound on free_slots stops the walk if a damaged chain runs in a circle.
  while (fresh + free_slots < need && f != end && f >= 1 && f < end && free_slots < kMaxWords) {
    ++free_slots;
    f = md.header(f);
  }
  return free_slots + fresh;
}

// Words of freed records still count as used, because take_out does not lower the data end.
std::int64_t data_left(const Model& md) {
  const Limits& l = limits()[md.number];
  if (l.data_words < 0) return -1;
  return std::max<std::int64_t>(0, l.data_words - (std::int64_t{md.data_end()} - 1));
}

std::int32_t expand_record(Model& md, std::int32_t h, int kind, int n, int at) {
  const int pw = pointer_word(kind);
  const std::int32_t old = md.header(h + pw);
  const bool have = record_ok(md, old);
  // A missing record counts as its two leading words alone, so the payload to copy is empty and
  // the new length is n + 2.
  const std::int32_t old_len = have ? md.data(old) : 2;
  const std::int64_t new_len = std::int64_t{old_len} + n;
  const std::int64_t e = md.data_end();
  // Room is secured before the first write, so a refusal leaves the old record and its pointer in
  // force.
  if (new_len > kMaxWords || !md.ensure_data(e + new_len - 1)) return 0;
  const std::int32_t payload = old_len - 2;
  const std::int32_t a = std::clamp(at, 0, payload);
  md.set_data(e, static_cast<std::int32_t>(new_len));
  md.set_data(e + 1, h);
  for (std::int32_t k = 0; k < payload; ++k) {
    // With 3 payload words, n = 2 and at = 1, word 0 keeps its place, words 1 and 2 move to 3 and
    // 4, and the gap at 1 and 2 is zeroed below.
    const std::int64_t to = e + 2 + k + (k >= a ? n : 0);
    md.set_data(to, md.data(std::int64_t{old} + 2 + k));
  }
  for (int k = 0; k < n; ++k) md.set_data(e + 2 + a + k, 0);
  if (have) md.set_data(std::int64_t{old} + 1, 0);  // the old place becomes a free record
  md.set_header(h + pw, static_cast<std::int32_t>(e));
  md.words->word(2) = static_cast<std::int32_t>(e + new_len);
  md.sync_sizes();
  return static_cast<std::int32_t>(e);
}

int store_element(Model& md, const std::int32_t* values, std::span<const std::int32_t> payload,
                  bool temporary, std::int32_t& h_out) {
  h_out = 0;
  // All refusals come before the first element word is written, so status 100 leaves the ends, the
  // free chain and the lists as they were; the arrays may have gained capacity.
  if (fault_hits()) return kStoreFull;
  const std::int64_t length = static_cast<std::int64_t>(payload.size()) + 2;
  const std::int32_t head = md.words->word(3);
  const std::int32_t end = md.header_end();
  // The head of the free chain is used only if it is a proper slot start below the end and holds
  // no live element. Otherwise the element goes to the header end, so a damaged chain cannot
  // overwrite a live one.
  const bool reuse = head != end && live(md, head) == false && head >= 1 && head < end &&
                     (head - 1) % kHeaderWords == 0;
  const std::int32_t h = reuse ? head : end;
  if (h < 1) return kStoreFull;
  const std::int64_t left_slots = slots_left(md, 1);
  const std::int64_t left_data = data_left(md);
  if (left_slots == 0 || (left_data >= 0 && left_data < length)) return kStoreFull;
  const std::int64_t d = md.data_end();
  if (d < 1 || !md.ensure_header(std::int64_t{h} + 11) || !md.ensure_data(d + length - 1) ||
      !cover_with_pages(std::int64_t{h} + 11)) {
    return kStoreFull;
  }
  if (reuse) {
    md.words->word(3) = md.header(h);  // the freed slot names the next free one
  } else {
    md.words->word(4) = end + kHeaderWords;
    // An empty free chain is marked by its head being equal to the header end, so the head has to
    // move along with the end.
    if (head == end) md.words->word(3) = end + kHeaderWords;
  }
  const int type = values[0];
  md.set_header(h, pack_halves(type, ((values[1] & 0xFF) << 8) | (values[4] & 0xFF)));
  md.set_header(h + 1, pack_halves(((values[6] & 0xFF) << 8) | (values[7] & 0xFF), 0));
  md.set_header(h + 2, pack_halves(values[5], values[3]));
  // Clears the record pointers and chain words, so nothing an earlier owner of the slot left
  // behind is followed later.
  for (int w = 3; w < kHeaderWords; ++w) md.set_header(h + w, 0);
  md.set_header(h + 4, values[2] != 0 ? static_cast<std::int32_t>(kShown) : 0);
  md.set_header(h + 7, static_cast<std::int32_t>(d));
  md.set_data(d, static_cast<std::int32_t>(length));
  // The second word of a record names its owner. take_out releases a record only when this word
  // matches, and 0 here marks a free one.
  md.set_data(d + 1, h);
  for (std::size_t k = 0; k < payload.size(); ++k) md.set_data(d + 2 + static_cast<std::int64_t>(k), payload[k]);
  md.words->word(2) = static_cast<std::int32_t>(d + length);
  md.sync_sizes();
  if (temporary) {
    temporaries()[md.number].insert(h);
  } else {
    // h can be a reused index, so a mark left by an earlier temporary must not pass to the new
    // element.
    temporaries()[md.number].erase(h);
  }
  // MODEL word 6 takes precedence as the holder when it is set, otherwise word 5 is used. With
  // neither, the element is stored in no chain.
  const std::int32_t holder = md.words->word(6) != 0 ? md.words->word(6) : md.words->word(5);
  if (holder != 0 && !outside_view_chains(type) && live(md, holder) && is_holder_type(type_of(md, holder))) {
    md.set_header(h + 5, holder);
    link_into_chain(md, h, holder, temporary ? 8 : class_of_type(type));
  }
  // A reused slot names a new element: the entry of the element that had
  // the slot before (erased since) leaves the list, so that every entry is
  // listed once and a walk from an entry always moves on.
  work_list().append(md.number, h);
  h_out = h;
  return 0;
}

// The links held by other elements are removed first, while the words of h still lead to them. Its
// records and slot are released after that, because zeroing the header destroys the way to find
// them.
bool take_out(Model& md, std::int32_t h) {
  if (!live(md, h)) return false;
  const std::int32_t self_data = md.header(h + 7);
  // The word 8 list names the sets that contain h, so h is removed from each set's own member
  // list.
  for (std::int32_t s : list_entries(md, md.header(h + 8))) {
    if (live(md, s)) list_remove(md, md.header(s + 7), h);
  }
  if (is_set_type(type_of(md, h))) {
    for (std::int32_t m : list_entries(md, self_data)) {
      if (live(md, m)) list_remove(md, md.header(m + 8), h);
    }
  }
  // Attribute links run both ways through the word 9 lists, so h is removed from the list of each
  // partner.
  for (std::int32_t a : list_entries(md, md.header(h + 9))) {
    if (live(md, a)) list_remove(md, md.header(a + 9), h);
  }
  unlink_from_chain(md, h);
  for (int w = 6; w <= 9; ++w) {
    const std::int32_t d = md.header(h + w);
    // The owner check keeps a record that belongs to another element from being released through a
    // stray pointer.
    if (record_ok(md, d) && md.data(std::int64_t{d} + 1) == h) md.set_data(std::int64_t{d} + 1, 0);
  }
  // The slot goes to the front of the free chain, so the slot freed last is the first one reused.
  md.set_header(h, md.words->word(3));
  for (int w = 1; w < kHeaderWords; ++w) md.set_header(h + w, 0);
  md.words->word(3) = h;
  temporaries()[md.number].erase(h);
  work_list().remove(md.number, h);
  return true;
}

bool is_temporary(int model, std::int32_t h) {
  return model >= 1 && model <= kMaxModel && temporaries()[model].count(h) != 0;
}

void WorkList::append(int model, std::int32_t h) {
  Model& l = lists_[model];
  if (auto it = l.at.find(h); it != l.at.end()) {
    // Splicing keeps the list iterator valid, so the index entry needs no update.
    l.order.splice(l.order.end(), l.order, it->second);  // leaves its place, keeps its node
    return;
  }
  l.at.emplace(h, l.order.insert(l.order.end(), h));
}

bool WorkList::remove(int model, std::int32_t h) {
  auto m = lists_.find(model);
  if (m == lists_.end()) return false;
  auto it = m->second.at.find(h);
  if (it == m->second.at.end()) return false;
  // The order entry goes first, because erasing the index entry destroys the iterator that locates
  // it.
  m->second.order.erase(it->second);
  m->second.at.erase(it);
  return true;
}

// A walk that takes h off the list must ask for its successor beforehand, since an unlisted h
// gives 0 just as the end does.
std::int32_t WorkList::next(int model, std::int32_t h) const {
  auto m = lists_.find(model);
  if (m == lists_.end()) return 0;
  const Model& l = m->second;
  std::list<std::int32_t>::const_iterator after;
  if (h == 0) {
    after = l.order.begin();
  } else {
    auto it = l.at.find(h);
    if (it == l.at.end()) return 0;
    after = std::next(std::list<std::int32_t>::const_iterator(it->second));
  }
  return after == l.order.end() ? 0 : *after;
}

std::vector<std::int32_t> WorkList::entries(int model) const {
  auto m = lists_.find(model);
  if (m == lists_.end()) return {};
  return {m->second.order.begin(), m->second.order.end()};
}

// Models come out in no particular order, since they are kept in an unordered map, and models with
// an empty list are left out.
std::vector<std::pair<int, std::vector<std::int32_t>>> WorkList::take_all() {
  std::vector<std::pair<int, std::vector<std::int32_t>>> out;
  for (const auto& [model, l] : lists_) {
    if (!l.order.empty()) out.emplace_back(model, std::vector<std::int32_t>(l.order.begin(), l.order.end()));
  }
  lists_.clear();
  return out;
}

WorkList& work_list() {
  static WorkList w;
  return w;
}

Selection& selection() {
  static Selection s{};
  return s;
}

int effective_class(const Model& md, std::int32_t h, bool erase_counts) {
  if (!live(md, h)) return 0;
  // Tested before the erase mark, so a temporary stays in class 8 even when it is marked and
  // erase_counts is false.
  if (is_temporary(md.number, h)) return 8;
  if ((static_cast<std::uint32_t>(md.header(h + 4)) & kErase) != 0) return erase_counts ? 8 : 0;
  return class_of_type(type_of(md, h));
}

// The class list ends at its first 0, so with 1, 6, 0 class 7 is not selected. Rejecting c below 1
// also covers the 0 that effective_class gives for elements to be passed over.
bool selected(int c) {
  if (c < 1) return false;
  for (int k : selection().classes) {
    if (k == 0) return false;
    if (k == c) return true;
  }
  return false;
}

}  // namespace qz::vmi1::core

namespace qz::vmi1 {

bool take_out(const ElementPointer& element) {
  core::Model md;
  return core::open_model(element.model, md) && core::take_out(md, element.index);
}

// The limits bear on later stores; elements already present stay even if they exceed them. A
// negative value lifts that limit.
void set_limits(int model, long long slots, long long data_words) {
  if (model >= 1 && model <= kMaxModel) core::limits()[model] = {slots, data_words};
}

// Both counts must be at least 1, since grow_block refuses less. If the data array is refused, the
// header array keeps what it gained.
bool reserve(int model, long long header_words, long long data_words) {
  core::Model md;
  return core::open_model(model, md) && md.ensure_header(header_words) && md.ensure_data(data_words);
}

// 1 refuses the very next store, and 0 or a negative number disarms the fault.
void fail_store(long n) { core::g_fail_countdown = n > 0 ? n : 0; }

std::vector<int> work_list(int model) {
  const std::vector<std::int32_t> entries = core::work_list().entries(model);
  return {entries.begin(), entries.end()};
}

Selection selection() {
  Selection s{};
  // The public and core selections are separate types, so the fields are carried over one by one
  // and the caller gets a copy.
  std::memcpy(s.classes, core::selection().classes, sizeof s.classes);
  s.flag = core::selection().flag;
  s.flag2 = core::selection().flag2;
  return s;
}

int element_class(const ElementPointer& element, bool erase_counts) {
  core::Model md;
  if (!core::open_model(element.model, md)) return 0;
  return core::effective_class(md, element.index, erase_counts);
}

}  // namespace qz::vmi1

namespace qz::vmi1::core {
// Called by qz::vmi1::reset (in the query source) to forget the core state.
void reset_core() {
  limits().fill(Limits{});
  for (auto& t : temporaries()) t.clear();
  g_fail_countdown = 0;
  work_list().clear();
  selection() = Selection{};
}
}  // namespace qz::vmi1::core

// The record of null refusals: one list for the process, kept apart from
// the state that reset() forgets.
namespace {
std::vector<qz::vmi1::NullRefusal>& null_record() {
  static std::vector<qz::vmi1::NullRefusal> record;
  return record;
}
}  // namespace

bool qz::vmi1::core::given(const char* call, std::initializer_list<Address> args) {
  bool all = true;
  for (const Address& a : args) {
    // The loop goes on after a null, so a call with two null arguments records both.
    if (a.p != nullptr) continue;
    null_record().push_back({call, a.name});
    all = false;
  }
  return all;
}

std::vector<qz::vmi1::NullRefusal> qz::vmi1::null_refusals() { return null_record(); }

// The swap hands the whole record over and leaves an empty one, so each refusal is taken once,
// whereas null_refusals returns a copy and keeps it.
std::vector<qz::vmi1::NullRefusal> qz::vmi1::take_null_refusals() {
  std::vector<NullRefusal> taken;
  taken.swap(null_record());
  return taken;
}
