// Guarded header writers: which gate each writer passes, the field or bit it
// writes, and what happens when the header array cannot grow.
#include <functional>
#include <string>
#include <vector>

#include "qzvmi2.h"
#include "support/qz_fixture.h"

namespace {

// Drives the header writers from one table, in which each entry names its gate, the header word it
// writes and the value expected from the old word. The tests run the whole table against one
// situation at a time: an editable element, one inside a closed part, one in another model, a
// missing pointer and a failed growth. Full demands an editable element in the current model,
// Current switches to the element's model without an edit check, Active refuses another model but
// skips the edit check, and None checks neither. The writers share one model's header array, so
// the loops that change it restore the touched words before the next entry.
enum class Gate { Full, Current, Active, None };

// `word` is an offset from 0 to 11 within the element's header. `expect` takes the old word, so an
// entry can state which bits must survive. `clear` stays empty for writers that store a value, and
// the tests use that emptiness to skip the flag 0 checks.
struct Writer {
  const char* name;
  Gate gate;
  int word;                                   // header word w written
  std::function<void(const ElementPointer*)> write;
  std::function<std::uint32_t(std::uint32_t)> expect;  // new word from the old one
  std::function<void(const ElementPointer*)> clear{};  // bit writers: the same call with flag 0; else empty
  std::uint32_t mask = 0;                              // bit writers: the bit written
};

std::uint32_t set_bits(std::uint32_t old, std::uint32_t mask) { return old | mask; }

std::vector<Writer> writers() {
  // The four bytes all differ, so a value that was cut short, shifted or had its halves swapped
  // could not pass for the right one.
  constexpr int V = 0x12345678;
  // These writers replace the whole word, which is why the expectation ignores the old value.
  auto value = [](int w, void (*f)(const ElementPointer*, int), Gate g, const char* n) {
    return Writer{n, g, w, [f](const ElementPointer* e) { f(e, V); }, [](std::uint32_t) { return 0x12345678u; }};
  };
  // A bit writer of header word w, called as f(element, flag): flag 1
  // sets the bit, flag 0 clears it.
  auto bit = [](const char* n, Gate g, std::uint32_t mask, std::function<void(const ElementPointer*, int)> f,
                int w = 4) {
    // The same function serves both directions, with flag 1 for the write and flag 0 for the
    // clear. The mask is stored too, so that the tests can work out the cleared word.
    return Writer{n,    g,    w, [f](const ElementPointer* e) { f(e, 1); },
                  [mask](std::uint32_t old) { return set_bits(old, mask); },
                  [f](const ElementPointer* e) { f(e, 0); }, mask};
  };
  // Several arguments are wider than their field to show that the excess is dropped: 0x11234 must
  // leave 0x1234 in the upper half of word 0, and 0x107 must leave 0x07 in its low byte. The value
  // 200 is 0xC8 and lands in bits 8 to 15, so the expected word gains 0xC800. Writers that take
  // the flag or a number first are wrapped, so that each entry is called the same way.
  return {
      value(3, C_mgrpl_chgwork, Gate::Full, "chgwork"),
      value(4, C_mgrpl_chgstats, Gate::Current, "chgstats"),
      value(5, C_mgrpl_chgvwptr, Gate::Full, "chgvwptr"),
      value(6, C_mgrpl_chgd2ptr, Gate::Full, "chgd2ptr"),
      value(7, C_mgrpl_chgdtptr, Gate::Full, "chgdtptr"),
      value(8, C_mgrpl_chgstptr, Gate::Full, "chgstptr"),
      value(9, C_mgrpl_chgatptr, Gate::Full, "chgatptr"),
      value(10, C_mgrpl_chgupptr, Gate::Full, "chgupptr"),
      value(11, C_mgrpl_chgdwptr, Gate::Full, "chgdwptr"),
      // Word 0: halfword 2h - 1 (low) subtype/width, halfword 2h (high) type.
      {"chggt", Gate::Full, 0, [](auto e) { C_mgrpl_chggt(e, 0x11234); },
       [](std::uint32_t old) { return (old & 0xFFFFu) | 0x12340000u; }},
      {"chgsgt", Gate::Full, 0, [](auto e) { C_mgrpl_chgsgt(e, 200); },
       [](std::uint32_t old) { return (old & 0xFFFF00FFu) | 0xC800u; }},
      {"chghlw", Gate::Full, 0, [](auto e) { C_mgrpl_chghlw(e, 0x107); },
       [](std::uint32_t old) { return (old & 0xFFFFFF00u) | 0x07u; }},
      // Word 1: halfword 2h + 2 (high) line-end marks.
      {"chghend1", Gate::Full, 1, [](auto e) { C_mgrpl_chghend1(e, 0x21); },
       [](std::uint32_t old) { return (old & 0x00FFFFFFu) | 0x21000000u; }},
      {"chghend2", Gate::Full, 1, [](auto e) { C_mgrpl_chghend2(e, 0x22); },
       [](std::uint32_t old) { return (old & 0xFF00FFFFu) | 0x00220000u; }},
      // Word 2: halfword 2h + 3 (low) style, 2h + 4 (high) colour.
      {"chghls", Gate::Full, 2, [](auto e) { C_mgrpl_chghls(e, 0x33); },
       [](std::uint32_t old) { return (old & 0xFFFF0000u) | 0x33u; }},
      {"chghcolr", Gate::Full, 2, [](auto e) { C_mgrpl_chghcolr(e, 0x44); },
       [](std::uint32_t old) { return (old & 0x0000FFFFu) | 0x00440000u; }},
      bit("setshob", Gate::Full, 0x1, [](auto e, int f) { C_mgrpl_setshob(f, e); }),
      bit("setshob2", Gate::None, 0x1, [](auto e, int f) { C_mgrpl_setshob2(f, e); }),
      bit("sethidb", Gate::Full, 0x2, [](auto e, int f) { C_mgrpl_sethidb(f, e); }),
      bit("setersb", Gate::Full, 0x4, [](auto e, int f) { C_merpl_setersb(f, e); }),
      // Display flag n is bit 29 - n: 0x8 for flag 1, 0x10 for flag 2.
      bit("setdspb", Gate::Full, 0x8, [](auto e, int f) { C_mgrpl_setdspb(f, e, 1); }),
      bit("setdspb2", Gate::None, 0x8, [](auto e, int f) { C_mgrpl_setdspb2(f, e, 1); }),
      bit("setdspb flag 2", Gate::Full, 0x10, [](auto e, int f) { C_mgrpl_setdspb(f, e, 2); }),
      bit("setdspb2 flag 2", Gate::None, 0x10, [](auto e, int f) { C_mgrpl_setdspb2(f, e, 2); }),
      bit("setbrtb", Gate::Full, 0x800, [](auto e, int f) { C_mgrpl_setbrtb(f, e); }),
      bit("setbrtb2", Gate::None, 0x800, [](auto e, int f) { C_mgrpl_setbrtb2(f, e); }),
      bit("setdelb", Gate::Full, 0x2000, [](auto e, int f) { C_merpl_setdelb(f, e); }),
      bit("setdelb2", Gate::None, 0x2000, [](auto e, int f) { C_merpl_setdelb2(f, e); }),
      bit("setnbxb", Gate::Full, 0x4000, [](auto e, int f) { C_mgrpl_setnbxb(f, e); }),
      bit("setpshob", Gate::Full, 0x8000, [](auto e, int f) { C_mgrpl_setpshob(f, e); }),
      bit("setpsho2", Gate::None, 0x8000, [](auto e, int f) { C_mgrpl_setpsho2(f, e); }),
      bit("setpdb", Gate::Full, 0x10000, [](auto e, int f) { C_mgrpl_setpdb(f, e); }),
      bit("setgrpb1", Gate::Full, 0x20000, [](auto e, int f) { C_mgrpl_setgrpb(1, f, e); }),
      bit("setgrpb3", Gate::Full, 0x80000, [](auto e, int f) { C_mgrpl_setgrpb(3, f, e); }),
      bit("setgrpb4", Gate::Full, 0x100000, [](auto e, int f) { C_mgrpl_setgrpb(4, f, e); }),
      bit("setgrpb2", Gate::Active, 0x40000, [](auto e, int f) { C_mgrpl_setgrpb2(2, f, e); }),
      bit("sthiden", Gate::Current, 0x200000, [](auto e, int f) { C_merpl_sthiden(f, e); }),
      bit("setwrkb", Gate::Full, 0x400000, [](auto e, int f) { C_mgrpl_setwrkb(f, e); }),
      bit("setinrfb", Gate::Full, 0x800000, [](auto e, int f) { C_mgrpl_setinrfb(f, e); }),
      bit("setsymb", Gate::Current, 0x1000000, [](auto e, int f) { C_mgrpl_setsymb(f, e); }),
      bit("chgworkb1", Gate::Current, 0x1, [](auto e, int f) { C_mgrpl_chgworkb(1, f, e); }, 3),
      bit("chgworkb32", Gate::Current, 0x80000000u, [](auto e, int f) { C_mgrpl_chgworkb(32, f, e); }, 3),
  };
}

class HeaderWriters : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    // Two elements of the same type differ only in ownership: `loose` belongs to no part,
    // `in_part` belongs to the part instance. That difference decides whether the full gate lets a
    // write through.
    part = add_element(3410);
    loose = add_element(2);
    in_part = add_element(2, {}, part);
    // Some bits already set, to show that only the written field changes.
    for (int h : {loose, in_part}) {
      // The block is a plain array counted from 0 while header indices count from 1, hence h - 1
      // plus the word offset. The value holds type 2 in its upper half and the bytes 0x81 and 0x05
      // below.
      slot().header_block[h - 1 + 0] = static_cast<std::int32_t>(0x00028105u);
      // No bit writer in the table uses this bit, so losing it would show that a writer touched
      // more than its own bit.
      slot().header_block[h - 1 + 4] = static_cast<std::int32_t>(0x40000000u);
    }
  }
  // Unsigned values keep the comparisons with masks and complements free of sign effects, which
  // matter for bit 31.
  std::uint32_t word(int h, int w) { return static_cast<std::uint32_t>(header(h + w)); }
  int part = 0, loose = 0, in_part = 0;
};

TEST_F(HeaderWriters, EditableElementGetsExactlyItsField) {
  for (const Writer& w : writers()) {
    const ElementPointer e{model, loose};
    std::vector<std::uint32_t> before;
    // All 12 words are recorded, not just the target, so a write that lands in a neighbouring
    // field is caught.
    for (int i = 0; i < 12; ++i) before.push_back(word(loose, i));
    w.write(&e);
    for (int i = 0; i < 12; ++i) {
      const std::uint32_t want = i == w.word ? w.expect(before[i]) : before[i];
      EXPECT_EQ(word(loose, i), want) << w.name << " word " << i;
      // Restoring each word right after its check lets the next writer start from the same header.
      slot().header_block[loose - 1 + i] = static_cast<std::int32_t>(before[i]);
    }
    if (!w.clear) continue;
    // Flag 0 on a word with every bit on clears its bit and no other.
    slot().header_block[loose - 1 + w.word] = -1;
    // Starting from a word with all bits set, clearing must give exactly the complement of the
    // mask. For 0x800 that is 0xFFFFF7FF.
    w.clear(&e);
    for (int i = 0; i < 12; ++i) {
      const std::uint32_t want = i == w.word ? ~w.mask : before[i];
      EXPECT_EQ(word(loose, i), want) << w.name << " cleared, word " << i;
      slot().header_block[loose - 1 + i] = static_cast<std::int32_t>(before[i]);
    }
  }
  EXPECT_EQ(C_mltmi_miqatr(model, 8), 0) << "header writers never mark the model changed";
}

TEST_F(HeaderWriters, GateOutcomes) {
  // Resets the parts state so that no part is open; otherwise the element inside the part could
  // count as editable.
  qz::parts::state() = {};
  for (const Writer& w : writers()) {
    // An element inside a part instance while no part is open: not editable.
    const ElementPointer e{model, in_part};
    const std::uint32_t before = word(in_part, w.word);
    w.write(&e);
    // Only the full gate looks at editability, so the writers behind the other three gates must
    // change the word even here.
    const bool writes = w.gate != Gate::Full;
    EXPECT_EQ(word(in_part, w.word), writes ? w.expect(before) : before) << w.name << " (not editable)";
    slot().header_block[in_part - 1 + w.word] = static_cast<std::int32_t>(before);

    // The clear passes the same gate.
    if (w.clear) {
      // The bit is switched on directly in the array, past the gate. A refused clear then leaves
      // it on, and one that goes through turns it off, so the two outcomes can be told apart.
      const std::uint32_t on = before | w.mask;
      slot().header_block[in_part - 1 + w.word] = static_cast<std::int32_t>(on);
      w.clear(&e);
      EXPECT_EQ(word(in_part, w.word), writes ? on & ~w.mask : on) << w.name << " cleared (not editable)";
      slot().header_block[in_part - 1 + w.word] = static_cast<std::int32_t>(before);
    }

    // Parts-model mode opens the full gate.
    qz::parts::state().modelm = 1;
    w.write(&e);
    EXPECT_EQ(word(in_part, w.word), w.expect(before)) << w.name << " (parts mode)";
    slot().header_block[in_part - 1 + w.word] = static_cast<std::int32_t>(before);
    // Back to 0 before the next entry, whose first check needs the full gate closed again.
    qz::parts::state().modelm = 0;
  }
}

TEST_F(HeaderWriters, ElementOfAnotherModel) {
  const int other = C_mltmi_miopen(48, 16);
  ASSERT_GT(other, 0);
  for (const Writer& w : writers()) {
    // Entries behind the Current gate leave the other model current, so each round has to switch
    // back first.
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    const ElementPointer e{other, loose};
    // Both models are checked at the same header index, so a write that reaches the wrong one
    // shows up either in `mine` or in `theirs`.
    const std::uint32_t mine = word(loose, w.word);
    w.write(&e);
    const std::uint32_t theirs = static_cast<std::uint32_t>(MD.slot(other)->header_block[loose - 1 + w.word]);
    switch (w.gate) {
      case Gate::Full:
      case Gate::Active:
        EXPECT_EQ(MD.current(), model) << w.name;
        EXPECT_EQ(theirs, 0u) << w.name;
        EXPECT_EQ(word(loose, w.word), mine) << w.name;
        break;
      case Gate::Current:
        EXPECT_EQ(MD.current(), other) << w.name << " makes the element's model current";
        // The other model's word is 0 before each write, so the expected value is worked out from
        // 0 and the word is cleared again afterwards.
        EXPECT_EQ(theirs, w.expect(0)) << w.name;
        MD.slot(other)->header_block[loose - 1 + w.word] = 0;
        break;
      case Gate::None:
        // No check and no switch: the write lands in the current model.
        EXPECT_EQ(MD.current(), model) << w.name;
        EXPECT_EQ(word(loose, w.word), w.expect(mine)) << w.name;
        slot().header_block[loose - 1 + w.word] = static_cast<std::int32_t>(mine);
        break;
    }
  }
}

// Group n uses bit 0x10000 shifted left by n, so groups 1 to 4 give 0x20000 to 0x100000. Group -1
// would land on 0x8000, and group 16 would shift the bit out of the word.
TEST_F(HeaderWriters, GroupOutsideOneToFourSetsNoBit) {
  // Group 0 would reach bit 15 (the part-delete bit), group 5 bit 10 (the
  // has-hidden-data bit).
  const ElementPointer e{model, loose};
  const std::uint32_t before = word(loose, 4);
  for (int group : {0, 5, -1, 16}) {
    C_mgrpl_setgrpb(group, 1, &e);
    EXPECT_EQ(word(loose, 4), before) << "setgrpb group " << group;
    C_mgrpl_setgrpb2(group, 1, &e);
    EXPECT_EQ(word(loose, 4), before) << "setgrpb2 group " << group;
  }
}

TEST_F(HeaderWriters, NullOrZeroPointerWritesNothing) {
  const ElementPointer none{model, 0};
  // The whole array is compared, not one element, because index 0 belongs to no slot and a stray
  // write could land anywhere near the start.
  std::vector<std::int32_t> before(slot().header_block, slot().header_block + slot().header_capacity);
  for (const Writer& w : writers()) {
    w.write(nullptr);
    w.write(&none);
  }
  std::vector<std::int32_t> after(slot().header_block, slot().header_block + slot().header_capacity);
  EXPECT_EQ(before, after);
}

// Capacity plus 1 is the first header index with no storage behind it. With every allocation
// failing from the first one on, the writer must give up, keep the capacity and raise the memory
// flag.
TEST_F(HeaderWriters, FailedGrowthWritesNothingAndRaisesMemoryFull) {
  // An element just past the header array: the write must grow it.
  const ElementPointer e{model, static_cast<int>(slot().header_capacity) + 1};
  for (const Writer& w : writers()) {
    const std::uint32_t capacity = slot().header_capacity;
    // Cleared for each entry, so that flag 5 read below was raised by this writer and not by an
    // earlier one.
    C_subcore_msgflg(0);
    qz::crt::fail_from(1);
    w.write(&e);
    qz::crt::reset();
    EXPECT_EQ(slot().header_capacity, capacity) << w.name;
    EXPECT_EQ(C_subcore_msgflg(5), 1) << w.name;
  }
}

TEST_F(HeaderWriters, ByteWritersKeepTheOtherByte) {
  const ElementPointer e{model, loose};
  slot().header_block[loose - 1] = static_cast<std::int32_t>(0x00008105u);
  C_mgrpl_chgsgt(&e, 200);
  // Only the upper byte of the low half changes: 0x8105 becomes 0xC805, as 200 is 0xC8. The next
  // call changes only the lower byte and gives 0x8107.
  EXPECT_EQ(word(loose, 0) & 0xFFFFu, 0xC805u);
  slot().header_block[loose - 1] = static_cast<std::int32_t>(0x00008105u);
  C_mgrpl_chghlw(&e, 7);
  EXPECT_EQ(word(loose, 0) & 0xFFFFu, 0x8107u);
}

TEST_F(HeaderWriters, ClearingBitsAndTheWorkWords) {
  const ElementPointer a{model, loose}, b{model, in_part};
  C_mgrpl_setbrtb2(1, &a);
  C_mgrpl_setbrtb2(0, &a);
  EXPECT_EQ(word(loose, 4), 0x40000000u);
  slot().header_block[loose - 1 + 3] = 0x7;
  slot().header_block[in_part - 1 + 3] = 0x5;
  slot().header_block[part - 1 + 3] = static_cast<std::int32_t>(0x80000004u);
  // Work bit n has the value 1 shifted left by n - 1, so bit 3 is 0x4. It is cleared in all three
  // elements: 0x7 becomes 0x3, 0x5 becomes 0x1, and 0x80000004 keeps its top bit.
  C_mgrpl_clrwrkb(3);
  EXPECT_EQ(word(loose, 3), 0x3u);
  EXPECT_EQ(word(in_part, 3), 0x1u) << "work bits skip the edit gate";
  EXPECT_EQ(word(part, 3), 0x80000000u);
  // Unlike the call above, this one zeroes the whole work word, so the remaining bits go as well.
  C_mgrpl_clrwork();
  EXPECT_EQ(word(loose, 3), 0u);
  EXPECT_EQ(word(part, 3), 0u);
  C_mgrpl_chgworkb(0, 1, &b);
  C_mgrpl_chgworkb(33, 1, &b);
  EXPECT_EQ(word(in_part, 3), 0u) << "work bits outside 1 to 32 are ignored";
}

TEST_F(HeaderWriters, FlagCombinations) {
  const ElementPointer e{model, loose};
  const struct {
    // Kind 3 sets two bits together, 0x1 and 0x8. Kind 4 sets 0x1 and takes 0x800 away, so it
    // starts from 0x800 to make the removal visible. Kind 0 must leave the word alone.
    int kind;
    std::uint32_t status_before, status_after;
  } cases[] = {
      {1, 0x0, 0x1},
      {2, 0x0, 0x800},
      {3, 0x0, 0x9},
      {4, 0x800, 0x1},
      {5, 0x800, 0x800},
      {0, 0x0, 0x0},
  };
  for (const auto& c : cases) {
    slot().header_block[loose - 1 + 4] = static_cast<std::int32_t>(c.status_before);
    C_mgrpl_flgset(&e, c.kind, 1);
    EXPECT_EQ(word(loose, 4), c.status_after) << "kind " << c.kind;
  }
  slot().header_block[loose - 1 + 4] = 0x801;
  // Turns off the bright bit alone: 0x801 becomes 0x1, so the other flag stays set.
  C_mgrpl_brgtof(&e);
  EXPECT_EQ(word(loose, 4), 0x1u);
}

}  // namespace
