// Clean-up of the model tables before filing: symbol renumbering and the
// colour-table squeeze; each leaves a sound model.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "QZVMI2/payload_fixture.h"
#include "support/qz_model.h"

namespace {

class Cleanup : public qz::test::PayloadModel {
 protected:
  // A symbol table of entries (definition, word 1, word 2, use count), in
  // the view's chain.
  ElementPointer symbols(const std::vector<std::vector<std::int32_t>>& entries) {
    return symbol_table(entries, [&](const std::vector<std::int32_t>& p) { return build->table(3004, 24, p); });
  }
  // Runs the symbol renumbering; the status it left.
  static int renumber_symbols() {
    int status = -1;
    C_meers_erases2(&status);
    return status;
  }
};

TEST_F(Cleanup, SymbolRenumbering) {
  const ElementPointer t = symbols({{101, 11, 12, 2}, {102, 21, 22, 0}, {103, 31, 32, 1}});
  const ElementPointer to1 = reference(0, 1), to2 = reference(1, 2), to3 = reference(0, 3), to3b = reference(1, 3),
                       outside = reference(0, 7), other = reference(5, 3);
  EXPECT_EQ(renumber_symbols(), 0);
  EXPECT_EQ(length(t), 8) << "two entries left";
  const std::int32_t expect[8] = {101, 11, 12, 2, 103, 31, 32, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pw(t, i), expect[i]) << i;
  EXPECT_EQ(C_meqry_gtsymidx(&to1), 1);
  EXPECT_EQ(C_meqry_gtsymidx(&to2), 0) << "its symbol is gone";
  EXPECT_EQ(C_meqry_gtsymidx(&to3), 2);
  EXPECT_EQ(C_meqry_gtsymidx(&to3b), 2);
  EXPECT_EQ(C_meqry_gtsymidx(&outside), 0) << "no entry 7 in the table";
  EXPECT_EQ(C_meqry_gtsymidx(&other), 3) << "subtype 5 is no symbol reference";
  expect_symbols_recorded(2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Cleanup, SymbolRenumberingWithNothingUsed) {
  const ElementPointer t = symbols({{0, 0, 0, 0}, {102, 0, 0, 0}});
  EXPECT_EQ(renumber_symbols(), 0);
  EXPECT_EQ(length(t), 0);
  expect_symbols_recorded(0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Cleanup, SymbolRenumberingRefused) {
  const ElementPointer t = symbols({{101, 0, 0, 0}, {102, 0, 0, 1}});
  for (int sw : {1, 2}) {
    SYDTA.word(26) = sw;
    const auto before = build->raw().snapshot();
    EXPECT_EQ(renumber_symbols(), 1) << "switch " << sw;
    EXPECT_EQ(build->raw().snapshot(), before);
  }
  SYDTA.word(26) = 0;
  SYDTA.word(16) = view.index;  // not a symbol table
  EXPECT_EQ(renumber_symbols(), 1);
  SYDTA.word(16) = t.index;
  MD.active() = 0;
  EXPECT_EQ(renumber_symbols(), 1);
}

class Colours : public Cleanup {
 protected:
  static std::int32_t entry(const char* four) {
    std::int32_t w;
    std::memcpy(&w, four, 4);
    return w;
  }
  ElementPointer colours(std::vector<std::int32_t> second) {
    std::vector<std::int32_t> p(30, 9);
    p.insert(p.end(), second.begin(), second.end());
    return build->table(3100, 26, p);
  }
};

TEST_F(Colours, FreeEntriesAreSqueezedOut) {
  const ElementPointer t = colours({entry("RED1"), entry("  xy"), entry("BLU2")});
  const int traversal = qz::mlt::traversal_saves();
  int status = -1;
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pw(t, 30), entry("RED1"));
  EXPECT_EQ(pw(t, 31), entry("BLU2"));
  EXPECT_EQ(build->raw().d(build->raw().h(t.index + 7)), 34) << "record length 34";
  EXPECT_EQ(pw(t, 32), 0);
  EXPECT_EQ(pw(t, 0), 9) << "the first 30 words stay";
  EXPECT_EQ(qz::mlt::traversal_saves(), traversal);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Colours, ManyFreeEntriesLeaveAFreeRecord) {
  const ElementPointer t = colours({entry("  a "), entry("GRN1"), entry("  b "), entry("  c "), entry("YEL1")});
  int status = -1;
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(length(t), 32);
  EXPECT_EQ(pw(t, 30), entry("GRN1"));
  EXPECT_EQ(pw(t, 31), entry("YEL1"));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Colours, NothingFreeOrTooLong) {
  colours({entry("RED1"), entry(" x  ")});
  auto before = build->raw().snapshot();
  int status = -1;
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(build->raw().snapshot(), before) << "one blank is no free entry";
  colours(std::vector<std::int32_t>(1001, entry("  zz")));
  before = build->raw().snapshot();
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(build->raw().snapshot(), before);
}

// What the model header names as the colour table must be one: an element
// of another type (even one a model interface hands out without checking),
// no table at all, or a table shorter than its 30 fixed words is left as
// it is, with status 0 and the traversal state put back.
TEST_F(Colours, NoColourTableIsSqueezed) {
  qz::vmi1::lookup_tables_of_any_type(true);
  struct Case {
    const char* what;
    int type;          // 0: nothing recorded
    int fixed_words;   // payload words before the entries
  };
  for (const Case& c : {Case{"another type", 3120, 30}, Case{"a text", 1000, 30}, Case{"none", 0, 30},
                        Case{"payload below 30", 3100, 28}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> p(static_cast<std::size_t>(c.fixed_words), 9);
    p.insert(p.end(), {entry("  ab"), entry("RED1")});
    const ElementPointer e = c.type != 0 ? build->table(c.type, 26, p) : ElementPointer{model, 0};
    if (c.type == 0) build->raw().set_d(build->raw().h(1 + 7) + 2 + 26, 0);
    const auto before = build->raw().snapshot();
    const int traversal = qz::mlt::traversal_saves();
    int status = -1;
    C_meers_erasectb(&status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(build->raw().snapshot(), before);
    EXPECT_EQ(qz::mlt::traversal_saves(), traversal);
    if (e.index != 0) {
      EXPECT_EQ(length(e), c.fixed_words + 2);
    }
  }
  // The same lookup with a colour table still squeezes it.
  const ElementPointer t = colours({entry("  ab"), entry("RED1")});
  int status = -1;
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pw(t, 30), entry("RED1"));
  EXPECT_EQ(length(t), 31);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Colours, OverlayModeWorksOnTheOverlayDrawing) {
  // The drawing has a colour table with a free entry; so has the overlay.
  colours({entry("  ab"), entry("RED1")});
  const int overlay = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
  qz::test::ModelBuilder ob(overlay);
  ob.model_header();
  std::vector<std::int32_t> p(30, 0);
  p.push_back(entry("  ab"));
  p.push_back(entry("GRN1"));
  const ElementPointer ot = ob.table(3100, 26, p);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  const auto mine = build->raw().snapshot();
  FKOVY2.word(3) = 1;
  FKOVY2.word(7) = overlay;
  int status = -1;
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(MD.active(), model) << "the drawing is active again";
  ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
  EXPECT_EQ(ob.raw().d(ob.raw().h(ot.index + 7) + 2 + 30), entry("GRN1"));
  EXPECT_MODEL_SOUND(overlay);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(build->raw().snapshot(), mine);
  // An overlay drawing that is not open.
  FKOVY2.word(7) = 999;
  const int traversal = qz::mlt::traversal_saves();
  C_meers_erasectb(&status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(MD.active(), model);
  EXPECT_EQ(qz::mlt::traversal_saves(), traversal) << "no restore without a save";
}

}  // namespace
