// Tests of the messages and console texts: the table of 90 messages with
// their Japanese twins, showing and listing a message, the help text and the
// start and end lines.
#include <map>
#include <regex>
#include <set>

#include "prvtest.h"
#include "winkrnl.h"

namespace {

// True when the bytes are valid Shift-JIS (single bytes 0x00-0x7F and
// 0xA1-0xDF; lead bytes 0x81-0x9F, 0xE0-0xFC with trail bytes 0x40-0x7E,
// 0x80-0xFC). Counts the double-byte characters.
bool valid_sjis(std::string_view s, int* doubles)
{
    *doubles = 0;
    // Walks by character, not by byte: a lead byte pulls in its trail byte inside the loop.
    // "\x83G" is one step, with G (0x47) as a valid trail, and counts one double.
    for (size_t i = 0; i < s.size(); ++i) {
        // Plain char may be signed, and then 0x83 would be negative and pass the test for c <
        // 0x80.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
        if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) return false;
        // A lead byte at the very end has no trail byte, as happens when a text is cut in the
        // middle of a character.
        if (++i >= s.size()) return false;
        const auto t = static_cast<unsigned char>(s[i]);
        if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
        ++*doubles;
    }
    return true;
}

// The printf conversions of a text, in order.
std::vector<std::string> fields(const std::string& s)
{
    // Static, so the expression is compiled once for all calls. The final % in the set makes "%%"
    // count as a field too, and a blank is accepted as a flag just as printf does.
    static const std::regex conv("%[-+ #0]*[0-9]*(\\.[0-9]+)?[hl]*[diouxXfeEgGcsp%]");
    std::vector<std::string> out;
    // A default-built iterator marks the end. Matches come from left to right, so two texts with
    // the same fields in another order compare unequal, as they must, since the arguments are
    // passed in one fixed order.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), conv); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

TEST(PrvMessages, TableHasNinetyCodesOfTheSevenClasses)
{
    // Indexed by class, the code divided by 100; class 0 does not exist. The sizes add up to
    // 19+11+16+20+10+8+6 = 90.
    const std::array<int, 8> size = {0, 19, 11, 16, 20, 10, 8, 6};
    std::set<int> seen;
    for (const auto& m : C_prv_msgtable()) {
        ASSERT_TRUE(seen.insert(m.code).second) << m.code;
        const int cls = m.code / 100, idx = m.code % 100;
        // These two must be ASSERTs, because cls is used as an index into size just below.
        ASSERT_GE(cls, 1);
        ASSERT_LE(cls, 7);
        EXPECT_LT(idx, size[static_cast<size_t>(cls)]) << m.code;
    }
    // No code occurs twice and each index lies below its class size, so a total of 90 means that
    // every class is filled without a gap. Class 1, for example, must run from 100 to 118.
    EXPECT_EQ(seen.size(), 90u);
}

// The 90 English texts as the message table of the tool fixes them.
TEST(PrvMessages, EnglishTextsAsGiven)
{
    const std::map<int, std::string> want = {
        {100, "ERROR   UNABLE TO OPEN PRIVILEGE DEFINITION FILE."},
        {101, "ERROR   UNABLE TO OPEN PRIVILEGE FILE."},
        {102, "ERROR   UNABLE TO OPEN LOG FILE."},
        {103, "ERROR   UNABLE TO OPEN WORK FILE."},
        {104, "ERROR   UNABLE TO READ PRIVILEGE DEFINITION FILE."},
        {105, "ERROR   UNABLE TO READ PRIVILEGE FILE."},
        {106, "ERROR   UNABLE TO READ LOG FILE."},
        {107, "ERROR   INVALID PRIVILEGE DEFINITION FILE."},
        {108, "ERROR   UNABLE TO WRITE PRIVILEGE DEFINITION FILE."},
        {109, "ERROR   UNABLE TO WRITE PRIVILEGE FILE."},
        {110, "ERROR   UNABLE TO WRITE LOG FILE."},
        {111, "ERROR   UNABLE TO WRITE WORK FILE."},
        {112, "ERROR   UNABLE TO CLOSE PRIVILEGE DEFINITION FILE."},
        {113, "ERROR   UNABLE TO CLOSE PRIVILEGE FILE."},
        {114, "ERROR   UNABLE TO CLOSE LOG FILE."},
        {115, "ERROR   UNABLE TO CLOSE WORK FILE."},
        {116, "ERROR   UNABLE TO RENAME TO PRPRPRPR.PR4"},
        {117, "ERROR   UNABLE TO DELETE WORK FILE."},
        {118, "ERROR   UNABLE TO DELETE ORIGINAL PRIVILEGE FILE."},
        {200, "ERROR   GROUP NAME IS NOT DEFINED."},
        {201, "ERROR   ILLEGAL DEFINITION OF GROUP NAME."},
        {202, "ERROR   PART NUMBER FIELD IS NOT DEFINED."},
        {203, "ERROR   ILLEGAL DEFINITION OF PART NUMBER FIELD."},
        {204, "ERROR   ILLEGAL DEFINITION OF USER NAME."},
        {205, "ERROR   DEFINITIONS USER EXCEEDS 254."},
        {206, "ERROR   USER IS NOT DEFINED."},
        {207, "ERROR   SAME GROUP ALREADY DEFINITION."},
        {208, "ERROR   SAME USER ALREADY DEFINITION."},
        {209, "ERROR   DEFINITIONS GROUP EXCEEDS 32000."},
        {210, "ERROR   UNABLE TO ALLOCATE WORK MEMORY."},
        {300, "ERROR   MASTER USER-ID IS NOT DEFINED."},
        {301, "ERROR   MASTER PASSWORD IS NOT DEFINED."},
        {302, "ERROR   INVALID DATA IN PRIVUSE KEYWORD LINE."},
        {303, "ERROR   PRIVDEF LABEL IS NOT DEFINED."},
        {304, "ERROR   PRIVDEF LABEL IS ALREADY DEFINED."},
        {305, "ERROR   NO DATA EXIST IN PRIVDEF CONTINUE LINE."},
        {306, "WARNING ALL ACCESS IS DENIED, BECAUSE 'UA' IS NOT 'A'."},
        {307, "ERROR   PRIVDEF KEYWORD EXCEEDS THE LIMIT."},
        {308, "ERROR   NO DATA EXIST IN COMGROUP KEYWORD LINE."},
        {309, "ERROR   COMGROUP LABEL IS NOT DEFINED."},
        {310, "ERROR   ILLEGAL DEFINITION OF COMGROUP LABEL."},
        {311, "ERROR   TOO MANY CONTINUATION LINES."},
        {312, "ERROR   ILLEGAL DATA IN COMGROUP KEYWORD LINE."},
        {313, "ERROR   ILLEGAL DATA IN PRIVDFL KEYWORD LINE."},
        {314, "ERROR   ILLEGAL DATA IN PRIVDEF KEYWORD LINE."},
        {315, "ERROR   COMGROUP LABEL IS ALREADY DEFINED."},
        {400, "ERROR   USER-ID IS NOT DEFINED."},
        {401, "ERROR   INVALID USER-ID."},
        {402, "ERROR   USER-ID IS ALREADY DEFINED."},
        {403, "ERROR   PASSWORD IS NOT DEFINED."},
        {404, "ERROR   INVALID PASSWORD."},
        {405, "ERROR   ILLEGAL DEFINITION OF USER-ID OR PASSWORD."},
        {406, "ERROR   ILLEGAL DATA IN IDENTRY KEYWORD LINE."},
        {407, "ERROR   SPECIFIED USER IS NOT FOUND."},
        {408, "ERROR   ILLEGAL DEFINITION OF GROUP NAME."},
        {409, "ERROR   ILLEGAL DEFINITION OF LABEL."},
        {410, "ERROR   ILLEGAL DEFINITION OF USER."},
        {411, "ERROR   GROUP NAME EXCEEDS 4 CHARACTERS."},
        {412, "ERROR   USER NAME EXCEEDS 6 CHARACTERS."},
        {413, "ERROR   LABEL NAME EXCEEDS 8 CHARACTERS."},
        {414, "ERROR   SPECIFIED LABEL IS NOT EXIST."},
        {415, "ERROR   SPECIFIED COMGROUP LABEL IS NOT EXIST."},
        {416, "ERROR   SPECIFIED GROUP IS NOT FOUND."},
        {417, "ERROR   SPECIFIED USER IS NOT FOUND."},
        {418, "ERROR   IDENTRY DATA IS TOO LONG."},
        {419, "WARNING NOT AUTHORIZED TO ANY GROUP,USER."},
        {500, "ERROR   NO LINE EXIST 'GROUPDEF' BLOCK."},
        {501, "ERROR   NO LINE EXIST 'MASTERID' BLOCK."},
        {502, "ERROR   MANY LINE EXISTS 'MASTERID' BLOCK."},
        {503, "ERROR   NO LINE EXIST 'PRIVUSE' BLOCK."},
        {504, "ERROR   MANY LINE EXISTS 'PRIVUSE' BLOCK."},
        {505, "ERROR   NO LINE EXIST 'PRIVDFL' BLOCK."},
        {506, "ERROR   MANY LINE EXISTS 'PRIVDFL' BLOCK."},
        {507, "ERROR   NO LINE EXIST 'COMGROUP' BLOCK."},
        {508, "ERROR   NO LINE EXIST 'PRIVDEF' BLOCK."},
        {509, "ERROR   NO LINE EXIST 'IDENTRY' BLOCK."},
        {600, "ERROR   UNABLE TO OPEN PRIVILEGE FILE."},
        {601, "ERROR   UNABLE TO READ PRIVILEGE FILE."},
        {602, "ERROR   UNABLE TO CLOSE PRIVILEGE FILE."},
        {603, "ERROR   PRIVILEGE FILE IS ILLEGAL."},
        {604, "ERROR   MASTER USER-ID IS NOT SPECIFIED."},
        {605, "ERROR   MASTER PASSWORD IS NOT SPECIFIED."},
        {606, "ERROR   ILLEGAL MASTER USER-ID SPECIFIED."},
        {607, "ERROR   ILLEGAL MASTER PASSWORD SPECIFIED."},
        {700, "ERROR   UNABLE TO GET CURRENT FILE PATH."},
        {701, "ERROR   DIRECTORY QZHOME NOT EXIST OR FILE I/O ERROR."},
        {702, "ERROR   UNABLE TO FOUND QZVOL."},
        {703, "ERROR   ILLEGAL QZVOL SPECIFIED."},
        {704, "ERROR   UNABLE TO GET WORK STATION-ID."},
        {705, "ERROR   PERMISSION IS DENIED."},
    };
    // A map silently drops a second entry with the same key, so this catches a code typed twice in
    // the list above.
    ASSERT_EQ(want.size(), 90u);
    std::set<int> seen;
    for (const auto& m : C_prv_msgtable()) {
        seen.insert(m.code);
        auto it = want.find(m.code);
        // Must stop the test here, since the next line reads through the iterator.
        ASSERT_NE(it, want.end()) << m.code;
        EXPECT_EQ(std::string(m.english), it->second) << m.code;
    }
    // Every code seen is in the list, so equal counts also prove that none of the listed codes is
    // absent from the table.
    EXPECT_EQ(seen.size(), want.size());
}

// Every message, console line, help line and caption has a Japanese twin:
// valid Shift-JIS, really Japanese, within the same length, with the same
// printf fields; messages start with the Japanese word for error or warning.
// Only the form of the Japanese texts is fixed, not their wording.
TEST(PrvMessages, JapaneseTwins)
{
    // Three double-byte characters and two blanks make the same 8 bytes as "ERROR   ", so the text
    // after the word starts in the same column in both languages.
    const std::string error_ja = "\x83G\x83\x89\x81[  ";  // "error" and two blanks: 8 bytes
    const std::string warn_ja = "\x8Cx\x8D\x90    ";       // "warning" and four blanks: 8 bytes
    // A copy, so that the three messages kept outside the table can be appended and go through the
    // same checks.
    std::vector<PrvMsgText> all(C_prv_msgtable().begin(), C_prv_msgtable().end());
    all.push_back(C_prv_longmsg());
    all.push_back(C_prv_bommsg());
    all.push_back(C_prv_crmsg());
    std::set<int> codes;
    for (const auto& m : all) {
        EXPECT_TRUE(codes.insert(m.code).second) << m.code << ": one text per code";
        // Building a std::string from a null pointer is undefined, so a missing twin has to end
        // the test first.
        ASSERT_NE(m.japanese, nullptr) << m.code;
        const std::string en = m.english, ja = m.japanese;
        int doubles = 0;
        EXPECT_TRUE(valid_sjis(ja, &doubles)) << m.code;
        // The warning word alone has two double-byte characters, so a warning also needs some
        // Japanese after it.
        EXPECT_GT(doubles, 2) << m.code;
        // Counted in bytes, with two for each double-byte character, because the message slots are
        // 71 bytes wide.
        EXPECT_LE(ja.size(), 71u) << m.code;
        EXPECT_EQ(fields(ja), fields(en)) << m.code;
        // The English text decides which word is due: rfind with position 0 only tests the start
        // of the string.
        EXPECT_EQ(ja.substr(0, 8), en.rfind("ERROR", 0) == 0 ? error_ja : warn_ja) << m.code;
    }
    EXPECT_EQ(codes.size(), 93u) << "the 90 of the table, the over-long line, the byte-order mark, the bare CR";
    // The console texts are numbered from 0 up to kTxCount. Language 2 is English and 1 is
    // Japanese, as in PRVSET.language.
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
    // The language has to be set before C_prv_msgini, which fills the slots in that language. Slot
    // i belongs to row i of the table.
    for (int lang : {1, 2}) {
        PRVSET.language = lang;
        C_prv_msgini();
        auto table = C_prv_msgtable();
        for (size_t i = 0; i < table.size(); ++i) {
            const std::string slot(PRVMSG.text[i].data());
            // The slot is read up to its terminating zero, so this checks the terminator as well
            // as the padding.
            ASSERT_EQ(slot.size(), 71u) << table[i].code;
            const std::string want = lang == 1 ? table[i].japanese : table[i].english;
            EXPECT_EQ(slot.substr(0, want.size()), want);
            // Looks for a non-blank behind the text. "ERROR   INVALID PASSWORD." has 25
            // characters, so the other 46 must be blanks; a text that fills the slot leaves
            // nothing to search and passes too.
            EXPECT_EQ(slot.find_first_not_of(' ', want.size()), std::string::npos);
        }
    }
}

// A message of class 1 is listed when it arises while the log is open (as
// here); classes 6 and 7 never are.
namespace messages_cases {

// The flags are independent of each other: a warning is logged but not shown, while a message of
// class 6 is shown with the help but not logged.
struct ShowCase {
    int code;
    bool console;   // printed on the console
    bool logged;    // written to the log
    bool help;      // help text follows
};

void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.code << (c.console ? " console" : "") << (c.logged ? " log" : "") << (c.help ? " help" : "");
}

}  // namespace messages_cases
using messages_cases::ShowCase;

class ShowMessage : public Drive, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowMessage, ConsoleAndLogByClass)
{
    const ShowCase& c = GetParam();
    // Opened for the cases that must not be logged as well, so that an empty log there comes from
    // the message class and not from a closed log.
    open_log();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(C_prv_putmsg(c.code), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::string text;
    for (const auto& m : C_prv_msgtable())
        if (m.code == c.code) text = m.english;
    // Padded here by hand to the slot width, so the comparisons below cover the trailing blanks
    // too.
    text.resize(71, ' ');
    // The position must be 0: the message comes first, and help text, if any, follows it.
    EXPECT_EQ(out.find(text + "\n") == 0, c.console) << c.code;
    // The whole log is compared, so nothing else may be written to it. Lines in the log end with
    // CR LF, on the console with a bare LF.
    EXPECT_EQ(log() == text + "\r\n", c.logged) << c.code;
    EXPECT_EQ(out.find("  EXAMPLE  qzprvgen (Master User-ID) (Master Password)") != std::string::npos, c.help) << c.code;
    if (c.help) {
        // One line for the message and nine for the help, counting the empty lines at its start
        // and end.
        EXPECT_EQ(prvtest::lines(out).size(), 1u + 9u);
    }
}

// The warnings 306 and 419 go to the log only. 604 and 607 bring the help text, while 701 is
// printed alone and not logged.
INSTANTIATE_TEST_SUITE_P(Table, ShowMessage,
                         ::testing::Values(ShowCase{100, true, true, false}, ShowCase{104, true, true, false},
                                           ShowCase{207, true, true, false},
                                           ShowCase{306, false, true, false}, ShowCase{419, false, true, false},
                                           ShowCase{509, true, true, false}, ShowCase{604, true, false, true},
                                           ShowCase{607, true, false, true}, ShowCase{701, true, false, false}));

// The message of an over-long line names the line by the number the log
// gives it (empty and remark lines are not counted) and the line length in
// force, padded like the others, in both languages; the log ends with that
// line, also when what was kept of it is blank, then the message.
TEST_F(Drive, LongLineMessageNamesLineAndLength)
{
    struct Case {
        const char* what;
        std::string definition;
        const char* listed;  // the log's line of the cut line
    };
    // In the first case the statement start has 20 characters, the blanks 40 and the users 26, so
    // the line is 86 long and is cut among the users. In the second, 80 blanks push U2 past the
    // limit and only blanks are kept. Both cut lines are numbered 2, although each is the fourth
    // line of its file, because the remark and the empty line do not count.
    const Case cases[] = {
        {"a statement cut", "GROUPDEF G1,(20,AA),U1\n\n* note\nGROUPDEF G2,(20,AA)," + std::string(40, ' ') +
                                "U1,U2,U3,U4,U5,U6,U7,U8,U9\n",
         "000002  GROUPDEF G2,(20,AA),"},
        {"a blank kept part", "* note\nGROUPDEF G1,(20,AA),U1\n\n" + std::string(80, ' ') + "U2\n", "000002  "},
    };
    for (const Case& c : cases) {
        prvtest::write_text(home / "PRVDEF.SYS", c.definition);
        for (int lang : {2, 1}) {
            SCOPED_TRACE(std::string(c.what) + (lang == 1 ? ", Japanese" : ", English"));
            std::string out;
            // The tool ends with the message code itself as its result. The definition file stays
            // the same for both languages; only the switch changes.
            EXPECT_EQ(prvtest::run_tool(home, nullptr, {lang == 1 ? "-LANG_J" : "-LANG_E"}, &out), kMsgLongLine);
            EXPECT_EQ(C_prv_longline(), 2);
            // The arguments are the line number and then the length, the order in which both
            // language texts must have their fields.
            const std::string text =
                prvtext::fmt(lang == 1 ? C_prv_longmsg().japanese : C_prv_longmsg().english, 2, 80);
            // Has to be an ASSERT: the sizes are unsigned, so 71 - text.size() would wrap to a
            // huge count for a longer text.
            ASSERT_LE(text.size(), 71u);
            EXPECT_NE(out.find(text + std::string(71 - text.size(), ' ') + "\n"), std::string::npos) << out;
            // Only the English wording is fixed; the Japanese text is compared with the program's
            // own.
            if (lang == 2) {
                EXPECT_EQ(text, "ERROR   DEFINITION FILE LINE 2 EXCEEDS 80 CHARACTERS.");
            }
            auto l = prvtest::lines(log());
            // Exactly three lines: the good statement, the cut line and the message. This also
            // means that the second run starts a new log rather than adding to the first one.
            ASSERT_EQ(l.size(), 3u);
            EXPECT_EQ(l[1].rfind(c.listed, 0), 0u) << "the cut line is listed last: " << l[1];
            EXPECT_EQ(l[2], text + std::string(71 - text.size(), ' '));
        }
    }
}

TEST_F(Drive, NoLogShowsOnConsoleOnly)
{
    // The log is open and 207 is normally listed, so only the nolog switch can keep the log empty
    // here.
    open_log();
    PRVSET.nolog = 1;
    ::testing::internal::CaptureStdout();
    C_prv_putmsg(207);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("SAME GROUP ALREADY DEFINITION."), std::string::npos);
    EXPECT_EQ(log(), "");
}

TEST_F(Drive, CodeOutsideTableShowsEmptyLine)
{
    ::testing::internal::CaptureStdout();
    // 199 has a valid class, but its index lies beyond the 19 messages of class 1. The result is a
    // bare line end, without the 71 blanks of a padded slot.
    C_prv_putmsg(199);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n");
}

TEST_F(Drive, StartEndAndHelpLines)
{
    ::testing::internal::CaptureStdout();
    // The three calls are captured as one string, which also fixes the empty lines between the
    // texts. The expected texts are English, so the test relies on the language the fixture leaves
    // set.
    C_prv_disp1(1);
    C_prv_disp1(2);
    C_prv_disp1(3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nNOW PROCESSING ...\nSUCCESSFULLY ENDED !\n\nERROR DETECTED  ABNORMALLY ENDED !\n\n");
    ::testing::internal::CaptureStdout();
    C_prv_hlpmsg();
    auto l = prvtest::lines(::testing::internal::GetCapturedStdout());
    // Seven lines of text between two empty ones.
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[2], "    If QZHOME/ under the current drive  already has PRPRPRPR.PR4,");
    EXPECT_EQ(l[8], "");
    // C_prv_msgini is not called again after this change: the help text is chosen by the language
    // in force when it is printed, unlike the message slots.
    PRVSET.language = 1;
    ::testing::internal::CaptureStdout();
    C_prv_hlpmsg();
    l = prvtest::lines(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(l.size(), 10u) << "eight Japanese lines between two empty lines";
}

TEST_F(Drive, LanguageFromCodePage)
{
    // 932 and 942 are Japanese code pages. 950 is Traditional Chinese and shows that a double-byte
    // page alone is not enough to select Japanese.
    for (auto [oem, lang] : {std::pair{932u, 1}, std::pair{942u, 1}, std::pair{437u, 2}, std::pair{950u, 2}}) {
        // The second page stays at 1252 throughout, so the answer can only come from the OEM page.
        qzk::set_code_pages(oem, 1252);
        EXPECT_EQ(C_prv_cklang(), lang) << oem;
    }
    // The code pages outlive the loop, and without the reset later tests would run with 950.
    // EXPECT in the loop does not leave the test, so this line is reached after a mismatch too.
    qzk::reset();
}

}  // namespace
