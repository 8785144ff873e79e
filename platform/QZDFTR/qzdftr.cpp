// Conversion front end stand-in: server state, command and batch parsing,
// and the two conversions between the counterpart drawing form and the
// older native format (see qzdftr.h).
//
// Workload: one conversion per counterpart drawing call or filing; drawings
// of some megabytes, read and written whole.
#include "qzdftr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "qzcvt.h"
#include "qznet.h"
#include "winkrnl.h"

namespace {

// The one state behind all entry points. The calls build on each other: load, then spawn, then
// execute with the same port, then term and free.
struct State {
  bool loaded = false;
  bool running = false;
  std::string port;
  std::map<qz::dftr::Step, std::map<int, int>> faults;  // step -> (call number -> code)
  std::map<qz::dftr::Step, int> counts;
  std::vector<qz::dftr::Execution> executions;
};
State& st() {
  static State s;
  return s;
}

// The fault set for this call of `step`, else 0.
int fault(qz::dftr::Step step) {
  // The call is counted even when no fault is set, because fail_nth places faults relative to this
  // count. A fault is erased once it is returned, so it strikes a single call.
  const int n = ++st().counts[step];
  auto& f = st().faults[step];
  const auto it = f.find(n);
  if (it == f.end()) return 0;
  const int code = it->second;
  f.erase(it);
  return code;
}

// The largest older-format file is 424 bytes plus two blocks of 16777216 four-byte words; a
// further 1 MiB is allowed on top. The same bound serves both forms.
constexpr std::size_t kMaxBytes = 424 + 8ull * 16777216 + (1u << 20);
constexpr std::int64_t kMaxEnd = 16777217;

// Builds the value from single bytes, so p needs no alignment, but the caller must have made sure
// that four bytes are there.
std::uint32_t get32(const unsigned char* p, bool little) {
  return little ? (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]
                : (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
void put32(std::vector<unsigned char>& out, std::uint32_t v, bool little) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (little ? 8 * i : 8 * (3 - i))));
}
void put16le(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

// The parts of a drawing, whichever form it came in.
struct Drawing {
  std::array<unsigned char, 400> block{};
  // One-based position in the header words. Both parsers accept only 1, 13, 25 and so on, up to
  // one past the last header word.
  std::int32_t model_word = 1;
  std::vector<std::uint32_t> header, data;
};

// The size test comes first because the byte-order test and the fixed words read the first 424
// bytes unchecked. The order found from the first byte then applies to every word, while the
// 400-byte block is copied as it stands.
std::optional<Drawing> parse_older(std::span<const unsigned char> f) {
  if (f.size() < 424 || f.size() > kMaxBytes) return std::nullopt;
  const bool little = (f[0] & 0x80) != 0;
  const auto word = [&](std::size_t at) { return static_cast<std::int64_t>(static_cast<std::int32_t>(get32(&f[at], little))); };
  const std::int64_t parameters = word(4), hend = word(8), dend = word(12), version = word(16), mw = word(420);
  // The sizes are 64-bit, so the sum cannot overflow, and the file must match it exactly: hend 13
  // and dend 6 need 424 + 48 + 20 = 492 bytes, and mw may then be 1 or 13.
  if (parameters != 400 || version != qz::cvt::kOlderFormatVersion || hend < 1 || hend > kMaxEnd || dend < 1 ||
      dend > kMaxEnd || static_cast<std::int64_t>(f.size()) != 424 + 4 * (hend - 1) + 4 * (dend - 1) || mw < 1 ||
      mw > hend || (mw - 1) % 12 != 0)
    return std::nullopt;
  Drawing d;
  std::memcpy(d.block.data(), &f[20], 400);
  d.model_word = static_cast<std::int32_t>(mw);
  std::size_t at = 424;
  d.header.resize(static_cast<std::size_t>(hend - 1));
  for (auto& w : d.header) w = get32(&f[at], little), at += 4;
  d.data.resize(static_cast<std::size_t>(dend - 1));
  for (auto& w : d.data) w = get32(&f[at], little), at += 4;
  return d;
}

// Writes big-endian whatever order the drawing was read in. The stored ends are the word counts
// plus one, as parse_older expects.
std::vector<unsigned char> older_bytes(const Drawing& d) {
  std::vector<unsigned char> out;
  const std::size_t total = 424 + 4 * (d.header.size() + d.data.size());
  out.reserve(total);
  put32(out, static_cast<std::uint32_t>(total), false);
  put32(out, 400, false);
  put32(out, static_cast<std::uint32_t>(d.header.size() + 1), false);
  put32(out, static_cast<std::uint32_t>(d.data.size() + 1), false);
  put32(out, static_cast<std::uint32_t>(qz::cvt::kOlderFormatVersion), false);
  out.insert(out.end(), d.block.begin(), d.block.end());
  put32(out, static_cast<std::uint32_t>(d.model_word), false);
  for (auto w : d.header) put32(out, w, false);
  for (auto w : d.data) put32(out, w, false);
  return out;
}

// The sum wraps modulo 2^32. The four bytes of CPDW alone give 67 + 80 + 68 + 87 = 302.
std::uint32_t byte_sum(std::span<const unsigned char> b) {
  std::uint32_t s = 0;
  for (unsigned char c : b) s += c;
  return s;
}

// Little-endian throughout, and unlike the older form it stores plain word counts, not ends. The
// head is 20 bytes plus the 400-byte block, then come header words, data words, optional notes and
// the sum.
std::vector<unsigned char> counterpart_bytes(const Drawing& d, const std::string& notes) {
  std::vector<unsigned char> out = {'C', 'P', 'D', 'W'};
  put16le(out, 1);
  // Bit 0 tells the parser that a length word and the notes follow the data. Empty notes write
  // neither.
  put16le(out, notes.empty() ? 0 : 1);
  put32(out, static_cast<std::uint32_t>(d.header.size()), true);
  put32(out, static_cast<std::uint32_t>(d.data.size()), true);
  put32(out, static_cast<std::uint32_t>(d.model_word), true);
  out.insert(out.end(), d.block.begin(), d.block.end());
  for (auto w : d.header) put32(out, w, true);
  for (auto w : d.data) put32(out, w, true);
  if (!notes.empty()) {
    put32(out, static_cast<std::uint32_t>(notes.size()), true);
    out.insert(out.end(), notes.begin(), notes.end());
  }
  // The sum is worked out before put32 appends anything, so it covers every byte ahead of it but
  // not itself.
  put32(out, byte_sum(out), true);
  return out;
}

// Sets notes to the length of the notes text, which is not carried into the Drawing. The length
// can already be set when a later check refuses the file, so it means something only with a
// result.
std::optional<Drawing> parse_counterpart(std::span<const unsigned char> f, std::size_t& notes) {
  notes = 0;
  constexpr std::size_t kHead = 20 + 400;
  if (f.size() < kHead + 4 || f.size() > kMaxBytes || std::memcmp(f.data(), "CPDW", 4) != 0) return std::nullopt;
  const unsigned version = f[4] | (f[5] << 8), flags = f[6] | (f[7] << 8);
  if (version != 1 || (flags & ~1u) != 0) return std::nullopt;
  const std::uint64_t h = get32(&f[8], true), n = get32(&f[12], true);
  const auto mw = static_cast<std::int32_t>(get32(&f[16], true));
  // Both counts are bounded in 64 bits before they are multiplied, so even 0xFFFFFFFF cannot wrap
  // round to a small size.
  if (h + 1 > static_cast<std::uint64_t>(kMaxEnd) || n + 1 > static_cast<std::uint64_t>(kMaxEnd)) return std::nullopt;
  std::uint64_t at = kHead + 4 * (h + n);
  if (at + 4 > f.size()) return std::nullopt;
  if ((flags & 1u) != 0) {
    if (at + 8 > f.size()) return std::nullopt;
    const std::uint64_t len = get32(&f[at], true);
    // The notes must end exactly where the sum begins. With 12 header and 5 data words, at is 420
    // + 68 = 488, so ten bytes of notes need a file of 488 + 4 + 10 + 4 = 506 bytes, and no notes
    // one of 492.
    if (at + 4 + len + 4 != f.size()) return std::nullopt;
    notes = static_cast<std::size_t>(len);
    at += 4 + len;
  } else if (at + 4 != f.size()) {
    return std::nullopt;
  }
  // By now at points to the stored sum on both paths, past the notes if there are any.
  if (get32(&f[at], true) != byte_sum(f.first(static_cast<std::size_t>(at)))) return std::nullopt;
  // A stored value of 0x80000000 or more turns negative in the cast and is refused by the first
  // test.
  if (mw < 1 || static_cast<std::uint64_t>(mw) > h + 1 || (mw - 1) % 12 != 0) return std::nullopt;
  Drawing d;
  std::memcpy(d.block.data(), &f[20], 400);
  d.model_word = mw;
  std::size_t p = kHead;
  d.header.resize(static_cast<std::size_t>(h));
  for (auto& w : d.header) w = get32(&f[p], true), p += 4;
  d.data.resize(static_cast<std::size_t>(n));
  for (auto& w : d.data) w = get32(&f[p], true), p += 4;
  return d;
}

// ---- local files (drive paths) ----

bool read_file(const std::string& drive_path, std::vector<unsigned char>& out) {
  const auto host = qzk::host_path(drive_path, qzk::Access::Read);
  if (!host) return false;
  // The file type and size are checked before the content is read whole into memory, so a
  // directory, a pipe or an oversized file is refused early.
  struct stat s {};
  if (::stat(host->c_str(), &s) != 0 || !S_ISREG(s.st_mode) || static_cast<std::uint64_t>(s.st_size) > kMaxBytes)
    return false;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Replaces a file whole, created owner-only; false when it cannot.
bool write_file(const std::string& drive_path, std::span<const unsigned char> bytes) {
  qzk::OpenOptions o;
  o.create_mode = 0600;
  o.no_follow = true;
  const int fd = qzk::open(drive_path, QZK_O_WRONLY | QZK_O_CREAT | QZK_O_TRUNC | QZK_O_BINARY, 0600, o);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    // A write may take fewer bytes than offered, so the loop goes on from done until all are out.
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) ok = false;
    else done += static_cast<std::size_t>(w);
  }
  // The close stands first in the expression so that it also runs after a failed write; a failing
  // close makes the whole call fail.
  return (::close(fd) == 0) && ok;
}
bool write_text(const std::string& drive_path, const std::string& text) {
  return write_file(drive_path, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// ---- command and batch ----

bool has_control(const std::string& s) {
  // The unsigned type matters: bytes from 0x80 up pass, where a signed char would make them
  // negative and count them as control characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// KEY=VALUE items of the command text; nullopt on an item without "=", a
// repeated or unknown key, or a missing one.
std::optional<std::map<std::string, std::string>> parse_command(const char* command) {
  // The null test must come first, because has_control builds a string from the pointer.
  if (command == nullptr || has_control(command)) return std::nullopt;
  static const std::set<std::string> keys = {"DFBAT", "EXT", "TMPDWG", "DFMSG", "DFMSG2", "ID"};
  std::map<std::string, std::string> items;
  const std::string text(command);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(i, end - i);
    i = end;
    // The first equals sign splits the item, so a value may contain more of them. It cannot
    // contain a space, which ends the item.
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = item.substr(0, eq);
    if (!keys.count(key) || items.count(key)) return std::nullopt;
    items[key] = item.substr(eq + 1);
  }
  // Unknown and repeated keys are already refused, so an equal count means that all six are
  // present and the lookups after it insert nothing. DFMSG and DFMSG2 may be empty here.
  if (items.size() != keys.size() || items["EXT"] != "QZ2R" || items["DFBAT"].empty() || items["TMPDWG"].empty() ||
      items["ID"].size() > 6)
    return std::nullopt;
  return items;
}

// Filled by read_batch. The items keep the values as read, for convert; the lines are what goes
// into the execution record.
struct Batch {
  std::map<std::string, std::string> items;
  std::vector<std::string> lines;  // as read, the password masked
  bool to_counterpart = false;     // PROC=QZJV
};

// 0 and the batch, or the front end's result 2 (unreadable) or 3 (refused).
int read_batch(const std::string& path, Batch& b) {
  std::vector<unsigned char> bytes;
  if (!read_file(path, bytes)) return 2;
  static const std::set<std::string> keys = {"DISKOUT", "GROUP",    "USER",   "JVGROUP", "JVUSER", "DOSDRV",
                                             "PATH",    "JVINFO",   "COMPRESS", "OVERLAY", "QZPREC", "PROC",
                                             "DOSFIL",  "PNFN"};
  const std::string text(bytes.begin(), bytes.end());
  std::size_t start = 0;
  // A bad line only sets this mark and parsing goes on, so that the record gets every line of a
  // refused batch.
  int bad = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (has_control(line)) bad = 1;
    // Spaces before a key are skipped, but one before the equals sign stays part of the key and
    // makes it unknown.
    std::size_t k = 0;
    while (k < line.size() && line[k] == ' ') ++k;
    const std::size_t eq = line.find('=', k);
    const std::string key = eq == std::string::npos ? std::string{} : line.substr(k, eq - k);
    std::string shown = line;
    if (key == "JVINFO") {
      const std::size_t comma = line.find(',', eq);
      // The text up to and including the comma stays readable: JVINFO=abc,xyz is recorded as
      // JVINFO=abc, followed by eight asterisks.
      shown = line.substr(0, comma == std::string::npos ? line.size() : comma + 1) + "********";
    }
    b.lines.push_back(shown);
    if (eq == std::string::npos || !keys.count(key) || b.items.count(key)) {
      bad = 1;
      continue;
    }
    b.items[key] = line.substr(eq + 1);
  }
  if (bad != 0) return 3;
  for (const char* k : {"DISKOUT", "GROUP", "USER", "JVGROUP", "JVUSER", "DOSDRV", "PATH", "COMPRESS", "OVERLAY",
                        "PROC", "DOSFIL"})
    if (!b.items.count(k)) return 3;
  const std::string proc = b.items["PROC"];
  if (proc != "QZJV" && proc != "JVQZ") return 3;
  b.to_counterpart = proc == "QZJV";
  // Each direction requires its own keys and refuses the other's: QZJV needs JVINFO and PNFN
  // without QZPREC, JVQZ needs QZPREC without the other two.
  if (b.to_counterpart ? (!b.items.count("JVINFO") || !b.items.count("PNFN") || b.items.count("QZPREC"))
                       : (!b.items.count("QZPREC") || b.items.count("JVINFO") || b.items.count("PNFN")))
    return 3;
  const std::string& dosfil = b.items["DOSFIL"];
  // convert joins these parts into one path, so the drive must be a single letter, the path must
  // start with a backslash and the file name must hold no separator or colon.
  if (b.items["DOSDRV"].size() != 1 || !std::isalpha(static_cast<unsigned char>(b.items["DOSDRV"][0])) ||
      dosfil.empty() || dosfil.find_first_of("\\/:") != std::string::npos || b.items["PATH"].empty() ||
      b.items["PATH"][0] != '\\')
    return 3;
  return 0;
}

// A batch text up to `width` characters into a zero-padded field.
void put_field(char* field, std::size_t width, const std::string& text) {
  // Text that fills the field leaves no terminating null; the fields are fixed in width.
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

// Runs one direction between the native file and the exchange file. It returns 3 for bad batch
// values, 4 or 60 for the login, 7 for an unusable drawing, 8 for a failed write, 5 when notes
// were dropped, else 0. A missing exchange file also gives 60.
int convert(const std::map<std::string, std::string>& command, Batch& b, const char* host) {
  const std::string exchange = b.items["DOSDRV"] + ":" + b.items["PATH"] + "\\" + b.items["DOSFIL"];
  const std::string& native = command.at("TMPDWG");
  std::size_t dropped = 0;
  const std::string proc = b.items["PROC"];
  int result = 0;
  if (b.to_counterpart) {
    const std::string info = b.items["JVINFO"];
    const std::size_t comma = info.find(',');
    const std::string pnfn = b.items["PNFN"];
    const std::size_t split = pnfn.find(',');
    // These limits match the request's field widths, so put_field below never cuts a value short.
    if (comma == std::string::npos || comma > 8 || info.size() - comma - 1 > 8 || split == std::string::npos ||
        split > 16 || pnfn.size() - split - 1 > 4 || b.items["JVGROUP"].size() > 4 || b.items["JVUSER"].size() > 6)
      return 3;
    const std::string login = info.substr(0, comma), password = info.substr(comma + 1);
    // The login is tried before any file is touched. Its 60 is passed on, and any other failure
    // becomes 4.
    const int r = C_rpr_fnuid(host, "", login.c_str(), password.c_str(), "");
    if (r == 60) return 60;
    if (r != 0) return 4;
    std::vector<unsigned char> in;
    if (!read_file(native, in)) return 7;
    const auto d = parse_older(in);
    if (!d) return 7;
    QznetFetchRequest request{};
    put_field(request.group, 4, b.items["JVGROUP"]);
    put_field(request.user, 6, b.items["JVUSER"]);
    put_field(request.group2, 4, b.items["JVGROUP"]);
    put_field(request.user2, 6, b.items["JVUSER"]);
    put_field(request.login, 8, login);
    put_field(request.password, 8, password);
    std::string name = pnfn.substr(0, split);
    // Padding the first part to 16 puts the second at a fixed offset: GEAR,A1 becomes GEAR, twelve
    // spaces and A1, 18 bytes in a field of 20.
    name.resize(16, ' ');
    name += pnfn.substr(split + 1);
    put_field(request.name, 20, name);
    std::vector<unsigned char> out(sizeof request);
    std::memcpy(out.data(), &request, sizeof request);
    // The body carries its own sum, made before it is joined to the request, so that sum does not
    // cover the request bytes in front.
    const auto body = counterpart_bytes(*d, {});
    out.insert(out.end(), body.begin(), body.end());
    std::memset(&request, 0, sizeof request);
    const bool written = write_file(exchange, out);
    std::fill(out.begin(), out.end(), 0);
    if (!written) return 8;
  } else {
    std::vector<unsigned char> in;
    if (!read_file(exchange, in)) return 60;
    const auto d = parse_counterpart(in, dropped);
    if (!d) return 7;
    if (!write_file(native, older_bytes(*d))) return 8;
    // With 5 the native file has been written in full; the code only reports that the notes were
    // left out.
    result = dropped > 0 ? 5 : 0;
  }
  // Both messages are tried even if the first fails. They are written only once the drawing itself
  // is out, so an early return leaves none.
  const bool m1 = write_text(command.at("DFMSG"), "DFCONV " + proc + " " + std::to_string(result) + "\n");
  const bool m2 = write_text(command.at("DFMSG2"), "DROPPED " + std::to_string(dropped) + "\n");
  return m1 && m2 ? result : 8;
}

}  // namespace

extern "C" {

int DFIF_dfif_kindofmodule(int mode, int flag, char* buffer, int32_t* value) {
  (void)mode;
  (void)flag;
  if (buffer == nullptr || value == nullptr) return 1;
  // The five bytes include the terminating null, so the buffer must hold at least five.
  std::memcpy(buffer, "DFTR", 5);
  *value = 1;
  return 0;
}

int DFIF_dfif_dflodfre(int mode) {
  using qz::dftr::Step;
  // Every mode but 1 counts as a free call for the faults, even an invalid one that is refused
  // further down.
  const Step step = mode == 1 ? Step::load : Step::free;
  // The fault comes before the state is looked at, so a call that fails this way leaves the state
  // unchanged.
  if (const int f = fault(step)) return f;
  if (mode == 1) {
    if (st().loaded) return 1;
    st().loaded = true;
    return 0;
  }
  if (mode != 2 || !st().loaded) return 1;
  // Freeing also stops a running server and forgets its port, so no term call is needed first.
  st().loaded = false;
  st().running = false;
  st().port.clear();
  return 0;
}

int DFIF_dfif_spawn(const char* port) {
  if (const int f = fault(qz::dftr::Step::spawn)) return f;
  // The port is one to five digits and is kept as text. Later calls compare it as text, so 080
  // does not match 80.
  if (!st().loaded || st().running || port == nullptr || port[0] == '\0' || std::strlen(port) > 5) return 1;
  for (const char* p = port; *p != '\0'; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 1;
  st().running = true;
  st().port = port;
  return 0;
}

int DFIF_dfif_term(const char* host, const char* port) {
  (void)host;
  if (const int f = fault(qz::dftr::Step::term)) return f;
  if (!st().running || port == nullptr || st().port != port) return 1;
  st().running = false;
  st().port.clear();
  return 0;
}

// A set fault comes first, then 10 for no running server, 20 for another port and 1 for an
// unusable command, then the results of read_batch and convert. Whatever the outcome, one record
// is added, and the result goes to both the caller and status.
int DFIF_dfif_execute(int mode, const char* command, const char* host, const char* port, int32_t* status) {
  (void)mode;
  qz::dftr::Execution e;
  e.command = command != nullptr ? command : "";
  int result = fault(qz::dftr::Step::execute);
  if (result == 0) {
    if (!st().running) result = 10;
    else if (port == nullptr || st().port != port) result = 20;
  }
  if (result == 0) {
    const auto items = parse_command(command);
    if (!items) {
      result = 1;
    } else {
      Batch b;
      result = read_batch(items->at("DFBAT"), b);
      // Copied before the result is tested, so a refused batch is on record too; an unreadable one
      // leaves the list empty.
      e.batch = b.lines;
      if (result == 0) result = convert(*items, b, host != nullptr ? host : "");
    }
  }
  e.result = result;
  st().executions.push_back(std::move(e));
  if (status != nullptr) *status = result;
  return result;
}

}  // extern "C"

namespace qz::dftr {

// n counts from the calls already made: after three spawn calls, n = 2 sets the fault for the
// fifth. Setting the same call again replaces its code.
void fail_nth(Step step, int n, int code) { st().faults[step][st().counts[step] + n] = code; }
bool loaded() { return st().loaded; }
bool running() { return st().running; }
std::string server_port() { return st().port; }
// The list behind the reference grows with each execute call and is emptied by reset, so
// references to single entries should not be kept across either.
const std::vector<Execution>& executions() { return st().executions; }

std::optional<std::vector<unsigned char>> counterpart_of(std::span<const unsigned char> older, const std::string& notes) {
  const auto d = parse_older(older);
  if (!d) return std::nullopt;
  return counterpart_bytes(*d, notes);
}

std::optional<std::vector<unsigned char>> older_of(std::span<const unsigned char> counterpart,
                                                   std::size_t* notes_dropped) {
  std::size_t dropped = 0;
  const auto d = parse_counterpart(counterpart, dropped);
  // Written even when the parse fails, so the caller's variable does not keep an old value.
  if (notes_dropped != nullptr) *notes_dropped = dropped;
  if (!d) return std::nullopt;
  return older_bytes(*d);
}

// The call counts go back to zero along with the faults and records, so fault numbers start from
// the first call again.
void reset() { st() = State{}; }

}  // namespace qz::dftr
