// Checks of a drawing file the reader has read: its framing and the
// structure of the model its arrays hold (the rules are listed in
// model_check.h). A file is outside input: every index the arrays hold is
// tested before it is followed, and the first fault found is the answer.
//
// Workload: once per drawing load, on arrays of up to 16,777,216 words
// each. The data array is walked once, the header array once per kind of
// rule, every view chain once (an element lies in one chain at most), and
// the back links of sets and attributes are matched through per-element
// lists built in one pass, so the check is linear in the model.
#include "QZDRM1/internal/model_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/storage.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "winkrnl.h"

namespace qz::dwio {
namespace {

constexpr std::int64_t kHeaderWords = 12;
constexpr std::int64_t kFileHead = 424;  // header, parameter block and model word
// Header words of an element.
constexpr int kView = 5, kAddData = 6, kData = 7, kSetList = 8, kAttrList = 9, kUp = 10, kDown = 11;
constexpr int kChains = 8;
constexpr std::int64_t kChainWords = 3 * kChains;
constexpr int kOffsetGroup = 3011;      // a set whose members carry no back link
constexpr int kAttributeType = 3008;
constexpr int kNoAddDataType = 10821;   // header word 6 holds no data pointer
// Payload words of the model-header record (data index 1) and of the
// elements its name table lists, as the load repair uses them.
constexpr std::int64_t kNameTableWord = 22, kWidthTableWord = 27;
constexpr std::int64_t kMainWord = 26, kCountWord = 27;

bool is_set_type(int t) {
  return t == 3011 || t == 3012 || t == 3015 || t == 3016 || (t >= 3018 && t <= 3021) ||
         (t >= 3030 && t <= 3032) || (t >= 9000 && t <= 9500);
}
using qz::store::is_chain_holder;
int traversal_class(int type) {
  int c = -1;
  C_mgqry_gttrvsno(type, &c);
  return c;
}
// The header compaction converts the view, up and down pointers of every
// type but these.
bool has_view_pointers(int t) {
  switch (t) {
    case 2004: case 3001: case 3002: case 3003: case 3004: case 3005: case 3007: case 3099: case 3100:
    case 3120: case 3130: case 3140: case 3200: case 3400: case 3410: case 10821:
      return false;
    default:
      return true;
  }
}

template <class... Parts>
std::string say(const Parts&... parts) {
  std::ostringstream o;
  (o << ... << parts);
  return o.str();
}

using Fault = std::optional<std::string>;

// One pass of each kind over the arrays of a model, with what the passes
// learn on the way.
class StructureCheck {
 public:
  StructureCheck(const std::int32_t* header, std::int64_t header_end, const std::int32_t* data,
                 std::int64_t data_end, std::int64_t free_head)
      : h_(header), hend_(header_end), d_(data), dend_(data_end), free_head_(free_head),
        slots_((header_end - 1) / kHeaderWords) {}

  Fault run() {
    if (slots_ == 0) return "the model has no model-header element (header end 1)";
    starts_.assign(static_cast<std::size_t>(dend_ / 64 + 1), 0);
    named_bits_.assign(starts_.size(), 0);
    state_.assign(static_cast<std::size_t>(slots_), kUnknown);
    chain_of_.assign(static_cast<std::size_t>(slots_), 0);
    if (walk_data() && walk_free_chain() && check_element_1() && check_elements() && check_named() &&
        check_back_links() && check_chains() && check_repairs())
      return std::nullopt;
    return fault_;
  }

 private:
  enum : std::uint8_t { kUnknown = 0, kFree = 1 };

  // Keeps the first fault found; false, so that a step can return it.
  bool fail(std::string why) {
    fault_ = std::move(why);
    return false;
  }
  static bool bit(const std::vector<std::uint64_t>& bits, std::int64_t i) {
    return (bits[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1u;
  }
  static void set_bit(std::vector<std::uint64_t>& bits, std::int64_t i) {
    bits[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
  }
  std::int32_t hw(std::int64_t i) const { return h_[i - 1]; }  // 1 <= i < header end
  std::int32_t dw(std::int64_t i) const { return d_[i - 1]; }  // 1 <= i < data end
  static std::size_t slot(std::int64_t h) { return static_cast<std::size_t>((h - 1) / kHeaderWords); }
  int type(std::int64_t h) const { return static_cast<std::int16_t>(static_cast<std::uint32_t>(hw(h)) >> 16); }
  bool slot_index(std::int64_t v) const { return v >= 1 && v < hend_ && (v - 1) % kHeaderWords == 0; }
  // v names a live element: a slot off the free-slot chain with a type and a
  // data pointer (check_elements refuses every other slot off the chain).
  bool live(std::int64_t v) const {
    return slot_index(v) && state_[slot(v)] != kFree && type(v) != 0 && hw(v + kData) != 0;
  }
  // Payload length of live element h's data record, and its payload word i.
  std::int64_t payload_length(std::int64_t h) const { return dw(hw(h + kData)) - 2; }
  std::int32_t payload(std::int64_t h, std::int64_t i) const { return dw(hw(h + kData) + 2 + i); }
  // Number of entries of the list record at r: its count (payload word 0),
  // limited to the payload words after it, as the model layer reads it.
  std::int64_t entries(std::int64_t r) const { return std::min<std::int64_t>(dw(r + 2), dw(r) - 3); }
  // Entries 1 to entries(r) of the list record at r, which check_elements
  // has found sound.
  template <class Each>
  void each_entry(std::int64_t r, Each&& each) const {
    const std::int64_t n = entries(r);
    for (std::int64_t k = 1; k <= n; ++k) each(static_cast<std::int64_t>(dw(r + 2 + k)));
  }

  // The data array: records and single zero words up to the data end.
  bool walk_data() {
    for (std::int64_t i = 1; i < dend_;) {
      const std::int64_t length = dw(i);
      if (length == 0) {  // a single free word
        ++i;
        continue;
      }
      if (length < 2) return fail(say("the record at data index ", i, " has length ", length));
      if (length > dend_ - i) return fail(say("the record at data index ", i, " (length ", length, ") runs past the data end ", dend_));
      set_bit(starts_, i);
      // The owner word of the record at data index 1 is set to 1 by the load
      // repair, whatever it holds: that record belongs to element 1.
      const std::int64_t owner = i == 1 ? 1 : dw(i + 1);
      if (owner != 0) {
        if (!slot_index(owner)) return fail(say("the record at data index ", i, " has owner ", owner, ", no header slot"));
        ++owned_;
      }
      i += length;
    }
    return true;
  }

  bool walk_free_chain() {
    for (std::int64_t f = free_head_; f != hend_; f = hw(f)) {
      if (!slot_index(f)) return fail(say("the free-slot chain leaves the header array at ", f));
      std::uint8_t& s = state_[slot(f)];
      if (s == kFree) return fail(say("the free-slot chain loops at ", f));
      for (int w = 1; w < kHeaderWords; ++w) {
        if (hw(f + w) != 0) return fail(say("slot ", f, " of the free-slot chain holds an element (word ", w, ")"));
      }
      s = kFree;
    }
    return true;
  }

  bool check_element_1() {
    if (!live(1)) return fail("the model-header element (1) is not live");
    if (hw(1 + kData) != 1) return fail(say("the model-header element's record is at data index ", hw(1 + kData), ", not 1"));
    // The load repair rewrites bits 8-15 of its payload word 0 (the view
    // number), which a set or a holder keeps a count or a pointer in.
    if (is_set_type(type(1)) || is_chain_holder(type(1))) return fail(say("the model-header element has type ", type(1)));
    if (kWidthTableWord < payload_length(1) && live(payload(1, kWidthTableWord)))
      width_table_ = payload(1, kWidthTableWord);
    return true;
  }

  // Header word w of live element h names a record of h, and no other word
  // names it.
  bool name_record(std::int64_t h, int w) {
    const std::int64_t r = hw(h + w);
    if (r == 0 && w != kData) return true;
    if (r < 1 || r >= dend_ || !bit(starts_, r))
      return fail(say("word ", w, " of element ", h, " names no record (", r, ")"));
    const std::int64_t owner = r == 1 ? 1 : dw(r + 1);
    if (owner != h) return fail(say("word ", w, " of element ", h, " names the record at ", r, ", which belongs to ", owner));
    if (bit(named_bits_, r)) return fail(say("the record at data index ", r, " is named twice by element ", h));
    set_bit(named_bits_, r);
    ++named_;
    return true;
  }

  // A list record (count at payload word 0) of element h.
  bool list_record(std::int64_t h, std::int64_t r, const char* what) {
    if (dw(r) < 3) return fail(say("the ", what, " of element ", h, " has no count"));
    if (dw(r + 2) < 0) return fail(say("the ", what, " of element ", h, " has the count ", dw(r + 2)));
    const std::int64_t n = entries(r);
    for (std::int64_t k = 1; k <= n; ++k) {
      if (!live(dw(r + 2 + k))) return fail(say("entry ", k, " of the ", what, " of element ", h, " (", dw(r + 2 + k), ") is no element"));
    }
    return true;
  }

  bool check_elements() {
    for (std::int64_t h = 1; h < hend_; h += kHeaderWords) {
      if (state_[slot(h)] == kFree) continue;
      const int t = type(h);
      if (t == 0 || hw(h + kData) == 0) return fail(say("slot ", h, " is neither an element nor on the free-slot chain"));
      // Word 5 of the types the header compaction leaves alone is no view
      // pointer: such an element is held by no holder.
      if (const std::int64_t v = hw(h + kView); has_view_pointers(t) && v != 0 && live(v) && is_chain_holder(type(v)))
        ++held_;
      for (int w : {kData, kSetList, kAttrList}) {
        if (!name_record(h, w)) return false;
      }
      if (t != kNoAddDataType && !name_record(h, kAddData)) return false;
      if (has_view_pointers(t)) {
        for (int w : {kView, kUp, kDown}) {
          const std::int64_t v = hw(h + w);
          if (v != 0 && !live(v)) return fail(say("word ", w, " of element ", h, " names no element (", v, ")"));
        }
      }
      const std::int64_t data = hw(h + kData);
      if (is_set_type(t)) {
        if (!list_record(h, data, "member list")) return false;
        each_entry(data, [&](std::int64_t member) {
          memberships_.emplace_back(static_cast<std::int32_t>(member), static_cast<std::int32_t>(h));
        });
      } else if (is_chain_holder(t) && payload_length(h) < kChainWords) {
        return fail(say("holder ", h, " holds ", payload_length(h), " payload words, fewer than its ", kChainWords, " chain words"));
      }
      if (const std::int64_t list = hw(h + kSetList); list != 0) {
        if (!list_record(h, list, "set list")) return false;
        set_lists_ = true;
        bool bad = false;
        each_entry(list, [&](std::int64_t s) {
          if (!bad && !is_set_type(type(s))) bad = !fail(say("the set list of element ", h, " names ", s, ", no set"));
        });
        if (bad) return false;
      }
      if (const std::int64_t list = hw(h + kAttrList); list != 0) {
        if (!list_record(h, list, "attribute list")) return false;
        bool bad = false;
        each_entry(list, [&](std::int64_t a) {
          if (!bad && (type(a) == kAttributeType) == (t == kAttributeType))
            bad = !fail(say("the attribute list of element ", h, " names ", a, ", of the same kind"));
          attributes_.emplace_back(static_cast<std::int32_t>(a), static_cast<std::int32_t>(h));
        });
        if (bad) return false;
      }
      if (const std::int64_t a = hw(h + kAddData); a != 0 && t != kNoAddDataType) {
        const std::int64_t p = dw(a) - 2;
        for (std::int64_t at = 0; at < p;) {
          // An item's length is the low-order halfword of its first word.
          const std::int64_t length = static_cast<std::int16_t>(static_cast<std::uint32_t>(dw(a + 2 + at)) & 0xFFFFu);
          if (length < 1) return fail(say("the additional-data item at payload word ", at, " of element ", h, " has length ", length));
          if (length > p - at) return fail(say("the additional-data item at payload word ", at, " of element ", h, " runs past its record"));
          at += length;
        }
      }
    }
    return true;
  }

  // Every owned record is named (names were checked one by one).
  bool check_named() {
    if (named_ == owned_) return true;
    for (std::int64_t i = 1; i < dend_;) {
      if (dw(i) == 0) {
        ++i;
        continue;
      }
      const std::int64_t owner = i == 1 ? 1 : dw(i + 1);
      if (owner != 0 && !bit(named_bits_, i))
        return fail(say("the record at data index ", i, " of owner ", owner, " is named by no header word of its owner"));
      i += dw(i);
    }
    return fail("a record is named by no element");
  }

  // Per-element lists of (element, other) pairs, grouped by element.
  struct Grouped {
    std::vector<std::int64_t> start;  // by slot: first entry; start[slot + 1] ends it (empty: no pairs)
    std::vector<std::int32_t> other;
    std::int64_t begin(std::size_t k) const { return start.empty() ? 0 : start[k]; }
    std::int64_t end(std::size_t k) const { return start.empty() ? 0 : start[k + 1]; }
  };
  Grouped group(const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) const {
    Grouped g;
    if (pairs.empty()) return g;
    g.start.assign(static_cast<std::size_t>(slots_) + 1, 0);
    for (const auto& p : pairs) ++g.start[slot(p.first) + 1];
    for (std::size_t k = 1; k < g.start.size(); ++k) g.start[k] += g.start[k - 1];
    std::vector<std::int64_t> fill(g.start.begin(), g.start.end() - 1);
    g.other.resize(pairs.size());
    for (const auto& p : pairs) g.other[static_cast<std::size_t>(fill[slot(p.first)]++)] = p.second;
    return g;
  }

  // A member of a set (not an offset group) has the set in its set list,
  // every set of a set list holds the element, and attribute links go both
  // ways.
  bool check_back_links() {
    if (memberships_.empty() && attributes_.empty() && !set_lists_) return true;
    const Grouped sets_of = group(memberships_);  // by member: the sets holding it
    const Grouped linked = group(attributes_);    // by attribute element: the elements naming it
    std::vector<std::int32_t> listed(static_cast<std::size_t>(slots_), 0), held(static_cast<std::size_t>(slots_), 0);
    for (std::int64_t e = 1; e < hend_; e += kHeaderWords) {
      if (!live(e)) continue;
      const auto k = slot(e);
      const auto stamp = static_cast<std::int32_t>(e);
      const std::int64_t list = hw(e + kSetList);
      if (list != 0) each_entry(list, [&](std::int64_t s) { listed[slot(s)] = stamp; });
      for (std::int64_t i = sets_of.begin(k); i < sets_of.end(k); ++i) {
        const std::int32_t s = sets_of.other[static_cast<std::size_t>(i)];
        held[slot(s)] = stamp;
        if (type(s) != kOffsetGroup && listed[slot(s)] != stamp)
          return fail(say("element ", e, " is a member of set ", s, " but its set list lacks the set"));
      }
      bool bad = false;
      if (list != 0) {
        each_entry(list, [&](std::int64_t s) {
          if (!bad && held[slot(s)] != stamp)
            bad = !fail(say("the set list of element ", e, " names set ", s, ", which does not hold it"));
        });
      }
      if (bad) return false;
      // Attribute links: every element that names e in its attribute list
      // is named in e's.
      const std::int64_t attributes = hw(e + kAttrList);
      if (attributes != 0) each_entry(attributes, [&](std::int64_t a) { listed[slot(a)] = -stamp; });
      for (std::int64_t i = linked.begin(k); i < linked.end(k); ++i) {
        const std::int32_t from = linked.other[static_cast<std::size_t>(i)];
        if (listed[slot(from)] != -stamp) return fail(say("the attribute link of element ", from, " to ", e, " is one-way"));
      }
    }
    return true;
  }

  bool check_chains() {
    for (std::int64_t v = 1; v < hend_; v += kHeaderWords) {
      if (!live(v) || !is_chain_holder(type(v))) continue;
      const std::int64_t base = hw(v + kData) + 2;  // payload word 0
      for (int c = 0; c < kChains; ++c) {
        const auto code = static_cast<std::int32_t>(slot(v) * kChains + static_cast<std::size_t>(c) + 1);
        const std::int64_t first = dw(base + 3 * c), last = dw(base + 3 * c + 1), mark = dw(base + 3 * c + 2);
        std::int64_t previous = v;
        for (std::int64_t e = first; e != v; e = hw(e + kDown)) {
          if (!live(e)) return fail(say("chain ", c + 1, " of holder ", v, " leads to ", e, ", no element"));
          // The header compaction converts no view, up or down word of these
          // types, so the first compaction after a slot is freed below would
          // leave the chain naming old indices. Only the width table element
          // of earlier releases is met here, and the load repair takes it
          // out (check_repairs).
          if (!has_view_pointers(type(e)) && e != width_table_)
            return fail(say("element ", e, " of type ", type(e), " lies in chain ", c + 1, " of holder ", v,
                            ", but the header compaction keeps no chain pointers of its type"));
          std::int32_t& in = chain_of_[slot(e)];
          if (in != 0) return fail(say("element ", e, " is met twice in the view chains (chain ", c + 1, " of holder ", v, ")"));
          in = code;
          if (hw(e + kUp) != previous) return fail(say("the up pointer of element ", e, " in chain ", c + 1, " of holder ", v, " is not ", previous));
          if (hw(e + kView) != v) return fail(say("element ", e, " lies in chain ", c + 1, " of holder ", v, " but names view ", hw(e + kView)));
          if (has_view_pointers(type(e))) ++chained_;
          previous = e;
        }
        if (last != previous) return fail(say("chain ", c + 1, " of holder ", v, " ends at ", previous, ", not at its last word ", last));
        if (mark != v && !(live(mark) && chain_of_[slot(mark)] == code))
          return fail(say("the mark of chain ", c + 1, " of holder ", v, " (", mark, ") lies outside the chain"));
      }
    }
    // Every element met names its holder; so all that name a holder were met
    // when as many were met as name one.
    if (chained_ == held_) return true;
    for (std::int64_t e = 1; e < hend_; e += kHeaderWords) {
      if (!live(e)) continue;
      const std::int64_t v = hw(e + kView);
      if (has_view_pointers(type(e)) && v != 0 && live(v) && is_chain_holder(type(v)) && chain_of_[slot(e)] == 0)
        return fail(say("element ", e, " names holder ", v, " but lies in none of its chains"));
    }
    return fail("an element lies in none of its holder's chains");
  }

  // The load repair after this check changes the model in ways that would
  // break a sound structure in a model shaped for them.
  bool check_repairs() {
    const std::int64_t header_payload = payload_length(1);
    // The width table element is taken out of its chain when its neighbours
    // name it and are of one traversal class: it must then lie inside the
    // chain, neither first nor last nor its mark.
    // Otherwise the element, of a type whose chain pointers the header
    // compaction does not keep, would stay in the chain.
    const std::int64_t w = width_table_;
    if (w != 0 && chain_of_[slot(w)] != 0) {
      const std::int64_t up = hw(w + kUp), down = hw(w + kDown), v = hw(w + kView);
      const std::int32_t code = chain_of_[slot(w)] - 1;
      const std::int64_t holder = std::int64_t{code / kChains} * kHeaderWords + 1;
      if (!(live(up) && live(down) && hw(up + kDown) == w && hw(down + kUp) == w &&
            traversal_class(type(up)) == traversal_class(type(down))))
        return fail(say("the width table element ", w, " would stay in chain ", code % kChains + 1, " of holder ", holder,
                        ", but the header compaction keeps no chain pointers of its type"));
      const std::int64_t mark = payload(holder, 3 * (code % kChains) + 2);
      if (up == v || down == v || mark == w)
        return fail(say("the width table element ", w, " would leave chain ", code % kChains + 1, " of holder ", holder, " broken"));
    }
    // The name table: its even payload words have their zero bytes made
    // blanks, which a set's count and members or a holder's chain words
    // would not survive; and when one listed element lacks its main element,
    // payload words 26 and 27 of every listed element and word 27 of the
    // main element are written, which must not be set members.
    if (kNameTableWord < header_payload) {
      const std::int64_t table = payload(1, kNameTableWord);
      if (!live(table) || payload_length(table) < 2) return true;
      if (is_set_type(type(table)) || is_chain_holder(type(table)))
        return fail(say("the name table element ", table, " has type ", type(table), ", whose words the repair would blank"));
      const std::int64_t p = payload_length(table), main = payload(table, 1);
      auto holds_word = [&](std::int64_t e, std::int64_t word) { return live(e) && word < payload_length(e); };
      if (!holds_word(main, kCountWord)) return true;
      bool repaired = false;
      for (std::int64_t i = 1; i < p; i += 2) {
        const std::int64_t e = payload(table, i);
        if (e != main && holds_word(e, kCountWord) && payload(e, kMainWord) == 0) repaired = true;
      }
      if (!repaired) return true;
      auto members_at = [&](std::int64_t e, std::int64_t word) {
        return is_set_type(type(e)) && entries(hw(e + kData)) >= word;
      };
      if (members_at(main, kCountWord)) return fail(say("the name table's repair would write over members of set ", main));
      for (std::int64_t i = 1; i < p; i += 2) {
        const std::int64_t e = payload(table, i);
        if (e != main && holds_word(e, kCountWord) && members_at(e, kMainWord))
          return fail(say("the name table's repair would write over members of set ", e));
      }
    }
    return true;
  }

  const std::int32_t* h_;
  std::int64_t hend_;
  const std::int32_t* d_;
  std::int64_t dend_;
  std::int64_t free_head_;
  std::int64_t slots_;
  std::vector<std::uint64_t> starts_;    // by data index: a record starts there
  std::vector<std::uint64_t> named_bits_;  // by data index: a header word names the record
  std::vector<std::uint8_t> state_;      // by slot: kFree for a slot of the free-slot chain
  std::vector<std::int32_t> chain_of_;   // by slot: 8 x holder slot + chain + 1, 0 in none
  std::int64_t owned_ = 0, named_ = 0;   // records with an owner; header words naming one
  bool set_lists_ = false;               // some element has a set list
  std::int64_t held_ = 0, chained_ = 0;  // elements naming a live holder; elements met in the chains (both
                                         // without the types whose word 5 is no view pointer)
  std::int64_t width_table_ = 0;         // the live width table element element 1 names, else 0
  std::vector<std::pair<std::int32_t, std::int32_t>> memberships_;  // (member, set)
  std::vector<std::pair<std::int32_t, std::int32_t>> attributes_;   // (element named, element naming it)
  std::string fault_;                    // what the failing step found
};

}  // namespace

std::optional<std::string> framing_fault(const DrawingPlace& place, DrawingFile& file, const Framing& f) {
  const std::int64_t expected = kFileHead + 4 * (f.header_end - 1) + 4 * (f.data_end - 1);
  if (f.total != expected) return say("the total length is ", f.total, ", the arrays need ", expected);
  unsigned char more = 0;
  const int r = file.read_exact(&more, 1);
  if (r == 0) return f.compressed ? "bytes follow the model word of a compressed drawing" : "bytes follow the arrays";
  if (r != 4) return say("the end of the file cannot be read (", r, ")");
  if (!f.compressed) return std::nullopt;
  const struct {
    int record;
    std::int64_t given, end;
  } arrays[] = {{5001, f.header_given, f.header_end}, {5002, f.data_given, f.data_end}};
  for (const auto& a : arrays) {
    if (a.given == 1) continue;  // the end comes from the record itself
    std::int32_t information[2] = {-1, 0};
    if (failed(place.record_info(a.record, information)) || information[0] != 4 * (a.end - 1))
      return say("record ", a.record, " holds ", information[0], " bytes, the array end ", a.end, " needs ", 4 * (a.end - 1));
  }
  return std::nullopt;
}

std::optional<std::string> model_fault(int m) {
  const ModelSlot* s = MD.slot(m);
  const WordBlock<64>* words = qz::mlt::model_words(m);
  if (s == nullptr || words == nullptr) return "the model is not open";
  const std::int64_t header_end = words->word(4), data_end = words->word(2), free_head = words->word(3);
  if (header_end < 1 || (header_end - 1) % kHeaderWords != 0) return say("the header end ", header_end, " is no 12k + 1");
  if (data_end < 1) return say("the data end ", data_end, " is below 1");
  if ((header_end > 1 && s->header_block == nullptr) || header_end - 1 > std::int64_t{s->header_capacity} ||
      (data_end > 1 && s->data_block == nullptr) || data_end - 1 > std::int64_t{s->data_capacity})
    return "the arrays lie outside their blocks";
  return StructureCheck(s->header_block, header_end, s->data_block, data_end, free_head).run();
}

int refuse_drawing(const std::string& why) {
  OutputDebugString(("drawing file refused: " + why).c_str());
  return 99;
}

}  // namespace qz::dwio
