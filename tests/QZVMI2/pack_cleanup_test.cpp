// Filing compaction with the table clean-ups: the unused symbols and
// patterns go before the data array is compacted, the detail table is found
// beside the count word of the model-header element, and the header
// compaction that follows converts every table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QZVMI2/filing_fixture.h"
#include "qzut4.h"

namespace qz::test {
namespace {

class PackCleanup : public FilingModel {
 protected:
  // A drawing with a used and an unused symbol, a used and an unused
  // pattern, a detail table with a removed entry, and free header slots.
  void build_drawing() {
    proper_model_header();
    unused_ = definition(1);
    used_ = definition(2);
    symbol_table_ = symbols({{unused_.detail.index, 1, 2, 0}, {used_.detail.index, 3, 4, 1}});
    reference_ = reference(0, 2);
    used_pattern_ = pattern();
    unused_pattern_ = pattern();
    pattern_table_ = patterns({used_pattern_.index, in_use(1), unused_pattern_.index, 2});
    d1_ = outside_views([&] { return build->detail(); });
    d3_ = outside_views([&] { return build->detail(); });
    detail_table_ = outside_views([&] { return build->table(3003, 23, {3, d1_.index, 0, d3_.index}); });
    for (int k = 0; k < 6; ++k) {
      const ElementPointer p = build->point(k, k);
      if (k % 2 == 0) {
        ASSERT_TRUE(qz::vmi1::take_out(p));
      }
    }
    EXPECT_MODEL_SOUND(model);
  }
  // True when every record up to the data end is owned by the element
  // that names it (no free record, no zero word).
  bool compact() {
    for (std::int32_t i = 1; i < raw().data_end();) {
      const std::int32_t len = raw().d(i), owner = raw().d(i + 1);
      if (len < 2 || owner == 0) return false;
      i += len;
    }
    return true;
  }
  // The detail renumbering creates the work-station element, which may
  // take a slot freed before it: a freed element is known by its type.
  bool alive_as(const ElementPointer& e, int type) { return live(e) && raw().type(e.index) == type; }
  int hdpack() {
    int status = -1;
    C_mgrpl_hdpack(2, &status);
    return status;
  }
  Definition unused_, used_;
  ElementPointer symbol_table_{}, reference_{}, used_pattern_{}, unused_pattern_{}, pattern_table_{};
  ElementPointer d1_{}, d3_{}, detail_table_{};
};

TEST_F(PackCleanup, FilingDropsUnusedSymbolsAndPatternsAndCompactsEverything) {
  build_drawing();
  MDLCTL.word(0) = 1;
  EXPECT_EQ(C_mgrpl_pack(), 0);
  MDLCTL.word(0) = 0;
  EXPECT_MODEL_SOUND(model);
  EXPECT_FALSE(alive_as(unused_.detail, 3007));
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(alive_as(unused_.contents[static_cast<std::size_t>(k)], k + 1)) << k;
  EXPECT_FALSE(alive_as(unused_pattern_, 2110));
  EXPECT_TRUE(compact()) << "the records the clean-ups freed are squeezed out\n" << qz::test::dump_model(model);
  EXPECT_EQ(payload(symbol_table_), (std::vector<std::int32_t>{used_.detail.index, 3, 4, 1}));
  EXPECT_EQ(C_meqry_gtsymidx(&reference_), 1);
  EXPECT_EQ(payload(pattern_table_), (std::vector<std::int32_t>{used_pattern_.index, in_use(1)}));
  EXPECT_EQ(payload(detail_table_), (std::vector<std::int32_t>{2, d1_.index, d3_.index}))
      << "the detail table beside the count word of the model-header element";

  // The header compaction converts every table of the model-header element.
  ASSERT_EQ(hdpack(), 0);
  EXPECT_MODEL_SOUND(model);
  ElementPointer table{};
  ASSERT_EQ(C_meqry_getmdlh(3003, &table), 0);
  const auto details = payload(table);
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[0], 2);
  for (int k : {1, 2}) EXPECT_EQ(raw().type(details[static_cast<std::size_t>(k)]), 3007) << "detail entry " << k;
  ASSERT_EQ(C_meqry_getmdlh(3004, &table), 0);
  const auto symbol = payload(table);
  ASSERT_EQ(symbol.size(), 4u);
  EXPECT_EQ(raw().type(symbol[0]), 3007);
  EXPECT_TRUE(raw().live(symbol[0]));
  ASSERT_EQ(C_meqry_getmdlh(3110, &table), 0);
  EXPECT_EQ(raw().type(payload(table).at(0)), 2110);
  EXPECT_EQ(pw(header, 21), 14) << "the count word is no pointer and stays";
}

TEST_F(PackCleanup, SymbolsAndPatternsGoOnEveryCompaction) {
  build_drawing();
  MDLCTL.word(0) = 0;  // an offset's compaction, outside filing
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_FALSE(alive_as(unused_.detail, 3007));
  EXPECT_FALSE(alive_as(unused_pattern_, 2110));
  EXPECT_TRUE(compact());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(PackCleanup, TheSymbolSwitchKeepsEverySymbol) {
  build_drawing();
  SYDTA.word(26) = 1;
  EXPECT_EQ(C_mgrpl_pack(), 0);
  EXPECT_TRUE(alive_as(unused_.detail, 3007));
  EXPECT_EQ(payload(symbol_table_).size(), 8u);
  EXPECT_FALSE(alive_as(unused_pattern_, 2110)) << "patterns are cleaned all the same";
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
