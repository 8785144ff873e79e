// The privilege file generator qzprvgen: its process-wide blocks and every
// operation of the run, the definition file reader, the privilege masks, the
// privilege file writer, the listing log, the privilege resolution and the
// messages.
//
// Workload: one run per process, single-threaded; a definition file of up to
// 32,000 groups of up to 254 users and a few hundred registered users. The
// operations return a message code: 0 for success, else class x 100 + index
// of the message table (see prv01/msg.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------------------
// Blocks
// ---------------------------------------------------------------------------

// Run settings, filled from the code page and the command line.
struct PrvSet {
    int32_t language = 2;   // 1 Japanese, 2 English
    int32_t list2 = 0;      // 1 after "-LIST2": groups and privileges in the log
    int32_t debug = 0;      // 1 after "-DEBUG_Y": traces, work files kept, no replace
    int32_t exetim = 0;     // 1 after "-EXETIM_ON": phase timings on the console
    int32_t oldstyle = 0;   // 1 after "-OLD_STYLE": header version as 8 zero bytes
    int32_t linelen = 80;   // longest definition line kept, in characters
    int32_t help = 0;       // 1 after "-HELP"
    int32_t nolog = 0;      // 1 after "-NOLOG": no log opened or written
};

// Indexes of the low-level handles in PrvCvt::hdl.
enum PrvHandle { kHdlDef = 0, kHdlOut, kHdlLog, kHdlGrp, kHdlUid, kHdlIdt, kHdlCom, kHdlCount };
// Indexes of the work-file names in PrvCvt::wfname.
enum PrvWork { kWfOut = 0, kWfGrp, kWfUid, kWfIdt, kWfCom, kWfCount };
// Indexes of the buffered streams in PrvCvt::strm.
enum PrvStream { kStrOut = 0, kStrGrp, kStrIdt, kStrCom, kStrCount };
// Indexes of the statement counters in PrvCvt::count (kCntPrivuse holds the value).
enum PrvCount { kCntGroupdef = 0, kCntMasterid, kCntPrivuse, kCntPrivdfl, kCntPrivdef,
                kCntComgroup, kCntIdentry, kCntUseValue };

// Run state.
struct PrvCvt {
    int32_t drive = 'C';                          // drive letter of the home directory
    int32_t oldfile = 0;                          // 1 when PRPRPRPR.PR4 existed at the start
    std::array<int, kHdlCount> hdl{};             // low-level handles; -1 until opened
    std::array<std::array<char, 256>, kWfCount> wfname{};  // work-file names ("" until named)
    std::array<int32_t, 8> count{};               // statements per keyword, then the PRIVUSE value
    std::array<char, 32> wsid{};                  // workstation ID: 32 blanks
    std::array<char, 8> muid{};                   // master user-ID, upper case, blank-padded
    std::array<char, 8> mpwd{};                   // master password, upper case, blank-padded
    std::vector<char> grpbuf;                     // group-name buffer: 4 bytes per group
    std::array<std::FILE*, kStrCount> strm{};     // buffered streams on the work files
};

// One user of a group as the group table keeps it.
struct PrvUserEntry {
    std::array<char, 6> name{};   // user name, blank-padded
    uint32_t mask = 0;            // privilege mask in force
    uint8_t assigned = 0;         // 1 once a privilege item reached the user
};

// One group of the definition, in definition order.
struct PrvGroupRecord {
    std::array<char, 4> name{};                 // group name, blank-padded
    std::array<char, 16> fldname{};             // eight field names of 2 characters
    std::array<int16_t, 8> fldlen{};            // eight field lengths, 0 when not used
    std::vector<PrvUserEntry> users;            // users in definition order
};

// The group table: what the group work file holds, kept in memory so that the
// resolution of every registered user works without file traffic. The group
// work file is written from it only for inspection with "-DEBUG_Y".
struct PrvGroupTable {
    std::vector<PrvGroupRecord> groups;                 // definition order
    std::unordered_map<std::string, size_t> byname;     // group name (4 bytes) -> index
    size_t cursor = 0;                                  // next group for C_prv_getusr
};

constexpr int kMaxUsers = 254;       // users per group
constexpr int kMaxGroups = 32000;    // groups per definition
constexpr int kMaxLabels = 300;      // PRIVDEF labels
constexpr int kMaxText = 12800;      // privilege text of an IDENTRY or COMGROUP statement

// The current group.
struct PrvGrp {
    std::array<char, 4> name{};                          // group name, blank-padded
    std::array<char, 16> fldname{};                      // eight field names (2 bytes each)
    std::array<int16_t, 8> fldlen{};                     // eight field lengths
    int32_t nuser = 0;                                   // number of users
    std::array<std::array<char, 6>, kMaxUsers> user{};   // user names, blank-padded
    std::array<uint32_t, kMaxUsers> mask{};              // user masks (second pass)
};

// The default privilege mask and the PRIVDEF labels.
struct PrvTbl {
    uint32_t dflt = 0;                                   // default mask (PRIVDFL)
    std::array<uint32_t, kMaxLabels> mask{};             // label masks
    std::array<std::array<char, 8>, kMaxLabels> label{}; // labels, blank-padded
};

constexpr int kMsgCount = 90;
constexpr int kMsgSlot = 128;
constexpr int kMsgLen = 71;
// The 90 message texts of the chosen language, in code order.
struct PrvMsg {
    std::array<std::array<char, kMsgSlot>, kMsgCount> text{};
};

extern PrvSet PRVSET;
extern PrvCvt PRVCVT;
extern PrvGrp PRVGRP;
extern PrvTbl PRVTBL;
extern PrvMsg PRVMSG;
extern PrvGroupTable PRVGTB;

// ---------------------------------------------------------------------------
// Run, command line and files (prv01/cvmain.cpp, prv01/fileio.cpp)
// ---------------------------------------------------------------------------

int C_prv_main(int argc, char** argv);
int C_prv_cvinit();
int C_prv_cvinit2(int argc, char** argv);
int C_prv_cvmain();
int C_prv_chkcwd();
int C_prv_ckexst();
int C_prv_cvopen();
int C_prv_cvclose();
int C_prv_movprv();
int C_prv_delwrk();
// Native path of "x:\QZHOME\<name>" on the drive of the run (name empty: the home directory).
std::string C_prv_path(std::string_view name);
// True once the last C_prv_cvmain wrote a new privilege file (under its
// name, or under its work-file name with "-DEBUG_Y").
bool C_prv_written();

// Access flags of C_prv_open.
constexpr int kOpRead = 0, kOpWrite = 1, kOpRdWr = 2, kOpNoRetry = 4, kOpAppend = 8,
              kOpCreate = 0x100, kOpTrunc = 0x200, kOpExcl = 0x400, kOpText = 0x4000,
              kOpBinary = 0x8000;
// Sharing modes of C_prv_open.
constexpr int kShDenyRW = 0x10, kShDenyWrite = 0x20, kShDenyNone = 0x40;
// Permissions of a created file: the owner's read, write and execute, read
// for the file's group and read for others.
constexpr int kPmRead = 0x400, kPmWrite = 0x200, kPmExec = 0x100, kPmGroupRead = 0x040, kPmOtherRead = 0x004;

int C_prv_open(const char* path, int flags, int share, int perm, int* handle);
int C_prv_read(int handle, int n, void* buffer, int* count);
int C_prv_readx(int handle, int n, void* buffer, int* count);
int C_prv_lread(int handle, int n, void* buffer, int* count);
int C_prv_write(int handle, int n, const void* data, int* count);
int C_prv_lwrite(int handle, int n, const void* data, int* count);
int C_prv_seek(int handle, long offset, int origin, long* position);
int C_prv_tell(int handle, long* position);
int C_prv_close(int handle);
int C_prv_fread(std::FILE* stream, int n, void* buffer, int* count);
int C_prv_fwrite(std::FILE* stream, int n, const void* data, int* count);
int C_prv_fwritex(std::FILE* stream, int n, void* data, int* count);
int C_prv_fseek(std::FILE* stream, long offset, int origin, long* position);
int C_prv_ftell(std::FILE* stream, long* position);
int C_prv_fclose(std::FILE* stream);
int C_prv_unlink(const char* path);
int C_prv_rename(const char* oldpath, const char* newpath);
// The byte scramble of the privilege file: C_prv_encode scrambles n bytes in
// place, C_prv_decode undoes it (nothing for n <= 0 or null bytes).
void C_prv_encode(unsigned char* bytes, int n);
void C_prv_decode(unsigned char* bytes, int n);

// ---------------------------------------------------------------------------
// Messages and console texts (prv01/msg.cpp)
// ---------------------------------------------------------------------------

int C_prv_msgini();
int C_prv_putmsg(int code);
int C_prv_disp1(int kind);
int C_prv_hlpmsg();
int C_prv_cklang();
// Prints one console line (text already in the language of the run) through
// the code conversion, bounded to `limit` bytes.
void C_prv_console(std::string_view text, int limit = 128);
// Writes one line to the log when it is open and "-NOLOG" is not given, its
// control bytes written as C_prv_logtext shows them; 0 or 110.
int C_prv_logline(std::string_view text);
// A text as the log shows it: every control byte (0x00 to 0x1F and 0x7F)
// as four characters, "\x" and two upper-case hex digits ("\x00" for a
// NUL, "\x09" for a tab); every other byte as it is (no byte of a national
// double-byte character is a control byte). So the log holds text only,
// its line ends the only control bytes in it.
std::string C_prv_logtext(std::string_view text);

// Texts of both languages (prv01/msgtext.cpp). language 1 Japanese (Shift-JIS), 2 English.
struct PrvMsgText {
    int code;             // message code
    const char* english;  // English text without trailing blanks
    const char* japanese; // Japanese text (Shift-JIS) without trailing blanks
};
std::span<const PrvMsgText> C_prv_msgtable();
// Code of the message for a definition line longer than the line length
// whose cut-off part holds more than blanks; it stands outside the table of
// 90, and its texts are printf forms of the line number (the line's number
// in the log) and the line length.
constexpr int kMsgLongLine = 119;
const PrvMsgText& C_prv_longmsg();
// Code of the message for a definition file that begins with a UTF-8
// byte-order mark (the mark would otherwise become part of the first
// statement's keyword, which is then lost without a word); it stands
// outside the table of 90, and its texts are printf forms of the line
// number (always 1).
constexpr int kMsgByteOrderMark = 120;
const PrvMsgText& C_prv_bommsg();
// Code of the message for a definition line that holds a carriage return
// not followed by a line feed (a file saved with carriage returns as its
// line ends would otherwise be read as one line and its statements lost
// without a word); it stands outside the table of 90, and its texts are
// printf forms of the line number (the number the log would give the line).
constexpr int kMsgBareCarriageReturn = 121;
const PrvMsgText& C_prv_crmsg();
// Console lines and log captions by role, in the given language.
enum PrvText {
    kTxStart, kTxEndOk, kTxEndFail, kTxUserNow, kTxGroupsDone,
    kTxHelp1, kTxHelp2, kTxHelp3, kTxHelp4, kTxHelp5, kTxHelp6, kTxHelp7,
    kTxHelpJa8,  // the eighth help line exists only in Japanese
    kTxLogGroupInfo, kTxLogTotalGroup, kTxLogGroupName, kTxLogUserCount, kTxLogUserName,
    kTxLogMasterInfo, kTxLogMasterId, kTxLogPassword, kTxLogUseUid,
    kTxLogUserInfo, kTxLogUserId, kTxLogGroup, kTxLogUser,
    kTxCount
};
const char* C_prv_text(PrvText which, int language);

// ---------------------------------------------------------------------------
// Definition file reader (prv02/reader.cpp)
// ---------------------------------------------------------------------------

int C_prv_dread1();
int C_prv_gtline(int handle, int linelen, std::string& line, int* length, long* left);
// Result of C_prv_gtline for a line that was cut and whose cut-off part holds
// more than blanks (the kept part is returned as for 0).
constexpr int kLineCut = 2;
// Result of C_prv_gtline for a line that holds a carriage return followed by
// anything but the line feed that ends the line (it wins over kLineCut).
constexpr int kLineBareCr = 3;
int C_prv_delrmk(std::string& text, int* length);
int C_prv_delblk(std::string& text);
int C_prv_strchk(std::string_view text);
int C_prv_chkkwd(std::string_view text);
int C_prv_namchk(const char* text, int n);
int C_prv_expgrp(int kind, std::string text);
int C_prv_expflds(std::string text, std::array<char, 16>& names, std::array<int16_t, 8>& lengths);
int C_prv_putgrp();
int C_prv_getmst(std::string text, std::array<char, 8>& uid, std::array<char, 8>& pwd);
int C_prv_chkuse(std::string text);
int C_prv_expcom(int kind, std::string text);
int C_prv_expid(int kind, std::string text);
int C_prv_putid(const std::array<char, 8>& uid, const std::array<char, 8>& pwd);
int C_prv_prechk();
// Resets the state the first pass keeps between lines (line buffer included).
void C_prv_rdreset();
// Number of the line that ended the first pass with kMsgLongLine, as the log
// numbers it (counting from 1 the lines that are neither empty nor only a
// remark, the cut line itself always counted, so the log ends with it); 0
// when none did.
int C_prv_longline();
// Number of the line that ended the first pass with kMsgBareCarriageReturn
// as the log would number it: one more than the last line listed (the line
// itself is not listed); 0 when none did.
int C_prv_crline();

// ---------------------------------------------------------------------------
// Privilege masks and labels (prv02/mask.cpp)
// ---------------------------------------------------------------------------

int C_prv_expdef(int kind, std::string text);
int C_prv_chkdef(int kind);
int C_prv_cklbl1(int index);
int C_prv_cvtprv(std::span<const uint8_t, 4> mask, std::span<int, 14> values);
// Mask of a PRIVDEF label (8 bytes, blank-padded), or false when not defined.
// Resets the state of the PRIVDFL or PRIVDEF statement being read.
void C_prv_defreset();
bool C_prv_lblmask(const std::array<char, 8>& label, uint32_t* mask);
// Keys of the privilege mask, in mask order (UA first).
extern const std::array<const char*, 14> kPrvKeys;

// ---------------------------------------------------------------------------
// Privilege file writer (prv02/writer.cpp)
// ---------------------------------------------------------------------------

int C_prv_mkhdr();
int C_prv_mkmast();
int C_prv_cntgrp(long* size);
int C_prv_mkmst2();
int C_prv_putprv(const std::array<char, 8>& uid, const std::array<char, 8>& pwd);
int C_prv_getusr(int purpose);
// Writes the group table to the group work file as its records (for "-DEBUG_Y").
int C_prv_wrtgrp();

// ---------------------------------------------------------------------------
// Listing log (prv02/log.cpp)
// ---------------------------------------------------------------------------

int C_prv_mklog1();
// Forgets that the user-ID section heading was written (a new run).
void C_prv_logreset();
int C_prv_mklog2(int kind, const std::array<char, 8>& uid, const std::array<char, 8>& pwd,
                 const std::array<char, 4>& group, const std::array<char, 6>& user, uint32_t mask);

// ---------------------------------------------------------------------------
// Privilege resolution (prv02/resolve.cpp)
// ---------------------------------------------------------------------------

int C_prv_dread2();
int C_prv_chkprv(std::string text);
int C_prv_makeup(std::string& text);
int C_prv_ptype1(std::string_view label);
int C_prv_ptype2(std::string_view item);
int C_prv_ptype3(std::string_view item);
int C_prv_setprv(int mode, std::string_view group, std::string_view user, uint32_t mask);
int C_prv_chkcom();
// Seam for tests that must catch a run in the middle of its second pass:
// called before each user-ID is resolved when set (null by default).
extern void (*C_prv_userhook)();

// ---------------------------------------------------------------------------
// Small helpers shared by the modules (prv02/text.cpp)
// ---------------------------------------------------------------------------

namespace prvtext {
// Strips leading and trailing blanks.
std::string strip(std::string_view s);
// Splits at blanks and commas; empty items are dropped.
std::vector<std::string> items(std::string_view s);
// Copies s into a blank-padded fixed field (cut to the field's size).
template <size_t N>
std::array<char, N> field(std::string_view s)
{
    std::array<char, N> f;
    f.fill(' ');
    for (size_t i = 0; i < N && i < s.size(); ++i) f[i] = s[i];
    return f;
}
// The field as text, trailing blanks included.
template <size_t N>
std::string str(const std::array<char, N>& f) { return std::string(f.data(), N); }
// True when every byte of the field is a blank.
template <size_t N>
bool blank(const std::array<char, N>& f)
{
    for (char c : f) if (c != ' ') return false;
    return true;
}
// Stores v most significant byte first.
void put32(uint8_t* p, uint32_t v);
void put16(uint8_t* p, uint16_t v);
uint32_t get32(const uint8_t* p);
uint16_t get16(const uint8_t* p);
// printf into a std::string.
std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace prvtext

// Console trace line with "-DEBUG_Y" (printf form, a line end added).
void C_prv_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
