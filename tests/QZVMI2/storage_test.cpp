// Element storage: the grow steps of the header and data arrays, the
// selection-page rule, halfword order and refusal of impossible indices.
#include <climits>
#include <vector>

#include "common/storage.h"
#include "support/qz_fixture.h"

namespace qz::test {
namespace {

namespace store = qz::store;

int chain_length() {
  int n = 0;
  for (const GroupBitPage* p = &GPLIST; p != nullptr; p = p->next) ++n;
  return n;
}

// Appends pages by hand so that a case can start from any page count.
void make_pages(int total) {
  GroupBitPage* last = &GPLIST;
  while (last->next != nullptr) last = last->next;
  for (int have = chain_length(); have < total; ++have) {
    auto* p = static_cast<GroupBitPage*>(std::calloc(1, sizeof(GroupBitPage)));
    p->prev = last;
    last->next = p;
    last = p;
    GPCOM2.word(0) += 1;
  }
}

struct PageCase {
  int pages_before;  // pages in the chain (and GPCOM2 word 0) before the write
  long long idx;     // header word written
  int pages_after;   // expected pages afterwards
};

class PageRule : public OneModel, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageRule, AppendsPagesForTheWordWritten) {
  const PageCase c = GetParam();
  make_pages(c.pages_before);
  ASSERT_EQ(GPCOM2.word(0), c.pages_before);
  store::extend_selection_chain(c.idx);
  EXPECT_EQ(GPCOM2.word(0), c.pages_after);
  EXPECT_EQ(chain_length(), c.pages_after);
  // The chain stays doubly linked and every new page is zeroed.
  for (const GroupBitPage* p = &GPLIST; p->next != nullptr; p = p->next) {
    EXPECT_EQ(p->next->prev, p);
    for (std::uint32_t w : p->next->bits) ASSERT_EQ(w, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageRule,
    ::testing::Values(
        PageCase{1, 1, 1},             // word 0 of the element at 1: n = 0
        PageCase{1, 11, 1},            // word 10 of the element at 1
        PageCase{1, 12, 2},            // word 11 of the element at 1: n = 1
        PageCase{1, 13, 2},            // any word of the element at 13
        PageCase{1, 12 * 6400 + 11, 2},  // n = 6400, last slot of one page
        PageCase{1, 12 * 6401, 2},     // n = 6401: (1) / 6400 + 1
        PageCase{1, 12 * 12800, 3},    // n = 12800: 6400 / 6400 + 1
        PageCase{2, 12 * 6400, 2},     // n = 6400 <= 6400 x (P - 1)
        PageCase{2, 12 * 6401, 3},     // truncation toward zero: -6399 / 6400 = 0
        PageCase{2, 12 * 12801, 3},
        PageCase{3, 12 * 12801, 4}));

TEST_F(OneModel, HeaderGrowsToExactlyTheWordWritten) {
  // Header capacity 12: writing word 9 of the element at 13 asks for 22 words.
  ASSERT_EQ(slot().header_capacity, 12u);
  const long before = qz::crt::calls();
  EXPECT_TRUE(store::put_header_word(13 + 9, 77));
  EXPECT_EQ(slot().header_capacity, 22u);
  EXPECT_EQ(MODEL.word(30), 22);
  EXPECT_EQ(header(22), 77);
  EXPECT_EQ(header(21), 0) << "words between the old end and the word written are zero";
  EXPECT_EQ(qz::crt::calls() - before, 2) << "one page and one reallocation";
  // A word inside the capacity needs no reallocation.
  const long again = qz::crt::calls();
  EXPECT_TRUE(store::put_header_word(20, 5));
  EXPECT_EQ(qz::crt::calls(), again);
  EXPECT_EQ(slot().header_capacity, 22u);
}

TEST_F(OneModel, DataGrowsToExactlyTheLastWordAndLeavesTheSelectionAlone) {
  ASSERT_EQ(slot().data_capacity, 16u);
  const std::vector<std::int32_t> words{1, 2, 3, 4, 5};
  EXPECT_TRUE(store::put_data_words(36, words));
  EXPECT_EQ(slot().data_capacity, 40u);
  EXPECT_EQ(MODEL.word(31), 40);
  EXPECT_EQ(data(36), 1);
  EXPECT_EQ(data(40), 5);
  EXPECT_EQ(GPCOM2.word(0), 1) << "the data grow step appends no page";
  EXPECT_TRUE(store::put_data_real(3, 2.5));
  EXPECT_DOUBLE_EQ(store::data_real(3), 2.5);
}

TEST_F(OneModel, HalfwordOddIsLowHalfEvenIsHighHalf) {
  EXPECT_TRUE(store::put_header_half(1, 0x1234));
  EXPECT_TRUE(store::put_header_half(2, 0x5678));
  EXPECT_EQ(static_cast<std::uint32_t>(header(1)), 0x56781234u);
  EXPECT_EQ(store::header_half(1), 0x1234);
  EXPECT_EQ(store::header_half(2), 0x5678);
  EXPECT_TRUE(store::put_data_half(7, static_cast<std::int16_t>(-2)));
  EXPECT_TRUE(store::put_data_half(8, 3));
  EXPECT_EQ(static_cast<std::uint32_t>(data(4)), 0x0003FFFEu);
  // The element type is halfword 2h.
  const int h = add_element(1000);
  EXPECT_EQ(store::element_type(h), 1000);
}

TEST_F(OneModel, ImpossibleIndicesAreRefusedLikeAFailedAllocation) {
  const struct {
    const char* what;
    bool (*write)();
  } cases[] = {
      {"header word 0", [] { return store::put_header_word(0, 1); }},
      {"header word -5", [] { return store::put_header_word(-5, 1); }},
      {"header word past the limit", [] { return store::put_header_word(store::kMaxArrayWords + 1, 1); }},
      {"header halfword 0", [] { return store::put_header_half(0, 1); }},
      {"header halfword INT_MAX", [] { return store::put_header_half(INT_MAX, 1); }},
      {"data word -1", [] { return store::put_data_word(-1, 1); }},
      {"data word INT_MAX", [] { return store::put_data_word(INT_MAX, 1); }},
      {"data run ending past the limit",
       [] {
         const std::int32_t w[2] = {1, 2};
         return store::put_data_words(store::kMaxArrayWords, w);
       }},
  };
  for (const auto& c : cases) {
    C_subcore_msgflg(0);
    EXPECT_FALSE(c.write()) << c.what;
    EXPECT_EQ(C_subcore_msgflg(5), 1) << c.what;
    EXPECT_EQ(slot().header_capacity, 12u) << c.what;
    EXPECT_EQ(slot().data_capacity, 16u) << c.what;
    EXPECT_EQ(GPCOM2.word(0), 1) << c.what;
  }
  // Reads of such indices give 0.
  EXPECT_EQ(store::header_word(-3), 0);
  EXPECT_EQ(store::data_word(INT_MAX), 0);
  EXPECT_EQ(store::header_half(0), 0);
}

TEST_F(OneModel, FailedReallocationSkipsTheWriteAndKeepsThePage) {
  store::put_header_word(5, 41);
  qz::crt::fail_nth(2);  // call 1 appends the page, call 2 grows the header
  EXPECT_FALSE(store::put_header_word(13 + 9, 99));
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  EXPECT_EQ(slot().header_capacity, 12u);
  EXPECT_EQ(MODEL.word(30), 12);
  EXPECT_EQ(header(5), 41);
  EXPECT_EQ(GPCOM2.word(0), 2) << "the page appended before the failure stays";

  // The host shows the memory-full message once and everything is cleared.
  C_subcore_commsg();
  const auto boxes = qz::dlm::calls_named("DLM_msg_msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].ints, (std::vector<int>{13, 4, 4}));
  EXPECT_EQ(C_subcore_msgflg(1), 0);
  C_subcore_commsg();
  EXPECT_EQ(qz::dlm::calls_named("DLM_msg_msgbox").size(), 1u);
}

TEST_F(OneModel, FailedPageAllocationStopsAppendingButNotTheWrite) {
  qz::crt::fail_nth(1);
  EXPECT_TRUE(store::put_header_word(13, 8));
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  EXPECT_EQ(GPCOM2.word(0), 1);
  EXPECT_EQ(header(13), 8);
}

TEST_F(OneModel, FailedDataGrowthLeavesTheArrayAsItWas) {
  store::put_data_word(16, 3);
  qz::crt::fail_nth(1);
  const std::int32_t w[3] = {7, 8, 9};
  EXPECT_FALSE(store::put_data_words(15, w));
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  EXPECT_EQ(slot().data_capacity, 16u);
  EXPECT_EQ(data(16), 3);
  EXPECT_EQ(data(15), 0);
}

TEST_F(OneModel, WritesGoToTheCurrentModelOnly) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  EXPECT_TRUE(store::put_header_word(3, 333));
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(store::header_word(3), 0);
  EXPECT_EQ(store::header_word_of(other, 3), 333);
  // With no current model nothing is written.
  MD.current() = 0;
  C_subcore_msgflg(0);
  EXPECT_FALSE(store::put_header_word(3, 1));
  EXPECT_EQ(C_subcore_msgflg(5), 1);
}

}  // namespace
}  // namespace qz::test
