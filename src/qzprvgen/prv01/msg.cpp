// Messages and console texts of qzprvgen: the message table of the chosen
// language, showing and listing a message, the start and end lines, the help
// text and the language choice.
//
// Workload: a few dozen console and log lines per run.
#include "qzprvgen/prv.h"

#include <cstdarg>
#include <cstring>

#include "qzprvgen/prvsys.h"

PrvMsg PRVMSG;

namespace {

// Slot of a message code in PRVMSG (code order), or -1 for a code outside the table.
int slot_of(int code)
{
    auto table = C_prv_msgtable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].code == code) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Copies the 90 texts of the chosen language into PRVMSG, each blank-padded
// to 71 characters (the Japanese texts to 71 bytes). Returns 0.
int C_prv_msgini()
{
    auto table = C_prv_msgtable();
    for (size_t i = 0; i < table.size() && i < PRVMSG.text.size(); ++i) {
        auto& slot = PRVMSG.text[i];
        slot.fill('\0');
        const char* t = PRVSET.language == 1 ? table[i].japanese : table[i].english;
        size_t n = std::min(std::strlen(t), static_cast<size_t>(kMsgLen));
        std::memcpy(slot.data(), t, n);
        std::memset(slot.data() + n, ' ', kMsgLen - n);
    }
    return 0;
}

void C_prv_console(std::string_view text, int limit)
{
    std::string out;
    prvsys::qztosys(out, text, limit);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int C_prv_logline(std::string_view text)
{
    if (PRVSET.nolog || PRVCVT.hdl[kHdlLog] < 0) return 0;
    const std::string shown = C_prv_logtext(text);
    int n = 0;
    return C_prv_lwrite(PRVCVT.hdl[kHdlLog], static_cast<int>(shown.size()), shown.data(), &n) == 0 ? 0 : 110;
}

std::string C_prv_logtext(std::string_view text)
{
    auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!control(c)) {
            out.push_back(ch);
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

// Shows one message: messages of classes 2 to 5, and those of class 1 that
// arise while the log is open, go to the log as one line (a failed write is
// ignored); every message but the log-only warnings 306 and 419 is printed
// on the console, trailing blanks included; 604 to 607 are followed by the
// help text. The message of an over-long definition line (kMsgLongLine)
// names the line and the line length, that of a definition file beginning
// with a byte-order mark (kMsgByteOrderMark) names line 1, that of a line
// holding a carriage return without a line feed (kMsgBareCarriageReturn)
// names that line. A code outside
// the table shows an empty line. Returns 0.
int C_prv_putmsg(int code)
{
    int cls = code / 100;
    int s = slot_of(code);
    std::string text;
    if (s >= 0) text.assign(PRVMSG.text[static_cast<size_t>(s)].data(),
                            strnlen(PRVMSG.text[static_cast<size_t>(s)].data(), kMsgSlot));
    if (code == kMsgLongLine) {
        const PrvMsgText& m = C_prv_longmsg();
        text = prvtext::fmt(PRVSET.language == 1 ? m.japanese : m.english, C_prv_longline(),
                            static_cast<int>(PRVSET.linelen));
        if (text.size() < kMsgLen) text.resize(kMsgLen, ' ');
    }
    if (code == kMsgByteOrderMark) {
        const PrvMsgText& m = C_prv_bommsg();
        text = prvtext::fmt(PRVSET.language == 1 ? m.japanese : m.english, 1);
        if (text.size() < kMsgLen) text.resize(kMsgLen, ' ');
    }
    if (code == kMsgBareCarriageReturn) {
        const PrvMsgText& m = C_prv_crmsg();
        text = prvtext::fmt(PRVSET.language == 1 ? m.japanese : m.english, C_prv_crline());
        if (text.size() < kMsgLen) text.resize(kMsgLen, ' ');
    }
    if (cls >= 1 && cls <= 5) (void)C_prv_logline(text);
    if (code != 306 && code != 419) C_prv_console(text, 128);
    if (code >= 604 && code <= 607) C_prv_hlpmsg();
    return 0;
}

// Kind 1 the start line (after an empty line), 2 the end line of success,
// 3 the end line of failure (each followed by an empty line). Returns 0.
int C_prv_disp1(int kind)
{
    const int lang = PRVSET.language;
    switch (kind) {
    case 1:
        C_prv_console("");
        C_prv_console(C_prv_text(kTxStart, lang));
        break;
    case 2:
        C_prv_console(C_prv_text(kTxEndOk, lang));
        C_prv_console("");
        break;
    case 3:
        C_prv_console(C_prv_text(kTxEndFail, lang));
        C_prv_console("");
        break;
    default:
        break;
    }
    return 0;
}

// Prints the help text framed by empty lines: seven English lines, or eight
// Japanese lines (each bounded to 256 bytes). Returns 0.
int C_prv_hlpmsg()
{
    C_prv_console("");
    const int lang = PRVSET.language;
    const PrvText last = lang == 1 ? kTxHelpJa8 : kTxHelp7;
    for (int t = kTxHelp1; t <= last; ++t) C_prv_console(C_prv_text(static_cast<PrvText>(t), lang), 256);
    C_prv_console("");
    return 0;
}

// 1 (Japanese) when the OEM code page is 932 or 942, else 2 (English).
int C_prv_cklang()
{
    int cp = prvsys::oem_codepage();
    return (cp == 932 || cp == 942) ? 1 : 2;
}

void C_prv_trace(const char* format, ...)
{
    std::va_list ap;
    va_start(ap, format);
    std::vfprintf(stdout, format, ap);
    va_end(ap);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
