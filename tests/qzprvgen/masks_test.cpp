// Tests of the privilege masks and labels: PRIVDFL and PRIVDEF statements,
// the label checks, the expansion into 14 values and the UA warning.
#include "prvtest.h"

namespace {

// Feeds statement lines as the first pass does: kind 1 PRIVDFL, 2 PRIVDEF
// (the PRIVDEF counter raised first), 3 continuation; then the UA check.
int feed(const std::vector<std::pair<int, std::string>>& stmts)
{
    // The first line that fails ends the loop, so its code is what the caller gets, and statements
    // after it in the list are not fed.
    for (const auto& [kind, text] : stmts) {
        // Both counters go up before the line is expanded. A continuation (kind 3) raises neither,
        // since it belongs to the statement before it.
        if (kind == 2) PRVCVT.count[kCntPrivdef]++;
        if (kind == 1) PRVCVT.count[kCntPrivdfl]++;
        int rc = C_prv_expdef(kind, text);
        if (rc != 0) return rc;
        // Reached only for a line that was accepted, and for continuation lines too, which can
        // still add keys to the label.
        C_prv_chkdef(kind);
    }
    return 0;
}

namespace masks_cases {

struct MaskCase {
    const char* what;
    std::vector<std::pair<int, std::string>> stmts;
    int code;          // result of the last statement
    uint32_t dflt;     // default mask afterwards
    uint32_t label0;   // mask of the first label afterwards (when code is 0)
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its type.
// Failures then show the case's words instead of raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.what; }

}  // namespace masks_cases
using masks_cases::MaskCase;

// Drive already brings in the gtest Test base, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class Masks : public Drive, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(Masks, StatementsGiveMaskOrCode)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(feed(c.stmts), c.code) << c.what;
    if (c.code == 0) {
        EXPECT_EQ(PRVTBL.dflt, c.dflt) << c.what;
        // Without a PRIVDEF there is no label, so slot 0 has nothing to compare and label0 in such
        // a row is only a filler.
        if (PRVCVT.count[kCntPrivdef] > 0) {
            EXPECT_EQ(PRVTBL.mask[0], c.label0) << c.what;
        }
    }
}

// Each key owns two bits from bit 31 down, the upper for A and the lower for P. ROPR is the ninth
// key, so ROPR=A is bit 31 - 2*8 = 15. A label starts from the default mask known at that moment;
// A and P add their bit, and N clears both. With default UA=A,ADD=P (90000000), the label's ADD=A
// adds 20000000 and gives B0000000. Rows with a nonzero code have their masks unchecked.
INSTANTIATE_TEST_SUITE_P(
    Table, Masks,
    ::testing::Values(
        MaskCase{"UA=A ADD=P ROPR=A sets bits 31 28 15", {{1, "PRIVDFL UA=A,ADD=P,ROPR=A"}}, 0, 0x90008000u, 0},
        MaskCase{"blanks around = and commas", {{1, "PRIVDFL UA = A , ADD = P"}}, 0, 0x90000000u, 0},
        MaskCase{"every key A", {{1, "PRIVDFL UA=A,ADD=A,UP=A,DEL=A,CH=A,ROS=A,ROR=A,ROPS=A,ROPR=A,PLS=A,LCKS=A,LCKR=A,RELS=A,RELR=A"}},
                 0, 0xAAAAAAA0u, 0},
        MaskCase{"N in PRIVDFL changes nothing", {{1, "PRIVDFL UA=A,DEL=N"}}, 0, 0x80000000u, 0},
        MaskCase{"label ADD=A over default ADD=P keeps both bits",
                 {{1, "PRIVDFL UA=A,ADD=P"}, {2, "PRIVDEF L1,ADD=A"}}, 0, 0x90000000u, 0xB0000000u},
        MaskCase{"label DEL=N clears default DEL=A", {{1, "PRIVDFL UA=A,DEL=A"}, {2, "PRIVDEF L1,DEL=N"}}, 0,
                 0x82000000u, 0x80000000u},
        MaskCase{"label DEL=N over DEL=N: nothing", {{1, "PRIVDFL UA=A,DEL=N"}, {2, "PRIVDEF L1,DEL=N"}}, 0,
                 0x80000000u, 0x80000000u},
        MaskCase{"N clears a P bit", {{1, "PRIVDFL UA=A,ADD=P"}, {2, "PRIVDEF L1,ADD=N"}}, 0, 0x90000000u,
                 0x80000000u},
        MaskCase{"key again in PRIVDFL is skipped", {{1, "PRIVDFL UA=A,ADD=A,ADD=P"}}, 0, 0xA0000000u, 0},
        MaskCase{"key again on a continuation line is skipped",
                 {{2, "PRIVDEF L1,UA=A,ADD=A"}, {3, "ADD=N,UP=P"}}, 0, 0, 0xA4000000u},
        MaskCase{"label before PRIVDFL starts from 0", {{2, "PRIVDEF L1,UA=A"}, {1, "PRIVDFL ADD=A"}}, 0,
                 0x20000000u, 0x80000000u},
        MaskCase{"label only", {{2, "PRIVDEF L1"}}, 0, 0, 0},
        MaskCase{"unknown key in PRIVDFL", {{1, "PRIVDFL ROPX=A"}}, 313, 0, 0},
        MaskCase{"unknown key in PRIVDEF", {{2, "PRIVDEF L1,ROPX=A"}}, 314, 0, 0},
        MaskCase{"bad value in PRIVDFL", {{1, "PRIVDFL UA=Y"}}, 313, 0, 0},
        MaskCase{"bad value in PRIVDEF", {{2, "PRIVDEF L1,UA=Y"}}, 314, 0, 0},
        MaskCase{"no = in PRIVDEF", {{2, "PRIVDEF L1,UA"}}, 314, 0, 0},
        MaskCase{"bad item on a PRIVDFL continuation", {{1, "PRIVDFL UA=A"}, {3, "XX=A"}}, 313, 0, 0},
        MaskCase{"bad parentheses", {{1, "PRIVDFL (UA=A"}}, 313, 0, 0},
        MaskCase{"PRIVDFL without items", {{1, "PRIVDFL"}}, 303, 0, 0},
        MaskCase{"PRIVDEF without label", {{2, "PRIVDEF"}}, 303, 0, 0},
        MaskCase{"two labels of one name", {{2, "PRIVDEF L1,UA=A"}, {2, "PRIVDEF L1,UA=P"}}, 304, 0, 0},
        MaskCase{"label failing the name rule", {{2, "PRIVDEF L/1,UA=A"}}, 409, 0, 0},
        MaskCase{"label longer than 8", {{2, "PRIVDEF LABEL1234,UA=A"}}, 413, 0, 0},
        MaskCase{"piece too long", {{1, "PRIVDFL UA=A," + std::string(80, 'X')}}, 313, 0, 0}));

TEST_F(Drive, ThreeHundredAndFirstLabelIsRefused)
{
    // The names L0 to L299 must all differ, because a repeated name would stop with 304 before the
    // limit of 300 labels is reached.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(feed({{2, prvtext::fmt("PRIVDEF L%d,UA=A", i)}}), 0) << i;
    EXPECT_EQ(feed({{2, "PRIVDEF L300,UA=A"}}), 307);
}

TEST_F(Drive, HundredthContinuationLineIsRefused)
{
    ASSERT_EQ(feed({{2, "PRIVDEF L1,UA=A"}}), 0);
    // ADD=A may be repeated because a key given again is skipped, not refused. That leaves the
    // number of lines as the only thing that can fail: 99 pass and the next gives 311.
    for (int i = 0; i < 99; ++i) ASSERT_EQ(C_prv_expdef(3, "ADD=A"), 0) << i;
    EXPECT_EQ(C_prv_expdef(3, "ADD=A"), 311);
    EXPECT_EQ(feed({{2, "PRIVDEF L2,UA=A"}}), 0) << "a new statement starts a new count";
}

TEST_F(Drive, LabelMaskLookup)
{
    // Both labels start from UA=P (40000000). RO adds UA=A and becomes C0000000; RW also adds UP=A
    // (08000000) and becomes C8000000. RO is defined second but looked up first, so the result has
    // to come from the name and not from the position.
    ASSERT_EQ(feed({{1, "PRIVDFL UA=P"}, {2, "PRIVDEF RW,UA=A,UP=A"}, {2, "PRIVDEF RO,UA=A"}}), 0);
    uint32_t m = 0;
    EXPECT_TRUE(C_prv_lblmask(prvtext::field<8>("RO"), &m));
    EXPECT_EQ(m, 0xC0000000u);
    EXPECT_TRUE(C_prv_lblmask(prvtext::field<8>("RW"), &m));
    EXPECT_EQ(m, 0xC8000000u);
    EXPECT_FALSE(C_prv_lblmask(prvtext::field<8>("NONE"), &m));
}

namespace masks_cases {

// The values follow the key order of the statements, UA first and RELR last: 2 for A, 1 for P, 0
// for neither.
struct ExpandCase {
    uint32_t mask;
    std::array<int, 14> values;
};

void PrintTo(const ExpandCase& c, std::ostream* os) { *os << prvtext::fmt("mask %08X", c.mask); }

}  // namespace masks_cases
using masks_cases::ExpandCase;

class Expand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(Expand, MaskBytesToValues)
{
    std::array<uint8_t, 4> b{};
    prvtext::put32(b.data(), GetParam().mask);
    std::array<int, 14> v{};
    EXPECT_EQ(C_prv_cvtprv(b, v), 0);
    EXPECT_EQ(v, GetParam().values);
}

// The pair of bits for a key is read with A taking precedence, so C0000000 gives 2 for UA, not 3.
// The lowest four bits belong to no key. In 00000060 the pairs 01 and 10 fall on the last two
// keys, which gives 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Expand,
    ::testing::Values(ExpandCase{0x00000000u, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      ExpandCase{0x90000000u, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      ExpandCase{0xC0000000u, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // both bits: A
                      ExpandCase{0xAAAAAA00u, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0}},
                      ExpandCase{0x55555550u, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                      ExpandCase{0x00000060u, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}}));

namespace masks_cases {

struct WarnCase {
    const char* line;
    bool warned;
};

void PrintTo(const WarnCase& c, std::ostream* os) { *os << c.line << (c.warned ? " warned" : " not warned"); }

}  // namespace masks_cases
using masks_cases::WarnCase;

class UaWarning : public Drive, public ::testing::WithParamInterface<WarnCase> {};

// Warning 306 goes to the log only, and the pass goes on.
TEST_P(UaWarning, LoggedNotShown)
{
    // The log has to be open before the statement is fed, because the warning goes nowhere else.
    open_log();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(feed({{2, GetParam().line}}), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");
    const bool warned = log().find("WARNING ALL ACCESS IS DENIED, BECAUSE 'UA' IS NOT 'A'.") != std::string::npos;
    EXPECT_EQ(warned, GetParam().warned) << GetParam().line;
}

// A label is warned about when some other key has A while UA does not. UA=P,PLS=P stays quiet
// because no key there has A.
INSTANTIATE_TEST_SUITE_P(Table, UaWarning,
                         ::testing::Values(WarnCase{"PRIVDEF L1,UA=N,PLS=A", true}, WarnCase{"PRIVDEF L1,UA=P,RELS=A", true},
                                           WarnCase{"PRIVDEF L1,UA=A,PLS=A", false},
                                           WarnCase{"PRIVDEF L1,UA=P,PLS=P", false}));

}  // namespace
