// The active-view walk (C_mgqry_nextall) against a plain reference scan over
// random models: several views and a detail, every traversal class,
// temporaries, erase-marked elements, freed and reused slots, and walks
// that start from any position (between slots, past the end, 0).
//
// The reference is the walk as first written: every header slot after the
// current one, in order, whose view word names the active view and whose
// class (read through the model interface's own class query) is asked for.
// The walk must give the same elements in the same order for every class,
// selection and erase flag.
//
// Workload: models of a few hundred elements, a few hundred walks each.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

constexpr int kSelectedClassesWalk = 4;

// The reference walk step: the first slot after `at` whose view word is the
// active view and whose class the walk asks for; 0 at the end.
std::int32_t reference_next(int traversal_class, std::int32_t at) {
  const int m = MD.current();
  const qz::ModelSlot* s = MD.slot(m);
  const std::int32_t view = MODEL.word(5);
  if (view == 0 || traversal_class == 0 || s == nullptr || s->header_block == nullptr) return 0;
  const qz::vmi1::Selection sel = qz::vmi1::selection();
  const auto wanted = [&](int c) {
    if (traversal_class != kSelectedClassesWalk) return c == traversal_class;
    for (int k = 0; k < 8 && sel.classes[k] != 0; ++k)
      if (sel.classes[k] == c) return true;
    return false;
  };
  const std::int64_t start = at <= 0 ? 1 : (std::int64_t{at} - 1) / 12 * 12 + 1 + 12;
  for (std::int64_t h = start; h < MODEL.word(4); h += 12) {
    if (h + 5 > static_cast<std::int64_t>(s->header_capacity)) break;
    if (s->header_block[h + 5 - 1] != view) continue;
    const auto hi = static_cast<std::int32_t>(h);
    if (wanted(qz::vmi1::element_class({m, hi}, sel.flag != 0))) return hi;
  }
  return 0;
}

// A whole walk from the start, through the stand-in and through the
// reference.
std::vector<std::int32_t> walk(int traversal_class, bool reference) {
  std::vector<std::int32_t> out;
  ElementPointer cur{MD.current(), 0}, next{}, owner{};
  for (int guard = 0; guard < 100000; ++guard) {
    std::int32_t n = 0;
    if (reference) {
      n = reference_next(traversal_class, cur.index);
    } else {
      int status = -1;
      C_mgqry_nextall(traversal_class, &cur, &next, &owner, &status);
      EXPECT_EQ(status, 0);
      n = next.index;
    }
    if (n == 0) break;
    out.push_back(n);
    cur = {MD.current(), n};
  }
  return out;
}

using ActiveViewWalk = BuiltModel;

// A random model: elements of every class spread over three views and a
// detail, some of them temporary, some erase-marked, some taken out (their
// slots reused by later stores).
struct RandomModel {
  std::vector<ElementPointer> holders;  // the views and the detail
  int elements = 0;                     // elements stored

  RandomModel(ModelBuilder& build, ElementPointer first_view, std::mt19937& rng) {
    holders.push_back(first_view);
    holders.push_back(build.view());
    holders.push_back(build.view());
    holders.push_back(build.detail());
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<ElementPointer> stored;
    for (int k = 0; k < 300; ++k) {
      if (pick(rng) < 8) activate(holders[static_cast<std::size_t>(pick(rng)) % holders.size()]);
      const double x = k, y = pick(rng);
      const int kind = pick(rng) % 9;
      ElementPointer e{};
      switch (kind) {
        case 0: e = build.point(x, y); break;
        case 1: e = build.line(x, y, x + 1, y + 2); break;
        case 2: e = build.arc(x, y, 1.0, 0.0, 1.5); break;
        case 3: e = build.circle(x, y, 2.0); break;
        case 4: e = build.text(x, y, "T"); break;
        case 5: e = build.spline({{x, y}, {x + 1, y}, {x + 2, y + 1}}); break;
        case 6: e = build.dimension({x}, {build.line(x, y, x + 3, y)}); break;
        default: {
          // a temporary line or point
          const std::int32_t values[QZ_HEADER_VALUES] = {kind == 7 ? 2 : 1, 0, 1};
          const double line[5] = {0.0, 1.0, y, x, x + 1};
          int status = -1;
          C_mgcrt_stoelt(values, kind == 7 ? 5 : 2, line, qz::vmi::Word{}, &e, &status);
          EXPECT_EQ(status, 0);
        }
      }
      if (e.index == 0) continue;
      ++elements;
      stored.push_back(e);
      const int fate = pick(rng);
      if (fate < 12) {
        // erase-marked (status word bit 0x4)
        MD.slot(e.model)->header_block[e.index + 4 - 1] |= 0x4;
      } else if (fate < 20 && stored.size() > 2) {
        // an earlier element taken out: its slot goes onto the free chain
        const std::size_t victim = static_cast<std::size_t>(pick(rng)) % (stored.size() - 1);
        if (qz::vmi1::take_out(stored[victim])) stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(victim));
      }
    }
  }

  // A view becomes the active view, the detail the active detail.
  static void activate(const ElementPointer& holder) {
    if (C_mgoper_activv(&holder) != 0) C_mgoper_activd(1, &holder);
  }
};

// Selections the class-4 walk reads, with and without the classes that
// admit temporaries and erase-marked elements.
const std::vector<std::array<int, 8>> kSelections = {
    {2, 3}, {3, 2}, {1}, {6, 7}, {8}, {2, 8}, {7, 6, 3, 2, 1}, {4, 5}, {}, {9, -1, 2},
};

TEST_F(ActiveViewWalk, GivesTheReferenceScansElementsInOrderOverRandomModels) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    build.reset();
    reset_process_state();
    model = C_mltmi_miopen(12, 16);
    ASSERT_GT(model, 0);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    ASSERT_EQ(C_mltmi_miactv(model), 0);
    build = std::make_unique<ModelBuilder>(model);
    build->model_header();
    const ElementPointer first = build->view();
    std::mt19937 rng(seed);
    const RandomModel built(*build, first, rng);
    ASSERT_GT(built.elements, 200);
    std::size_t found = 0;
    for (const ElementPointer& holder : built.holders) {
      if (C_meqry_stnexte(&holder) != 0 || MODEL.word(6) != 0) continue;  // views only
      for (int flag : {0, 1}) {
        for (const auto& classes : kSelections) {
          C_mgoper_sttrvs(classes[0], classes[1], classes[2], classes[3], classes[4], classes[5], classes[6],
                          classes[7], flag);
          for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 0, -3, 9}) {
            const auto got = walk(c, false);
            EXPECT_EQ(got, walk(c, true)) << "view h" << holder.index << " flag " << flag << " class " << c
                                          << " selection " << classes[0] << "," << classes[1];
            found += got.size();
          }
        }
      }
    }
    EXPECT_GT(found, 1000u) << "the walks found elements";
  }
}

// Single steps from every position of the header array, aligned or not and
// past its end, with a selection without and with class 8.
TEST_F(ActiveViewWalk, StepsFromAnyPositionAsTheReferenceScan) {
  std::mt19937 rng(99);
  const RandomModel built(*build, view, rng);
  ASSERT_EQ(C_mgoper_activv(&built.holders[1]), 0);
  for (const auto& classes : {std::array<int, 8>{2, 3}, std::array<int, 8>{3, 8, 2}}) {
    for (int flag : {0, 1}) {
      C_mgoper_sttrvs(classes[0], classes[1], classes[2], 0, 0, 0, 0, 0, flag);
      for (std::int32_t at = -2; at < MODEL.word(4) + 40; ++at) {
        ElementPointer cur{model, at}, next{}, owner{};
        int status = -1;
        C_mgqry_nextall(kSelectedClassesWalk, &cur, &next, &owner, &status);
        ASSERT_EQ(next.index, reference_next(kSelectedClassesWalk, at)) << "from " << at << " flag " << flag;
      }
    }
  }
}

// Temporaries and erase-marked elements: the selection that names class 8
// finds them, one that does not never does, whatever their type.
TEST_F(ActiveViewWalk, TemporariesAndErasedElementsWalkOnlyAsClassEight) {
  const ElementPointer line = build->line(0, 0, 1, 0);
  const ElementPointer erased = build->line(0, 1, 1, 1);
  MD.slot(model)->header_block[erased.index + 4 - 1] |= 0x4;
  const std::int32_t values[QZ_HEADER_VALUES] = {2, 0, 1};
  const double r[5] = {0.0, 1.0, 2.0, 0.0, 1.0};
  ElementPointer temp{};
  int status = -1;
  C_mgcrt_stoelt(values, 5, r, qz::vmi::Word{}, &temp, &status);
  ASSERT_EQ(status, 0);
  struct Case {
    std::array<int, 8> classes;
    int flag;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {{2}, 0, {line.index}},
      {{2}, 1, {line.index}},
      {{8}, 0, {temp.index}},
      {{8}, 1, {erased.index, temp.index}},
      {{2, 8}, 1, {line.index, erased.index, temp.index}},
  };
  for (const Case& k : cases) {
    C_mgoper_sttrvs(k.classes[0], k.classes[1], 0, 0, 0, 0, 0, 0, k.flag);
    EXPECT_EQ(walk(kSelectedClassesWalk, false), k.expected) << k.classes[0] << "," << k.classes[1] << " flag " << k.flag;
  }
}

}  // namespace
}  // namespace qz::test
