// Tests of the messages and console texts: the table of 90 messages with
// their Japanese twins, showing and listing a message, the help text and the
// start and end lines.
#include <map>
#include <regex>
#include <set>

#include "prvtest.h"
#include "winkrnl.h"

namespace {

using prvtest::Drive;

// True when the bytes are valid Shift-JIS (single bytes 0x00-0x7F and
// 0xA1-0xDF; lead bytes 0x81-0x9F, 0xE0-0xFC with trail bytes 0x40-0x7E,
// 0x80-0xFC). Counts the double-byte characters.
bool valid_sjis(std::string_view s, int* doubles)
{
    *doubles = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
        if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) return false;
        // Stepping to the trail byte here lets the loop's own ++i land on the next character. A
        // lead byte at the very end has no trail byte and makes the text invalid.
        if (++i >= s.size()) return false;
        const auto t = static_cast<unsigned char>(s[i]);
        // A trail byte may look like ASCII: in 0x83 0x47 the second byte is 'G', yet both form one
        // character.
        if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
        ++*doubles;
    }
    return true;
}

// The printf conversions of a text, in order.
std::vector<std::string> fields(const std::string& s)
{
    // The closing % in the last set takes "%%" as one conversion. A blank counts as a flag, so
    // "100% done" would yield the field "% d".
    static const std::regex conv("%[-+ #0]*[0-9]*(\\.[0-9]+)?[hl]*[diouxXfeEgGcsp%]");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), conv); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

TEST(PrvMessages, TableHasNinetyCodesOfTheSevenClasses)
{
    // Codes per class, indexed by code / 100; entry 0 is a filler because classes start at 1. The
    // sizes add up to 19+11+16+20+10+8+6 = 90, so 90 distinct codes within these limits leave no
    // gap in any class.
    const std::array<int, 8> size = {0, 19, 11, 16, 20, 10, 8, 6};
    std::set<int> seen;
    for (const auto& m : C_prv_msgtable()) {
        ASSERT_TRUE(seen.insert(m.code).second) << m.code;
        const int cls = m.code / 100, idx = m.code % 100;
        // These two must stop the test, since cls indexes the size array just below.
        ASSERT_GE(cls, 1);
        ASSERT_LE(cls, 7);
        EXPECT_LT(idx, size[static_cast<size_t>(cls)]) << m.code;
    }
    EXPECT_EQ(seen.size(), 90u);
}

TEST(PrvMessages, EnglishTextsAsGiven)
{
    const std::map<int, std::string> some = {
        {100, "ERROR   UNABLE TO OPEN PRIVILEGE DEFINITION FILE."},
        {116, "ERROR   UNABLE TO RENAME TO PRPRPRPR.PR4"},
        {306, "WARNING ALL ACCESS IS DENIED, BECAUSE 'UA' IS NOT 'A'."},
        {419, "WARNING NOT AUTHORIZED TO ANY GROUP,USER."},
        {701, "ERROR   DIRECTORY QZHOME NOT EXIST OR FILE I/O ERROR."},
    };
    for (const auto& m : C_prv_msgtable()) {
        const std::string en = m.english;
        EXPECT_LE(en.size(), 71u) << m.code;
        // rfind with position 0 matches only at the start. Both prefixes are 8 bytes, so the
        // wording starts in the same column.
        EXPECT_TRUE(en.rfind("ERROR   ", 0) == 0 || en.rfind("WARNING ", 0) == 0) << m.code;
        if (auto it = some.find(m.code); it != some.end()) {
            EXPECT_EQ(en, it->second);
        }
    }
}

// Every message, console line, help line and caption has a Japanese twin:
// valid Shift-JIS, really Japanese, within the same length, with the same
// printf fields; messages start with the Japanese word for error or warning.
TEST(PrvMessages, JapaneseTwins)
{
    // G, [ and x are second bytes of double-byte characters, written as letters. None is a hex
    // digit, so each also ends the \x escape before it.
    const std::string error_ja = "\x83G\x83\x89\x81[  ";  // "error" and two blanks: 8 bytes
    const std::string warn_ja = "\x8Cx\x8D\x90    ";       // "warning" and four blanks: 8 bytes
    for (const auto& m : C_prv_msgtable()) {
        const std::string en = m.english, ja = m.japanese;
        int doubles = 0;
        EXPECT_TRUE(valid_sjis(ja, &doubles)) << m.code;
        // The warning word is two double-byte characters, so a warning needs at least one more
        // after its prefix.
        EXPECT_GT(doubles, 2) << m.code;
        EXPECT_LE(ja.size(), 71u) << m.code;
        // Order matters as well as kind: arguments passed in the English order would otherwise
        // meet the wrong conversion.
        EXPECT_EQ(fields(ja), fields(en)) << m.code;
        EXPECT_EQ(ja.substr(0, 8), en.rfind("ERROR", 0) == 0 ? error_ja : warn_ja) << m.code;
    }
    for (int t = 0; t < kTxCount; ++t) {
        const std::string en = C_prv_text(static_cast<PrvText>(t), 2), ja = C_prv_text(static_cast<PrvText>(t), 1);
        int doubles = 0;
        EXPECT_TRUE(valid_sjis(ja, &doubles)) << t;
        EXPECT_GT(doubles, 0) << t;
        EXPECT_EQ(fields(ja), fields(en)) << t;
        EXPECT_LE(ja.size(), 128u) << t;
    }
}

TEST_F(Drive, MessageSlotsArePaddedToSeventyOne)
{
    for (int lang : {1, 2}) {
        PRVSET.language = lang;
        // The slots take their language when this runs, so PRVSET.language must be set first. The
        // second pass also shows that a new run replaces the earlier texts.
        C_prv_msgini();
        auto table = C_prv_msgtable();
        for (size_t i = 0; i < table.size(); ++i) {
            // Reading up to the NUL means a size of 71 also proves that the terminator directly
            // follows the padding.
            const std::string slot(PRVMSG.text[i].data());
            ASSERT_EQ(slot.size(), 71u) << table[i].code;
            const std::string want = lang == 1 ? table[i].japanese : table[i].english;
            EXPECT_EQ(slot.substr(0, want.size()), want);
            // For a text of the full 71 bytes the search starts at the end of the slot and finds
            // nothing, which passes.
            EXPECT_EQ(slot.find_first_not_of(' ', want.size()), std::string::npos);
        }
    }
}

struct ShowCase {
    int code;
    bool console;   // printed on the console
    bool logged;    // written to the log
    bool help;      // help text follows
};

// WithParamInterface adds only the parameter, because Drive already brings the test base class;
// TestWithParam would bring it in twice.
class ShowMessage : public Drive, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowMessage, ConsoleAndLogByClass)
{
    const ShowCase& c = GetParam();
    open_log();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(C_prv_putmsg(c.code), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::string text;
    for (const auto& m : C_prv_msgtable())
        if (m.code == c.code) text = m.english;
    text.resize(71, ' ');
    // Comparing two truth values checks both ways: a message shown where none is expected fails
    // too.
    EXPECT_EQ(out.find(text + "\n") == 0, c.console) << c.code;
    EXPECT_EQ(log() == text + "\r\n", c.logged) << c.code;
    EXPECT_EQ(out.find("  EXAMPLE  qzprvgen (Master User-ID) (Master Password)") != std::string::npos, c.help) << c.code;
    if (c.help) {
        // One message line plus the nine lines of the English help text.
        EXPECT_EQ(prvtest::lines(out).size(), 1u + 9u);
    }
}

// Each class from 1 to 7 has a case: 1 and 7 go to the console, 2 and 5 to console and log, 3 and
// 4 to the log, 6 to the console with help.
INSTANTIATE_TEST_SUITE_P(Table, ShowMessage,
                         ::testing::Values(ShowCase{100, true, false, false}, ShowCase{207, true, true, false},
                                           ShowCase{306, false, true, false}, ShowCase{419, false, true, false},
                                           ShowCase{509, true, true, false}, ShowCase{604, true, false, true},
                                           ShowCase{607, true, false, true}, ShowCase{701, true, false, false}));

TEST_F(Drive, NoLogShowsOnConsoleOnly)
{
    open_log();
    // Code 207 normally goes to both places, and the log is already open, so an empty log is due
    // to this switch.
    PRVSET.nolog = 1;
    ::testing::internal::CaptureStdout();
    C_prv_putmsg(207);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("SAME GROUP ALREADY DEFINITION."), std::string::npos);
    EXPECT_EQ(log(), "");
}

TEST_F(Drive, CodeOutsideTableShowsEmptyLine)
{
    ::testing::internal::CaptureStdout();
    // Class 1 ends at 118, so 199 has no entry. The line is truly empty, not 71 blanks.
    C_prv_putmsg(199);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n");
}

TEST_F(Drive, StartEndAndHelpLines)
{
    ::testing::internal::CaptureStdout();
    C_prv_disp1(1);
    C_prv_disp1(2);
    C_prv_disp1(3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nNOW PROCESSING ...\nSUCCESSFULLY ENDED !\n\nERROR DETECTED  ABNORMALLY ENDED !\n\n");
    ::testing::internal::CaptureStdout();
    C_prv_hlpmsg();
    auto l = prvtest::lines(::testing::internal::GetCapturedStdout());
    // Must stop the test on a short list, as l[8] is read below.
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[2], "    If QZHOME/ under the current drive  already has PRPRPRPR.PR4,");
    EXPECT_EQ(l[8], "");
    // The help text follows the language at once, without another C_prv_msgini.
    PRVSET.language = 1;
    ::testing::internal::CaptureStdout();
    C_prv_hlpmsg();
    l = prvtest::lines(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(l.size(), 10u) << "eight Japanese lines between two empty lines";
}

TEST_F(Drive, LanguageFromCodePage)
{
    // 932 and 942 are Japanese code pages. 950 is Chinese, so a double-byte page alone does not
    // select Japanese.
    for (auto [oem, lang] : {std::pair{932u, 1}, std::pair{942u, 1}, std::pair{437u, 2}, std::pair{950u, 2}}) {
        qzk::set_code_pages(oem, 1252);
        EXPECT_EQ(C_prv_cklang(), lang) << oem;
    }
    // The code pages set above outlive the loop, so they are put back for the tests that follow.
    qzk::reset();
}

}  // namespace
