// Tests of the definition file reader: line reading, normalisation, the
// statement readers, the work files of a realistic definition, a case table
// of one-line mistakes, the handling of the work files and hostile input.
#include <map>
#include <random>

#include "dump.h"
#include "prvtest.h"
#include "qzprvgen/qzidxutl/sort.h"

namespace {

// ---------------------------------------------------------------------------
// Line reading
// ---------------------------------------------------------------------------

class LineReader : public Drive {
protected:
    // All lines of the text as the reader returns them; in *cut the indexes
    // of the lines that lost more than blanks, in *bare those that hold a
    // carriage return not followed by their line feed.
    std::vector<std::string> read_all(const std::string& text, int linelen = 80, std::vector<size_t>* cut = nullptr,
                                      std::vector<size_t>* bare = nullptr)
    {
        prvtest::write_text(home / "IN.TXT", text);
        int h = -1;
        EXPECT_EQ(C_prv_open(C_prv_path("IN.TXT").c_str(), kOpRead, 0, 0, &h), 0);
        C_prv_rdreset();
        long left = static_cast<long>(text.size());
        std::vector<std::string> out;
        std::string line;
        int len = 0, rc;
        while ((rc = C_prv_gtline(h, linelen, line, &len, &left)) == 0 || rc == kLineCut || rc == kLineBareCr) {
            EXPECT_EQ(len, static_cast<int>(line.size()));
            if (rc == kLineCut && cut) cut->push_back(out.size());
            if (rc == kLineBareCr && bare) bare->push_back(out.size());
            out.push_back(line);
        }
        EXPECT_EQ(rc, 1);
        C_prv_close(h);
        return out;
    }
};

TEST_F(LineReader, LineEndsAndLastLine)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(read_all("A\nB\r\nC"), (V{"A", "B", "C"}));
    EXPECT_EQ(read_all("A\r\n\r\nB\r\n"), (V{"A", "", "B"}));
    EXPECT_EQ(read_all(""), V{});
    // A carriage return followed by anything but the line feed marks its
    // line (the bytes are returned as they are); one just before the line
    // feed or at the end of the file is a line end.
    struct Case {
        std::string text;
        V lines;
        std::vector<size_t> bare;
    };
    for (const Case& c : {Case{"A\rB\n", {"A\rB"}, {0}}, Case{"A\rB\rC\r", {"A\rB\rC"}, {0}},
                          Case{"A\r\r\nB\r\n", {"A\r", "B"}, {0}}, Case{"A\r\nB\rC\nD\r", {"A", "B\rC", "D"}, {1}},
                          Case{"A\r", {"A"}, {}}, Case{"A\r\nB\r\n", {"A", "B"}, {}},
                          Case{std::string(100, 'X') + "\rY\n", {std::string(80, 'X')}, {0}}}) {
        std::vector<size_t> bare;
        EXPECT_EQ(read_all(c.text, 80, nullptr, &bare), c.lines) << c.text;
        EXPECT_EQ(bare, c.bare) << c.text;
    }
}

TEST_F(LineReader, LongLineIsCutAtTheLineLength)
{
    const std::string l100(100, 'X');
    std::vector<size_t> cut;
    auto l = read_all(l100 + "\r\nNEXT\r\n", 80, &cut);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], std::string(80, 'X'));
    EXPECT_EQ(l[1], "NEXT");
    EXPECT_EQ(cut, std::vector<size_t>{0});
    l = read_all(l100 + "\n", 21);
    EXPECT_EQ(l[0], std::string(21, 'X'));
}

// What is cut off decides whether the line lost anything: blanks and the
// carriage return of the line end do not count, anything else does.
TEST_F(LineReader, CutOffPartWithMoreThanBlanksIsReported)
{
    // A carriage return in the cut-off part that another byte follows marks
    // the line as holding a bare carriage return, which wins over the cut.
    struct Case {
        std::string text;
        bool lost, bare;
    };
    const std::string l80(80, 'Y');
    for (const Case& c : {Case{l80 + "\r\n", false, false}, Case{l80 + "      \r\n", false, false},
                          Case{l80 + "      ", false, false}, Case{l80 + "   Z\r\n", true, false}, Case{l80 + "Z", true, false},
                          Case{l80 + "\r\r\n", false, true}, Case{l80 + "\rZ\n", false, true},
                          Case{l80 + "\t\n", true, false}}) {
        std::vector<size_t> cut, bare;
        auto l = read_all(c.text, 80, &cut, &bare);
        ASSERT_EQ(l.size(), 1u) << c.text.substr(80);
        EXPECT_EQ(l[0], l80);
        EXPECT_EQ(!cut.empty(), c.lost) << prvtext::fmt("tail of %zu bytes", c.text.size() - 80);
        EXPECT_EQ(!bare.empty(), c.bare) << prvtext::fmt("tail of %zu bytes", c.text.size() - 80);
    }
}

TEST_F(LineReader, LinesAcrossBlocks)
{
    std::string text;
    std::vector<std::string> want;
    for (int i = 0; i < 900; ++i) {
        want.push_back(prvtext::fmt("LINE%05d", i));
        text += want.back() + "\r\n";  // 11 bytes: CR LF falls on a block boundary now and then
    }
    text += "END";
    want.push_back("END");
    EXPECT_EQ(read_all(text), want);
}

TEST_F(Drive, ReadbufOption)
{
    struct Case {
        std::vector<std::string> args;
        int linelen;
    };
    for (const Case& c : {Case{{"-readbuf", "20"}, 21}, Case{{"-READBUF", "127"}, 80}, Case{{"-READBUF", "0"}, 80},
                          Case{{"-READBUF", "126"}, 127}, Case{{"-READBUF", "x"}, 80}, Case{{"-READBUF"}, 80}}) {
        std::vector<char*> argv = {const_cast<char*>("qzprvgen")};
        for (auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        C_prv_cvinit();
        C_prv_cvinit2(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(PRVSET.linelen, c.linelen) << c.args[0] << (c.args.size() > 1 ? c.args[1] : "");
    }
}

// ---------------------------------------------------------------------------
// Normalisation and checks
// ---------------------------------------------------------------------------

TEST(PrvText, Normalise)
{
    struct Case {
        const char* in;
        const char* out;
        int rc;
    };
    for (const Case& c : {Case{"GROUPDEF G1 , ( 10 , AA ) , U1", "GROUPDEF G1,(10,AA),U1", 0},
                          Case{"  A  B  =  C ", "A  B=C", 0}, Case{",,", ",,", 0}, Case{"( , )", "(,)", 0},
                          Case{"", "", 0}}) {
        std::string t = c.in;
        EXPECT_EQ(C_prv_delblk(t), c.rc) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
    std::string longpiece = "A," + std::string(79, 'B');
    const std::string before = longpiece;
    EXPECT_EQ(C_prv_delblk(longpiece), 2);
    EXPECT_EQ(longpiece, before);
    std::string p78 = "A," + std::string(78, 'B');
    EXPECT_EQ(C_prv_delblk(p78), 0);
}

TEST(PrvText, ParenthesesAndCommas)
{
    struct Case {
        const char* text;
        int rc;
    };
    for (const Case& c : {Case{"G1,(10,AA,10,BB),U1", 0}, Case{"((A))", 1}, Case{"(A,(B))", 1}, Case{"A)", 2},
                          Case{"(A", 2}, Case{"G1(A)", 3}, Case{"(A)B", 3}, Case{"A,,B", 3}, Case{"A, ,B", 3},
                          Case{"(A),(B)", 0}, Case{"", 0}})
        EXPECT_EQ(C_prv_strchk(c.text), c.rc) << c.text;
}

TEST(PrvText, RemarksKeywordsNames)
{
    std::string t = "  GROUPDEF G1 * remark * more";
    int len = 0;
    EXPECT_EQ(C_prv_delrmk(t, &len), 0);
    EXPECT_EQ(t, "GROUPDEF G1");
    EXPECT_EQ(len, 11);
    t = "   * only a remark";
    EXPECT_EQ(C_prv_delrmk(t, &len), 1);
    EXPECT_EQ(C_prv_chkkwd("GROUPDEFX"), 1) << "by prefix";
    EXPECT_EQ(C_prv_chkkwd("PRIVDFL A"), 4);
    EXPECT_EQ(C_prv_chkkwd("PRIVDEF A"), 5);
    EXPECT_EQ(C_prv_chkkwd(" IDENTRY"), 0);
    EXPECT_EQ(C_prv_namchk("AB  ", 4), 0);
    for (char bad : std::string(".:;,=+\\<>()/[]?|&\""))
        EXPECT_EQ(C_prv_namchk((std::string("A") + bad).c_str(), 2), 1) << bad;
    EXPECT_EQ(C_prv_namchk("A\x01", 2), 1);
    EXPECT_EQ(C_prv_namchk("A\xB1", 2), 1) << "single-byte katakana is not accepted";
}

TEST(PrvText, FieldLists)
{
    struct Case {
        const char* text;
        int rc;
        int16_t first;
    };
    for (const Case& c : {Case{"(10,AA,10,BB)", 0, 10}, Case{"(20,XY)", 0, 20},
                          Case{"(1,A1,1,A2,1,A3,1,A4,1,A5,1,A6,1,A7,13,A8)", 0, 1}, Case{"(10,AA,9,BB)", 203, 0},
                          Case{"(2,A1,2,A2,2,A3,2,A4,2,A5,2,A6,2,A7,2,A8,4,A9)", 203, 0}, Case{"(10,AA,10,AA)", 203, 0},
                          Case{"(21,AA)", 203, 0}, Case{"(0,AA,20,BB)", 203, 0}, Case{"(20,A)", 203, 0},
                          Case{"(20,A )", 203, 0}, Case{"(10,AA,10)", 203, 0}, Case{"(,20,AA)", 203, 0},
                          Case{"20,AA)", 203, 0}, Case{"((20,AA))", 203, 0}, Case{"(20,A/)", 203, 0},
                          Case{"(020,AA)", 203, 0}}) {
        std::array<char, 16> names{};
        std::array<int16_t, 8> lens{};
        names.fill('?');
        EXPECT_EQ(C_prv_expflds(c.text, names, lens), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_EQ(lens[0], c.first) << c.text;
        }
    }
}

// ---------------------------------------------------------------------------
// A realistic definition: the work files
// ---------------------------------------------------------------------------

TEST_F(Drive, SampleDefinitionIsReadIntoItsWorkFiles)
{
    std::string out;
    ASSERT_EQ(run_tool(home, prvtest::kSample, {"-DEBUG_Y", "-LANG_E"}, &out), 0) << out;
    auto dump = [&](int w, const char* kind) {
        std::string native = prvsys::native_path(PRVCVT.wfname[static_cast<size_t>(w)].data());
        bool ok = false;
        std::string d = prvdump::work_file(kind, prvtest::read_bytes(native), &ok);
        EXPECT_TRUE(ok) << d;
        return d;
    };
    // The group table as the run left it: back at the default mask after the last user-ID.
    EXPECT_EQ(dump(kWfGrp, "group"),
              "GROUP length=102 \"MECH\" fields 4:\"PR\" 6:\"DR\" 10:\"SN\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=5\n"
              "  \"ALICE \" 802AA000 0 0\n"
              "  \"BOB   \" 802AA000 0 0\n"
              "  \"CAROL \" 802AA000 0 0\n"
              "  \"DAVE  \" 802AA000 0 0\n"
              "  \"ERIN  \" 802AA000 0 0\n"
              "GROUP length=66 \"ELEC\" fields 10:\"AA\" 10:\"BB\" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" 0:\"  \" users=2\n"
              "  \"FRANK \" 802AA000 0 0\n"
              "  \"GRACE \" 802AA000 0 0\n");
    EXPECT_EQ(dump(kWfUid, "userid"),
              "USERID \"ALICE   \" password=\"ALICEPW \" text=37\n"
              "USERID \"BOB     \" password=\"        \" text=39\n"
              "USERID \"GUEST   \" password=\"GUESTPW \" text=37\n");
    EXPECT_EQ(dump(kWfIdt, "identry"),
              "TEXT \"ALICE,ALICEPW,(MECH,FULL),(ELEC,VIEW)BOB,,LEADS,(ELEC,FRANK,NONE,GRACE,VIEW)"
              "GUEST,GUESTPW,(MECH,NONE),(ELEC,NONE)\"\n");
    EXPECT_EQ(dump(kWfCom, "comgroup"), "COMGROUP length=36 \"LEADS   \" \"MECH,ALICE,FULL,BOB,FULL\"\n");
    // Masks and labels.
    EXPECT_EQ(PRVTBL.dflt, 0x802AA000u);
    EXPECT_EQ(prvtext::str(PRVTBL.label[0]), "FULL    ");
    EXPECT_EQ(PRVTBL.mask[0], 0xAAAAAAA0u);
    EXPECT_EQ(PRVTBL.mask[1], 0x802AA000u);
    EXPECT_EQ(PRVTBL.mask[2], 0u);
    EXPECT_EQ(prvtext::str(PRVCVT.muid), "ADMIN   ");
    // The listing: every non-empty, non-remark line, upper case, remark cut.
    auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
    ASSERT_GE(l.size(), 17u);
    EXPECT_EQ(l[0], "000001  GROUPDEF MECH,(4,PR,6,DR,10,SN),ALICE,BOB,CAROL");
    EXPECT_EQ(l[1], "000002  DAVE,ERIN");
    EXPECT_EQ(l[2], "000003  GROUPDEF ELEC , ( 10 , AA , 10 , BB ) , FRANK , GRACE");
    EXPECT_EQ(l[16], "000017  IDENTRY GUEST,********,(MECH,NONE),(ELEC,NONE)");
    // Debug traces never show a password.
    for (const char* pw : {"TOPSECRT", "ALICEPW", "GUESTPW"}) {
        EXPECT_EQ(out.find(pw), std::string::npos) << pw;
        EXPECT_EQ(prvtest::read_text(home / "PRVDEF.LOG").find(pw), std::string::npos) << pw;
    }
    EXPECT_NE(out.find("    MASTER PASSWORD  = ********"), std::string::npos) << out;
    EXPECT_NE(out.find("MASTER PASSWORD=********"), std::string::npos);
    EXPECT_NE(out.find("    FULL        = AAAAAAA0"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Record sort
// ---------------------------------------------------------------------------

// Sorts records of the form "kk|nn|" by the keys; the keys of the sorted
// records in order. Records with equal keys may come in any order (the sort
// is not stable), so only the key sequence is compared.
TEST(PrvSort, KeysAndOrders)
{
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::vector<SortKey> keys;
        std::vector<std::string> want;  // the key bytes of each sorted record
    };
    const SortKey up0{1, 0, 2}, down0{-1, 0, 2}, up3{1, 3, 2}, down3{-1, 3, 2};
    auto key_of = [](const char* r, const std::vector<SortKey>& keys) {
        std::string k;
        for (const SortKey& x : keys) k += std::string(r + x.offset, static_cast<size_t>(x.length)) + "/";
        return k;
    };
    for (const Case& c : std::vector<Case>{
             {"ascending", {"CC|01", "AA|02", "BB|03", "AA|04"}, {up0}, {"AA/", "AA/", "BB/", "CC/"}},
             {"descending", {"CC|01", "AA|02", "BB|03", "DD|04", "AB|05"}, {down0}, {"DD/", "CC/", "BB/", "AB/", "AA/"}},
             {"second key decides between equal first keys",
              {"BB|02", "AA|09", "BB|01", "AA|03", "BB|07"},
              {up0, down3},
              {"AA/09/", "AA/03/", "BB/07/", "BB/02/", "BB/01/"}},
             {"first key descending, second ascending",
              {"AA|02", "BB|09", "AA|01", "BB|03"},
              {down0, up3},
              {"BB/03/", "BB/09/", "AA/01/", "AA/02/"}},
             {"all equal", {"ZZ|01", "ZZ|02", "ZZ|03"}, {up0}, {"ZZ/", "ZZ/", "ZZ/"}},
             {"one record", {"QQ|01"}, {down0}, {"QQ/"}},
         }) {
        std::vector<const char*> ptr;
        for (const auto& r : c.records) ptr.push_back(r.c_str());
        C_sort(ptr, static_cast<int>(c.keys.size()), c.keys, static_cast<int>(ptr.size()));
        std::vector<std::string> got;
        for (const char* r : ptr) got.push_back(key_of(r, c.keys));
        EXPECT_EQ(got, c.want) << c.what;
        // Nothing lost or doubled.
        std::vector<std::string> a(ptr.begin(), ptr.end()), b = c.records;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << c.what;
    }
}

TEST(PrvSort, BadKeysSortNothing)
{
    const std::vector<std::string> records = {"BB", "AA"};
    for (const SortKey& bad : {SortKey{0, 0, 2}, SortKey{2, 0, 2}, SortKey{1, -1, 2}, SortKey{1, 0, -1}}) {
        std::vector<const char*> ptr = {records[0].c_str(), records[1].c_str()};
        C_sort(ptr, 1, std::span<const SortKey>(&bad, 1), 2);
        EXPECT_EQ(std::string(ptr[0]), "BB") << bad.order << " " << bad.offset << " " << bad.length;
    }
}

// ---------------------------------------------------------------------------
// One-line mistakes
// ---------------------------------------------------------------------------

const std::vector<std::string> kBase = {
    "GROUPDEF G1,(10,AA,10,BB),U1,U2", "GROUPDEF G2,(20,CC),U3", "MASTERID ADMIN,SECRET", "PRIVUSE YES",
    "PRIVDFL UA=A",                    "PRIVDEF L1,UA=A,ADD=A",  "COMGROUP C1,G1,L1",     "IDENTRY JOE,PW,(G1,L1)",
};

namespace reader_cases {

struct Mistake {
    char edit;        // 'P' prepend, 'A' append, 'R' replace the first line with key, 'D' delete lines with key
    const char* key;  // keyword of the line to replace or delete
    std::string line; // the line to add
    int code;         // message the run ends with
};

void PrintTo(const Mistake& m, std::ostream* os)
{
    static const std::map<char, const char*> how = {{'P', "before"}, {'A', "after"}, {'R', "instead of"}, {'D', "without"}};
    *os << how.at(m.edit) << ' ' << (m.key ? m.key : "the base") << (m.line.empty() ? "" : ": ") << m.line << " gives "
        << m.code;
}

}  // namespace reader_cases
using reader_cases::Mistake;

std::string edited(const Mistake& m)
{
    std::vector<std::string> l = kBase;
    const std::string key = m.key ? m.key : "";
    if (m.edit == 'P') l.insert(l.begin(), m.line);
    if (m.edit == 'A') l.push_back(m.line);
    if (m.edit == 'R')
        for (auto& x : l)
            if (x.rfind(key, 0) == 0) {
                x = m.line;
                break;
            }
    if (m.edit == 'D') std::erase_if(l, [&](const std::string& x) { return x.rfind(key, 0) == 0; });
    std::string text;
    for (auto& x : l) text += x + "\r\n";
    return text;
}

class Mistakes : public Drive, public ::testing::WithParamInterface<Mistake> {};

TEST_F(Drive, BaseDefinitionOfTheMistakeTableIsValid)
{
    std::string out;
    EXPECT_EQ(run_tool(home, edited({'A', nullptr, "* fine", 0}).c_str(), {"-LANG_E"}, &out), 0) << out;
    EXPECT_TRUE(std::filesystem::exists(home / "PRPRPRPR.PR4"));
}

TEST_P(Mistakes, MessageAndNothingWritten)
{
    const Mistake& m = GetParam();
    std::string out;
    EXPECT_EQ(run_tool(home, edited(m).c_str(), {"-LANG_E"}, &out), m.code) << m.line << "\n" << out;
    EXPECT_FALSE(std::filesystem::exists(home / "PRPRPRPR.PR4")) << m.line;
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{}) << m.line;
    EXPECT_NE(out.find("ERROR DETECTED  ABNORMALLY ENDED !"), std::string::npos);
    std::string text;
    for (const auto& t : C_prv_msgtable())
        if (t.code == m.code) text = t.english;
    EXPECT_NE(out.find(text), std::string::npos) << m.line;
    if (m.code / 100 >= 2 && m.code / 100 <= 5) {
        auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
        EXPECT_NE(std::find_if(l.begin(), l.end(), [&](const std::string& x) { return x.rfind(text, 0) == 0; }), l.end())
            << m.line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Mistakes,
    ::testing::Values(
        Mistake{'P', nullptr, "GROUPDEF", 200}, Mistake{'P', nullptr, "GROUPDEF G12345,(20,AA),U1", 201},
        Mistake{'P', nullptr, "GROUPDEF ,(20,AA),U1", 201}, Mistake{'P', nullptr, "GROUPDEF G3", 202},
        Mistake{'P', nullptr, "GROUPDEF G3,U1,U2", 202}, Mistake{'P', nullptr, "GROUPDEF G3,(10,AA,9,BB),U1", 203},
        Mistake{'P', nullptr, "GROUPDEF G3,(2,A1,2,A2,2,A3,2,A4,2,A5,2,A6,2,A7,2,A8,4,A9),U1", 203},
        Mistake{'P', nullptr, "GROUPDEF G3,(10,AA,10,AA),U1", 203}, Mistake{'P', nullptr, "GROUPDEF G3,((20,AA)),U1", 203},
        Mistake{'P', nullptr, "GROUPDEF G3,(20,AA),USER007", 204}, Mistake{'P', nullptr, "GROUPDEF G3,(20,AA),U1,,U2", 204},
        Mistake{'P', nullptr, "GROUPDEF G3 (20,AA),U1", 204}, Mistake{'P', nullptr, "GROUPDEF G3,(20,AA)", 206},
        Mistake{'A', nullptr, "GROUPDEF G1,(20,AA),U9", 207}, Mistake{'P', nullptr, "GROUPDEF G3,(20,AA),U1,U1", 208},
        Mistake{'P', nullptr, "GROUPDEF G/3,(20,AA),U1", 408}, Mistake{'P', nullptr, "GROUPDEF G3,(20,AA),U;1", 410},
        Mistake{'R', "MASTERID", "MASTERID ,SECRET", 300}, Mistake{'R', "MASTERID", "MASTERID ADMIN", 301},
        Mistake{'R', "MASTERID", "MASTERID ADMINISTRATOR,SECRET", 300},
        Mistake{'R', "MASTERID", "MASTERID AD<IN,SECRET", 401}, Mistake{'R', "MASTERID", "MASTERID AD IN,SECRET", 401},
        Mistake{'R', "MASTERID", "MASTERID ADMIN,SEC/RET", 404},
        Mistake{'R', "MASTERID", "MASTERID ADMIN,SECRET,EXTRA", 404},
        Mistake{'R', "PRIVUSE", "PRIVUSE MAYBE", 302}, Mistake{'R', "PRIVDFL", "PRIVDFL", 303},
        Mistake{'A', nullptr, "PRIVDEF L1,UA=P", 304}, Mistake{'R', "PRIVDFL", "PRIVDFL UA=Y", 313},
        Mistake{'A', nullptr, "PRIVDEF L2,ROPX=A", 314}, Mistake{'A', nullptr, "COMGROUP C2", 308},
        Mistake{'A', nullptr, "COMGROUP", 308}, Mistake{'A', nullptr, "COMGROUP ,G1,L1", 309},
        Mistake{'A', nullptr, "COMGROUP LONGLABEL,G1,L1", 310}, Mistake{'A', nullptr, "COMGROUP C1,G2,L1", 315},
        Mistake{'A', nullptr, "COMGROUP C2,G1,U1,L1,U2", 312}, Mistake{'A', nullptr, "COMGROUP C2,G9,L1", 416},
        Mistake{'A', nullptr, "IDENTRY ,PW,(G1,L1)", 400}, Mistake{'A', nullptr, "IDENTRY TOOLONGID,PW,(G1,L1)", 401},
        Mistake{'A', nullptr, "IDENTRY JOE,PW2,(G1,L1)", 402}, Mistake{'A', nullptr, "IDENTRY ADMIN,PW,(G1,L1)", 402},
        Mistake{'A', nullptr, "IDENTRY ANN", 403}, Mistake{'A', nullptr, "IDENTRY ANN,,,(G1,L1)", 403},
        Mistake{'A', nullptr, "IDENTRY ANN, , ,(G1,L1)", 403}, Mistake{'A', nullptr, "IDENTRY ANN,PASS/1,(G1,L1)", 404},
        Mistake{'A', nullptr, "IDENTRY ANN,PASSWORD9,(G1,L1)", 404}, Mistake{'D', "GROUPDEF", "", 500},
        Mistake{'D', "MASTERID", "", 501}, Mistake{'A', nullptr, "MASTERID ADMIN,SECRET", 502},
        Mistake{'D', "PRIVUSE", "", 503}, Mistake{'A', nullptr, "PRIVUSE YES", 504}, Mistake{'D', "PRIVDFL", "", 505},
        Mistake{'A', nullptr, "PRIVDFL UA=A", 506}, Mistake{'D', "PRIVDEF", "", 508}, Mistake{'D', "IDENTRY", "", 509}));

TEST_F(Drive, TwoHundredFiftyFifthUserIsRefused)
{
    std::string def = "GROUPDEF G1,(20,AA),U0\r\n";
    for (int i = 1; i < 255; ++i) def += prvtext::fmt("U%d\r\n", i);
    def += "MASTERID A,B\r\nPRIVUSE NO\r\n";
    EXPECT_EQ(run_tool(home, def.c_str(), {"-LANG_E"}), 205);
    def = "GROUPDEF G1,(20,AA),U0\r\n";
    for (int i = 1; i < 254; ++i) def += prvtext::fmt("U%d\r\n", i);
    def += "MASTERID A,B\r\nPRIVUSE NO\r\n";
    EXPECT_EQ(run_tool(home, def.c_str(), {"-LANG_E"}), 0);
}

TEST_F(Drive, ThirtyTwoThousandAndFirstGroupIsRefused)
{
    std::string def;
    def.reserve(32001 * 24);
    for (int i = 0; i < 32001; ++i) def += prvtext::fmt("GROUPDEF %04X,(20,AA),U\n", i % 0x10000);
    def += "MASTERID A,B\nPRIVUSE NO\n";
    EXPECT_EQ(run_tool(home, def.c_str(), {"-LANG_E", "-NOLOG"}), 209);
}

TEST_F(Drive, ModeOneNeedsNoPrivilegeBlocks)
{
    EXPECT_EQ(run_tool(home, "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE NO\n", {"-LANG_E"}), 0);
}

TEST_F(Drive, StatementsInAnyOrder)
{
    // A group after MASTERID is committed at its end, and the last IDENTRY
    // statement's text length is recorded when another statement begins.
    const char* def =
        "MASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L1,UA=A\nIDENTRY JOE,PW,(G1,L1)\n"
        "GROUPDEF G1,(20,AA),U1\nGROUPDEF G2,(20,AA),U2\n";
    std::string out;
    EXPECT_EQ(run_tool(home, def, {"-LANG_E"}, &out), 0) << out;
    bool ok = false;
    std::string d = prvdump::privilege_file(prvtest::read_bytes(home / "PRPRPRPR.PR4"), false, &ok);
    EXPECT_TRUE(ok) << d;
    EXPECT_NE(d.find("groups=2"), std::string::npos) << d;
}

TEST_F(Drive, DefinitionErrorListsItsLineThenTheMessage)
{
    const char* def = "GROUPDEF G1,(20,AA),U1\n* remark\n\nMASTERID A,B\nPRIVUSE NO\nGROUPDEF G2,(20,AA),U1,U1\nPRIVDFL UA=A\n";
    EXPECT_EQ(run_tool(home, def, {"-LANG_E"}), 208);
    auto l = prvtest::lines(prvtest::read_text(home / "PRVDEF.LOG"));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[3], "000004  GROUPDEF G2,(20,AA),U1,U1");
    EXPECT_EQ(l[4], "ERROR   SAME USER ALREADY DEFINITION." + std::string(71 - 37, ' '));
}

// ---------------------------------------------------------------------------
// Work files: exclusive, owner-only, removed on every exit, kept with -DEBUG_Y
// ---------------------------------------------------------------------------

TEST_F(Drive, WorkFilesAreOwnerOnlyWhileTheRunLasts)
{
    prvtest::write_text(home / "PRVDEF.SYS", "GROUPDEF G1,(20,AA),U1\n");
    ASSERT_EQ(C_prv_cvopen(), 0);
    auto names = prvtest::work_files(home);
    ASSERT_EQ(names.size(), 5u);
    for (int w = 0; w < kWfCount; ++w) {
        struct stat st {};
        const std::string p = prvsys::native_path(PRVCVT.wfname[static_cast<size_t>(w)].data());
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, w == kWfOut ? 0640u : 0600u) << p;
        const std::string base = std::filesystem::path(p).filename().string();
        EXPECT_EQ(base.size(), 12u) << "three letters, five digits, .XXX";
    }
    EXPECT_EQ(C_prv_cvclose(), 0);
}

TEST_F(Drive, WorkFilesGoOnEveryExit)
{
    // Success, a definition error, an error of the second pass, and a failed
    // open part-way (the log is a directory).
    EXPECT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}), 0);
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
    std::filesystem::remove(home / "PRPRPRPR.PR4");
    EXPECT_EQ(run_tool(home, "GROUPDEF\n", {"-LANG_E"}), 200);
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
    std::filesystem::remove(home / "PRPRPRPR.PR4");
    std::string bad = std::string(prvtest::kSample) + "IDENTRY ZED,PW,(NOGR,FULL)\n";
    EXPECT_EQ(run_tool(home, bad.c_str(), {"-LANG_E"}), 416);
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
    std::filesystem::remove(home / "PRVDEF.LOG");
    std::filesystem::create_directory(home / "PRVDEF.LOG");
    EXPECT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}), 102);
    EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
}

TEST_F(Drive, DebugKeepsWorkFilesAndTheOldPrivilegeFile)
{
    ASSERT_EQ(run_tool(home, prvtest::kSample, {"-LANG_E"}), 0);
    const auto before = prvtest::read_bytes(home / "PRPRPRPR.PR4");
    std::string out;
    ASSERT_EQ(run_tool(home, "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE NO\n",
                       {"ADMIN", "TOPSECRT", "-DEBUG_Y", "-LANG_E"}, &out),
              0)
        << out;
    EXPECT_NE(out.find("SUCCESSFULLY ENDED !"), std::string::npos);
    EXPECT_EQ(prvtest::read_bytes(home / "PRPRPRPR.PR4"), before);
    EXPECT_EQ(prvtest::work_files(home).size(), 5u);
    bool ok = false;
    prvdump::privilege_file(prvtest::read_bytes(prvsys::native_path(PRVCVT.wfname[kWfOut].data())), false, &ok);
    EXPECT_TRUE(ok) << "the new file under its work-file name";
    EXPECT_EQ(out.find("TOPSECRT"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Damaged and hostile definition files
// ---------------------------------------------------------------------------

TEST_F(Drive, TruncatedSampleNeverCrashes)
{
    const std::string sample = prvtest::kSample;
    for (size_t n = 0; n <= sample.size(); n += 7) {
        const std::string part = sample.substr(0, n);
        int rc = run_tool(home, part.c_str(), {"-LANG_E"});
        EXPECT_TRUE(rc == 0 || (rc >= 100 && rc <= 710)) << n;
        EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{}) << n;
        std::filesystem::remove(home / "PRPRPRPR.PR4");
    }
}

TEST_F(Drive, HostileBytesNeverCrash)
{
    std::mt19937 rng(12345);
    std::vector<std::string> inputs = {
        std::string(100000, 'A'),
        std::string(5000, '\r'),
        std::string(3000, '('),
        std::string("\0\0\0GROUPDEF\0G1\n", 15),
        std::string(9000, '\xFF'),
        "GROUPDEF G1,(20,AA)," + std::string(70, ',') + "\n",
        "IDENTRY A,B," + std::string(60, '(') + "\nIDENTRY C,,\n",
        "COMGROUP C,G," + std::string(60, 'X') + "\n" + std::string(120, ',') + "\n",
        "GROUPDEF G1,(20,AA),U1\nMASTERID A,B\nPRIVUSE YES\nPRIVDFL UA=A\nPRIVDEF L,UA=A\nIDENTRY Z,Z,(G1,L),(G1,Z,L,Z,L,Z,L)\n",
    };
    for (int i = 0; i < 40; ++i) {
        std::string s(static_cast<size_t>(rng() % 3000), '\0');
        for (char& c : s) c = "GROUPDEFMASTERIDPRIVUSEDFLCOMIDENTRY(),=. *\n\r\x81\x40YESNOAP"[rng() % 50];
        inputs.push_back(s);
    }
    for (const auto& in : inputs) {
        prvtest::write_text(home / "PRVDEF.SYS", in);
        int rc = run_tool(home, nullptr, {"-LANG_E", "-READBUF", "126"});
        EXPECT_TRUE(rc == 0 || (rc >= 100 && rc <= 710)) << rc;
        EXPECT_EQ(prvtest::work_files(home), std::vector<std::string>{});
        std::filesystem::remove(home / "PRPRPRPR.PR4");
    }
}

}  // namespace
