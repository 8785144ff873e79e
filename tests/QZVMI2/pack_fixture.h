// Fixture of the compaction tests: a drawing model with elements of every
// kind the model layer knows (points, lines, circles, arcs, texts, named
// sets, dimension sets with their sub-data, attributes, details with
// elements inside, a part instance, detail references and part elements
// naming them, curves that name other curves, a detail table, a symbol
// table, detail and attribute-value cells), a third of it taken out again,
// and a record of every survivor so that the test can check that each kept
// its geometry and its relations after the compaction.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "common/model_word.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {

class PackModel : public BuiltModel {
 protected:
  RawModel raw() { return RawModel{model}; }
  ElementPointer at(std::int32_t h) { return {model, h}; }

  // The first live element of `type`, 0 when none.
  std::int32_t first_of(int type) {
    for (std::int32_t h = 1; h < raw().header_end(); h += 12) {
      if (raw().live(h) && raw().type(h) == type) return h;
    }
    return 0;
  }
  // Payload words of element h.
  std::vector<std::int32_t> payload(std::int32_t h) {
    const std::int32_t d = raw().h(h + 7);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 2; i < raw().d(d); ++i) out.push_back(raw().d(d + i));
    return out;
  }

  // Builds about `n` elements of every kind, then takes out about every
  // third one that is no holder and no table (fixed seed).
  void build_mixed(int n) {
    std::mt19937 rng(1234);
    std::vector<ElementPointer> plain;
    // The detail, like the tables, lies in no view chain: holders and
    // model-header elements keep no view, up or down pointers.
    MODEL.word(5) = 0;
    detail_ = build->detail();
    ASSERT_EQ(C_mgoper_activv(&view), 0);
    for (int i = 0; i < n; ++i) {
      const double x = i, y = -0.5 * i;
      switch (i % 9) {
        case 0: plain.push_back(build->point(x, y)); break;
        case 1: plain.push_back(build->line(x, y, x + 3, y + 1)); break;
        case 2: plain.push_back(build->circle(x, y, 1 + i % 7)); break;
        case 3: plain.push_back(build->arc(x, y, 2, 0.1, 1.2)); break;
        case 4: plain.push_back(build->text(x, y, "T" + std::to_string(i))); break;
        case 5:
          if (plain.size() >= 3) {
            plain.push_back(build->set(3012, 0, {plain[plain.size() - 1], plain[plain.size() - 3]}));
          }
          break;
        case 6:
          if (plain.size() >= 2) {
            plain.push_back(build->dimension({x, y, 10.0 + i}, {plain[plain.size() - 1], plain[plain.size() - 2]}));
          }
          break;
        case 7:
          if (!plain.empty()) plain.push_back(build->attribute(plain.back(), {i}));
          break;
        case 8: {
          // An element inside the detail, then back to the view.
          ASSERT_EQ(C_mgoper_activd(1, &detail_), 0);
          plain.push_back(build->point(x + 0.25, y));
          ASSERT_EQ(C_mgoper_activv(&view), 0);
          break;
        }
      }
    }
    // A second detail and a part instance built late, so that the header
    // compaction moves them, outside every view chain as holders are.
    MODEL.word(5) = 0;
    late_detail_ = build->detail();
    part_ = words(3410, 0, std::vector<std::int32_t>(31, 0));
    for (int k = 0; k < 24; ++k) raw().set_d(raw().h(part_.index + 7) + 2 + k, part_.index);
    ASSERT_EQ(C_mgoper_activv(&view), 0);
    // Elements that keep a header index in the last word of their record:
    // detail references (2001) naming a detail, part elements (2003) naming
    // the part instance, curves of subtype 0 (an offset group, none here)
    // and of subtype 2 (the curve they derive from, one that stays).
    int references[2] = {0, 0};
    for (int i = 0; i < n / 12; ++i) {
      std::vector<std::int32_t> ref(12, 0);
      ref[0] = i;
      ref[11] = i % 2 == 0 ? detail_.index : late_detail_.index;
      ++references[i % 2];
      plain.push_back(words(2001, 0, ref));
      ref[11] = part_.index;
      plain.push_back(words(2003, 0, ref));
      std::vector<std::int32_t> curve(20, 0);
      curve[0] = i;
      const ElementPointer base = words(15, 0, curve);
      keep_.insert(base.index);
      plain.push_back(base);
      curve.back() = base.index;
      plain.push_back(words(15, 2, curve));
    }
    // Each detail counts the references that name it.
    raw().set_d(raw().h(detail_.index + 7) + 2 + 26, references[0]);
    raw().set_d(raw().h(late_detail_.index + 7) + 2 + 26, references[1]);
    // After their chain triples the holders name elements in the words the
    // header compaction converts (a view's protected elements in word 28, a
    // detail's and a part instance's in word 27, the part instance's owning
    // part in word 30): elements built last, so that they move, and kept.
    for (const ElementPointer& holder : {view, detail_, late_detail_, part_}) {
      const std::int32_t d = raw().h(holder.index + 7);
      for (int w : words_after_chains(raw().type(holder.index))) {
        const ElementPointer named = build->point(100.0 + w, holder.index);
        keep_.insert(named.index);
        raw().set_d(d + 2 + w, named.index);
      }
    }
    // Tables recorded in the model-header record, outside every view (as
    // model-header elements are): the detail table names the details; the
    // symbol table names a few elements that stay.
    const std::int32_t active_view = MODEL.word(5);
    MODEL.word(5) = 0;
    MODEL.word(6) = 0;
    detail_table_ = build->table(3003, 23, {2, detail_.index, late_detail_.index});
    std::vector<std::int32_t> symbols;
    // (Elements that no other erase takes along: no sets, sub-data or
    // attribute elements.)
    for (std::size_t k = 0; k < plain.size() && symbols.size() < 40; k += 37) {
      if (raw().type(plain[k].index) >= 3000) continue;
      symbols.insert(symbols.end(), {plain[k].index, 7, 8, 9});
      keep_.insert(plain[k].index);
    }
    symbol_table_ = build->table(3004, 24, symbols);
    MODEL.word(5) = active_view;
    // Element 1 becomes the model-header element proper (type 3001): its
    // payload word 21 counts the header indices that follow it (words 22
    // to 35: pair list, detail and symbol tables, pattern, colour, width
    // and the other tables).
    raw().set_h(1, static_cast<std::int32_t>(3001u << 16));
    raw().set_d(raw().h(1 + 7) + 2 + 21, 14);
    // Detail cells and attribute values that name elements.
    std::int32_t info[6] = {detail_.index, 1, view.index, 0, 0, 0};
    int slot = 0;
    ASSERT_EQ(C_cel_addtinf(1, detail_.index, reinterpret_cast<char*>(info), &slot), 0);
    // A sixth is taken out (erased as the model interface takes back), a
    // sixth gets the erase mark, for the filing compaction to erase (never
    // a holder, a table or a kept element).
    std::vector<ElementPointer> order(plain);
    std::shuffle(order.begin(), order.end(), rng);
    std::size_t goal = plain.size() / 6, gone = 0;
    marked_.clear();
    for (const ElementPointer& e : order) {
      if (keep_.count(e.index) != 0 || raw().live(e.index) == false) continue;
      if (gone < goal) {
        if (qz::vmi1::take_out(e)) ++gone;
      } else if (marked_.size() < goal) {
        C_merpl_setersb(1, &e);
        marked_.push_back(e.index);
      }
    }
    ASSERT_GT(gone + marked_.size(), plain.size() / 4);
    // An attribute value of a surviving attribute element: one that the
    // filing compaction keeps too (neither it nor a carrier erase-marked).
    const std::set<std::int32_t> marked(marked_.begin(), marked_.end());
    auto kept = [&](std::int32_t h) {
      if (!raw().live(h) || marked.count(h) != 0) return false;
      for (std::int32_t c : raw().list(raw().h(h + 9))) {
        if (marked.count(c) != 0) return false;
      }
      return true;
    };
    for (std::int32_t h = 1; h < raw().header_end(); h += 12) {
      if (kept(h) && raw().type(h) == 3008 && !raw().list(raw().h(h + 9)).empty()) {
        const std::int32_t rec[4] = {h, 5, raw().list(raw().h(h + 9)).at(0), 6};
        const std::int32_t in[4] = {1, 2, 3, 4};
        ASSERT_EQ(C_cel_adavinf(0, C_cel_gtavcnt() + 1, rec, in), 0);
        break;
      }
    }
  }

  // An element of `type` and `subtype` holding these payload words, stored
  // in the active view or detail.
  ElementPointer words(int type, int subtype, std::vector<std::int32_t> payload) {
    std::int32_t v[QZ_HEADER_VALUES] = {type, subtype, 1};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm_l(v, static_cast<int>(payload.size()), payload.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  // The payload words after the chain triples (words 0 to 23) that hold
  // header indices, by holder type: a view's words 24 to 26 and 28, a
  // detail's 24, 25 and 27, a part instance's 24 and 27 to 30.
  static std::vector<int> words_after_chains(int type) {
    switch (type) {
      case 3005: return {24, 25, 26, 28};
      case 3007: return {24, 25, 27};
      case 3410: return {24, 27, 28, 29, 30};
      case 3099: return {24, 25};
      default: return {};
    }
  }
  // Types whose last payload word holds a header index (curves only of
  // subtypes 0 and 2 here).
  static bool names_in_last_word(int type) { return type == 2001 || type == 2003 || type == 15; }

  // The state of every survivor in terms of survivor numbers, so that it can
  // be compared before and after the header indices change.
  struct Survivor {
    int type;
    std::int32_t status;
    std::vector<std::int32_t> geometry;   // payload, for elements that hold no indices
    std::vector<int> members, sets, attributes;
    int holder;
    bool operator==(const Survivor&) const = default;
  };
  // Expects two survivor lists to be equal, naming the first that differs.
  static void expect_same(const std::vector<Survivor>& a, const std::vector<Survivor>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_TRUE(a[k] == b[k]) << "survivor " << k << " (type " << a[k].type << " / " << b[k].type << ") differs";
      if (!(a[k] == b[k])) return;
    }
  }
  std::vector<Survivor> survivors() {
    std::map<std::int32_t, int> rank;
    for (std::int32_t h = 1; h < raw().header_end(); h += 12) {
      if (raw().live(h)) rank.emplace(h, static_cast<int>(rank.size()));
    }
    auto ranks = [&](const std::vector<std::int32_t>& v) {
      std::vector<int> r;
      for (std::int32_t h : v) r.push_back(rank.count(h) ? rank[h] : -1);
      return r;
    };
    std::vector<Survivor> out;
    for (const auto& [h, k] : rank) {
      Survivor s{};
      s.type = raw().type(h);
      s.status = raw().h(h + 4);
      const bool indices = is_set_type(s.type) || is_holder_type(s.type) || s.type == 3001 || s.type == 3003 || s.type == 3004;
      if (!indices) s.geometry = payload(h);
      if (names_in_last_word(s.type) && !s.geometry.empty()) {
        const std::int32_t v = s.geometry.back();
        s.geometry.back() = v == 0 ? -2 : (rank.count(v) ? rank[v] : -1);
      }
      if (is_set_type(s.type)) s.members = ranks(raw().list(raw().h(h + 7)));
      s.sets = ranks(raw().list(raw().h(h + 8)));
      s.attributes = ranks(raw().list(raw().h(h + 9)));
      const std::int32_t v = raw().h(h + 5);
      s.holder = v == 0 ? -2 : (rank.count(v) ? rank[v] : -1);
      out.push_back(std::move(s));
    }
    return out;
  }

  ElementPointer detail_{};
  ElementPointer late_detail_{};
  ElementPointer part_{};
  ElementPointer detail_table_{};
  ElementPointer symbol_table_{};
  std::set<std::int32_t> keep_;
  std::vector<std::int32_t> marked_;  // erase-marked elements
};

}  // namespace qz::test
