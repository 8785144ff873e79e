// Model fixtures for tests: a builder that lays out a drawing model through
// the model-interface stand-in in a few readable lines (model-header
// element, views, details, points, lines, circles, arcs, texts, sets,
// dimension sets, attributes, model-header tables), an invariant checker
// that verifies a model after any operation, and a dump of headers and
// records for failure messages.
//
// Workload: models of up to a few hundred elements; the checker is
// quadratic in the worst case, which is fine at that size.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/model_build.h"
#include "support/curve_fixture.h"
#include "support/qz_fixture.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qztypes.h"
#include "qzvmi1.h"

namespace qz::test {

// Raw access to any open model's arrays (1-based), for fixtures and checks.
using RawModel = qz::host::RawModel;

inline bool is_set_type(int t) {
  return t == 3011 || t == 3012 || t == 3015 || t == 3016 || (t >= 3018 && t <= 3021) ||
         (t >= 3030 && t <= 3032) || (t >= 9000 && t <= 9500);
}
inline bool is_holder_type(int t) { return t == 3005 || t == 3007 || t == 3099 || t == 3410; }
// The types whose view, up and down words (header words 5, 10, 11) the
// header compaction leaves as they are: for them these words are no
// pointers.
inline bool keeps_own_view_words(int t) {
  static const std::set<int> types = {2004, 3001, 3002, 3003, 3004, 3005, 3007, 3099,
                                      3100, 3120, 3130, 3140, 3200, 3400, 3410, 10821};
  return types.count(t) != 0;
}

// Headers and records of a model, one line each, for failure messages.
inline std::string dump_model(int model) {
  RawModel m{model};
  std::ostringstream o;
  if (qz::mlt::model_words(model) == nullptr) return "model " + std::to_string(model) + " not open\n";
  o << "model " << model << ": data end " << m.data_end() << ", free head " << m.words().word(3)
    << ", header end " << m.header_end() << ", sizes " << m.words().word(18) << "/" << m.words().word(19)
    << ", capacity " << m.slot().header_capacity << "/" << m.slot().data_capacity << "\n";
  for (std::int32_t e = 1; e < m.header_end(); e += 12) {
    o << "  h" << e << (m.live(e) ? "" : " (dead)") << ":";
    for (int w = 0; w < 12; ++w) o << ' ' << m.h(e + w);
    o << "\n";
  }
  for (std::int32_t i = 1; i < m.data_end();) {
    const std::int32_t len = m.d(i);
    if (len < 2) {
      o << "  d" << i << ": single word " << len << "\n";
      ++i;
      continue;
    }
    o << "  d" << i << ": length " << len << " owner " << m.d(i + 1) << " |";
    for (std::int32_t k = 2; k < len && k < 40; ++k) o << ' ' << m.d(i + k);
    o << (len > 40 ? " ..." : "") << "\n";
    i += len;
  }
  return o.str();
}

// Verifies a model: MODEL words against the arrays, the free chain, record
// owners (one header word naming each record) and the data walk to the data
// end, additional-data items inside their records, member and set-list back
// links (offset groups, type 3011, are one-way and need none), attribute
// symmetry, view chains and view pointers (check_model_arrays),
// and the GroupBitPage chain covering the header end (check_model).
// Return the problems found (empty: sound). The page chain is the process's
// selection state: a model just read from a file may lie beyond it until
// the first header write extends it, and is sound by its arrays alone.
inline std::vector<std::string> check_model_arrays(int model) {
  std::vector<std::string> bad;
  auto fail = [&](const std::string& s) { bad.push_back(s); };
  if (qz::mlt::model_words(model) == nullptr) return {"model not open"};
  RawModel m{model};
  const std::int32_t end = m.header_end(), dend = m.data_end();
  if (end < 1 || (end - 1) % 12 != 0) fail("header end not 12k + 1");
  if (dend < 1) fail("data end below 1");
  if (end > 1 && static_cast<std::int64_t>(m.slot().header_capacity) < end - 1) fail("header capacity below header end");
  if (static_cast<std::int64_t>(m.slot().data_capacity) < dend - 1) fail("data capacity below data end");
  // Ends outside their arrays leave nothing to walk.
  if (!bad.empty() && (end < 1 || dend < 1 || static_cast<std::int64_t>(m.slot().header_capacity) < end - 1 ||
                       static_cast<std::int64_t>(m.slot().data_capacity) < dend - 1))
    return bad;
  if (m.words().word(30) != static_cast<std::int32_t>(m.slot().header_capacity)) fail("MODEL word 30 differs from the header capacity");
  if (m.words().word(31) != static_cast<std::int32_t>(m.slot().data_capacity)) fail("MODEL word 31 differs from the data capacity");
  if (m.words().word(18) < end - 1) fail("MODEL word 18 below the header end");
  if (m.words().word(19) < dend - 1) fail("MODEL word 19 below the data end");
  // Free chain.
  std::set<std::int32_t> free_slots;
  for (std::int32_t f = m.words().word(3); f != end;) {
    if (f < 1 || f >= end || (f - 1) % 12 != 0) { fail("free chain leaves the header array at " + std::to_string(f)); break; }
    if (!free_slots.insert(f).second) { fail("free chain loops at " + std::to_string(f)); break; }
    for (int w = 1; w < 12; ++w) if (m.h(f + w) != 0) { fail("free slot " + std::to_string(f) + " word not 0"); break; }
    f = m.h(f);
  }
  // Records of live elements, each named by one header word. Type 10821
  // keeps no additional-data pointer in word 6.
  auto record_words = [&](std::int32_t e) {
    return m.type(e) == 10821 ? std::vector<int>{7, 8, 9} : std::vector<int>{6, 7, 8, 9};
  };
  std::set<std::int32_t> named;
  for (std::int32_t e = 1; e < end; e += 12) {
    if (!m.live(e)) {
      if (free_slots.count(e) == 0) fail("dead slot " + std::to_string(e) + " not on the free chain");
      continue;
    }
    for (int w : record_words(e)) {
      const std::int32_t r = m.h(e + w);
      if (r == 0) continue;
      if (r < 1 || r >= dend || m.d(r) < 2 || r + m.d(r) > dend) fail("h" + std::to_string(e) + " word " + std::to_string(w) + " names no record");
      else if (m.d(r + 1) != e) fail("record " + std::to_string(r) + " not owned by h" + std::to_string(e));
      else if (!named.insert(r).second) fail("record " + std::to_string(r) + " named twice");
    }
  }
  // Data walk.
  std::int32_t i = 1;
  while (i < dend) {
    const std::int32_t len = m.d(i);
    if (len < 2) { if (len != 0) { fail("bad record length at d" + std::to_string(i)); break; } ++i; continue; }
    const std::int32_t owner = m.d(i + 1);
    if (owner != 0) {
      bool names = m.live(owner);
      if (names) { names = false; for (int w : record_words(owner)) names = names || m.h(owner + w) == i; }
      if (!names) fail("record d" + std::to_string(i) + " owner h" + std::to_string(owner) + " does not name it");
    }
    i += len;
  }
  if (i != dend) fail("records do not end at the data end");
  // Additional-data items: each of length 1 or more (the low-order
  // halfword of its first word) and inside its record.
  for (std::int32_t e = 1; e < end; e += 12) {
    const std::int32_t r = m.h(e + 6);
    if (!m.live(e) || m.type(e) == 10821 || r < 1 || r >= dend || m.d(r) < 2 || r + m.d(r) > dend) continue;
    for (std::int32_t at = 0, p = m.d(r) - 2; at < p;) {
      const std::int32_t length = static_cast<std::int16_t>(m.d(r + 2 + at) & 0xFFFF);
      if (length < 1 || length > p - at) {
        fail("h" + std::to_string(e) + " additional-data item at " + std::to_string(at) + " of length " + std::to_string(length));
        break;
      }
      at += length;
    }
  }
  // Sets and back links; attributes.
  for (std::int32_t e = 1; e < end; e += 12) {
    if (!m.live(e)) continue;
    const std::string he = "h" + std::to_string(e);
    if (is_set_type(m.type(e))) {
      for (std::int32_t mem : m.list(m.h(e + 7))) {
        if (!m.live(mem)) { fail(he + " has dead member " + std::to_string(mem)); continue; }
        // An offset group (3011) lists its derived curves one way: the
        // curves carry no back link to it.
        if (m.type(e) == 3011) continue;
        auto sl = m.list(m.h(mem + 8));
        if (std::find(sl.begin(), sl.end(), e) == sl.end()) fail("member h" + std::to_string(mem) + " lacks back link to " + he);
      }
    }
    for (std::int32_t s : m.list(m.h(e + 8))) {
      if (!m.live(s) || !is_set_type(m.type(s))) { fail(he + " set list names no set: " + std::to_string(s)); continue; }
      auto ml = m.list(m.h(s + 7));
      if (std::find(ml.begin(), ml.end(), e) == ml.end()) fail(he + " listed in set h" + std::to_string(s) + " that lacks it");
    }
    for (std::int32_t a : m.list(m.h(e + 9))) {
      if (!m.live(a)) { fail(he + " has dead attribute " + std::to_string(a)); continue; }
      if ((m.type(a) == 3008) == (m.type(e) == 3008)) fail(he + " attribute link between like types");
      auto al = m.list(m.h(a + 9));
      if (std::find(al.begin(), al.end(), e) == al.end()) fail("attribute link " + he + " to h" + std::to_string(a) + " not symmetric");
    }
  }
  // View chains.
  std::vector<int> seen(static_cast<std::size_t>(end) + 1, 0);
  for (std::int32_t v = 1; v < end; v += 12) {
    if (!m.live(v) || !is_holder_type(m.type(v))) continue;
    const std::int32_t r = m.h(v + 7);
    if (m.d(r) < 26) { fail("holder h" + std::to_string(v) + " payload shorter than 24"); continue; }
    for (int c = 0; c < 8; ++c) {
      const std::int32_t first = m.d(r + 2 + 3 * c), last = m.d(r + 3 + 3 * c), mark = m.d(r + 4 + 3 * c);
      std::int32_t prev = v, e = first;
      std::set<std::int32_t> in_chain;
      for (int steps = 0; e != v; ++steps) {
        if (!m.live(e) || steps > end) { fail("chain " + std::to_string(c + 1) + " of h" + std::to_string(v) + " broken at " + std::to_string(e)); break; }
        if (m.h(e + 10) != prev) fail("up pointer of h" + std::to_string(e) + " wrong");
        if (m.h(e + 5) != v) fail("view pointer of h" + std::to_string(e) + " not its holder");
        seen[static_cast<std::size_t>(e)]++;
        in_chain.insert(e);
        prev = e;
        e = m.h(e + 11);
      }
      if (last != prev) fail("last of chain " + std::to_string(c + 1) + " of h" + std::to_string(v) + " wrong");
      if (mark != v && in_chain.count(mark) == 0) fail("mark of chain " + std::to_string(c + 1) + " of h" + std::to_string(v) + " outside the chain");
    }
  }
  for (std::int32_t e = 1; e < end; e += 12) {
    if (!m.live(e)) continue;
    const std::int32_t v = m.h(e + 5);
    if (v != 0 && m.live(v) && is_holder_type(m.type(v)) && !keeps_own_view_words(m.type(e)) &&
        seen[static_cast<std::size_t>(e)] != 1)
      fail("h" + std::to_string(e) + " is in " + std::to_string(seen[static_cast<std::size_t>(e)]) + " chains of its holder");
  }
  return bad;
}

inline std::vector<std::string> check_model(int model) {
  std::vector<std::string> bad = check_model_arrays(model);
  if (qz::mlt::model_words(model) == nullptr) return bad;
  const std::int32_t end = RawModel{model}.header_end();
  std::int64_t pages = 1;
  for (const GroupBitPage* p = GPLIST.next; p != nullptr; p = p->next) ++pages;
  if (pages != GPCOM2.word(0)) bad.push_back("GPCOM2 word 0 does not count the pages");
  // P pages cover slots 1 to 6400 P; the append rule leaves a spare page
  // for some sizes only (a rebuild for 13,000 slots makes three pages).
  if (end > 1 && (std::int64_t{end} - 1) / 12 > 6400 * pages) bad.push_back("page chain does not cover the header end");
  return bad;
}

// What a header compaction of a sound model would break: an element of a
// type whose view, up and down words it leaves as they are, lying in a
// view chain (the chain would name old indices once a slot below moves).
// The model stand-in links every element it stores into the active view,
// so models built in the tests may hold such chains; a drawing the reader
// loads may not. Returns the problems found (empty: none).
inline std::vector<std::string> check_chains_survive_compaction(int model) {
  std::vector<std::string> bad;
  if (qz::mlt::model_words(model) == nullptr) return {"model not open"};
  RawModel m{model};
  const std::int32_t end = m.header_end();
  for (std::int32_t v = 1; v < end; v += 12) {
    if (!m.live(v) || !is_holder_type(m.type(v)) || m.d(m.h(v + 7)) < 26) continue;
    const std::int32_t r = m.h(v + 7);
    for (int c = 0; c < 8; ++c) {
      std::int32_t e = m.d(r + 2 + 3 * c);
      for (int steps = 0; e != v && m.live(e) && steps <= end; ++steps, e = m.h(e + 11)) {
        if (keeps_own_view_words(m.type(e)))
          bad.push_back("h" + std::to_string(e) + " of type " + std::to_string(m.type(e)) + " in chain " +
                        std::to_string(c + 1) + " of h" + std::to_string(v));
      }
    }
  }
  return bad;
}

// The checker of a drawing the reader loaded: check_model_arrays and
// check_chains_survive_compaction (which walks the chains only of arrays
// found sound).
inline std::vector<std::string> check_loaded_model(int model) {
  std::vector<std::string> bad = check_model_arrays(model);
  if (bad.empty()) bad = check_chains_survive_compaction(model);
  return bad;
}

// gtest helper: EXPECT_MODEL_SOUND(model) prints the problems and the dump.
#define EXPECT_MODEL_SOUND(model)                                                        \
  do {                                                                                   \
    const auto qz_problems = ::qz::test::check_model(model);                             \
    std::string qz_text;                                                                 \
    for (const auto& p : qz_problems) qz_text += "  " + p + "\n";                        \
    EXPECT_TRUE(qz_problems.empty()) << qz_text << ::qz::test::dump_model(model);        \
  } while (0)

// Builds a model through the model-interface stand-in (the element-building
// steps of the host program). The model must be current; every element goes
// into the active view or detail. A step the model interface refuses fails
// the test.
class ModelBuilder : public qz::host::ElementBuilder {
 public:
  explicit ModelBuilder(int model)
      : ElementBuilder(model, [](const std::string& what) { ADD_FAILURE() << "model builder: " << what; }) {}

  // Curves (type 15) in the stored layout of qzut2.h: the shown range
  // (reals 0-3) covers the whole curve.
  // An ellipse of centre (cx, cy), semi-axes a (at angle theta) and b: four
  // quarters counter-clockwise from the end of axis a (subtype 1).
  ElementPointer ellipse(double cx, double cy, double a, double b, double theta = 0.0) {
    return curve(1, ellipse_reals({cx, cy, a, b, theta}));
  }
  // A spline (subtype 0) through the points, straight between them; a last
  // point equal to the first closes it.
  ElementPointer spline(const std::vector<std::pair<double, double>>& pts) {
    return curve(0, straight_cubic_reals(pts));
  }
  // A point curve (subtype 3): the points joined in order.
  ElementPointer point_curve(const std::vector<std::pair<double, double>>& pts) {
    return curve(3, point_curve_reals(pts));
  }
  // A curve of `subtype` with these reals, shown.
  ElementPointer curve(int subtype, std::vector<double> reals) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {15, subtype, 1};
    ElementPointer e{};
    int status = -1;
    int work = 0;  // the store's work word, not read
    C_mgcrt_stoelm(hv, static_cast<int>(reals.size()), reals.data(), &work, &e, &status);
    if (status != 0) ADD_FAILURE() << "model builder: the store of a curve was refused (status " << status << ")";
    return e;
  }
};

// Stores filler elements (type 1, zero payload) into the current model
// `model` until its data array has no spare word, so that the next record
// written past the data end must grow the array. The model-interface
// stand-in grows its arrays geometrically and so leaves spare capacity; a
// test of a failing allocation of the data array calls this first, with no
// fault armed.
inline void use_up_data_capacity(int model) {
  const RawModel m{model};
  const std::int32_t values[QZ_HEADER_VALUES] = {1, 0, 1};
  for (int guard = 0; guard < 64; ++guard) {
    const std::int64_t spare = std::int64_t{m.slot().data_capacity} - (std::int64_t{m.data_end()} - 1);
    if (spare == 0) return;
    // One word cannot hold a record (length and owner): a shortest record
    // grows the array first, and the next filler takes the rest.
    ElementPointer filler{};
    if (C_mgcrt_stodata(values, static_cast<int>(std::max<std::int64_t>(spare, 2)), &filler) != 0) break;
  }
  ADD_FAILURE() << "the data array of model " << model << " keeps spare words";
}

// One open model, current and active, with the model-header element and a
// view built: the base of most model tests.
class BuiltModel : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    model = C_mltmi_miopen(12, 16);
    ASSERT_GT(model, 0);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    ASSERT_EQ(C_mltmi_miactv(model), 0);
    build = std::make_unique<ModelBuilder>(model);
    header = build->model_header();
    view = build->view();
  }
  void TearDown() override {
    build.reset();
    CleanState::TearDown();
  }

  int model = 0;
  std::unique_ptr<ModelBuilder> build;
  ElementPointer header{};
  ElementPointer view{};
};

}  // namespace qz::test
