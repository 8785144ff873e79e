// Fuzz target of the privilege dump tool's reader (tools/prvdump): a
// privilege file or a work file of the generator, dumped with and without
// its passwords.
//
// Privilege files are judged against a plain reading of the file written
// here from its layout, at fixed offsets: the dump (with and without
// passwords) must be exactly the lines of that reading, so that its verdict
// (read cleanly, or damaged and where) and every record it shows are those
// the bytes give. The layout: a 128-byte header (title 20, mode 1, pad 3,
// users 4, workstation 32, default mask 4, version 8, reserved 56), then
// records to the end of the file, the first the master record. A record:
// its length (4, this field included), user ID 8, password 8, kind 1, a
// zero byte 1, the number of groups 2; each group its name 4, eight
// part-number fields (length 2, name 2), the number of users 2 and per
// user its name 6 and mask 4. Numbers most significant byte first. A field
// that does not fit is a truncation at its offset; a record whose fields
// span other than its length is damaged at its offset. Besides: the masked
// dump shows no password, and a file the storage side's reader accepts is
// read cleanly by the dump too.
//
// Work files: every dump is printable text, ending in an "ERROR" line when
// the file was not read cleanly.
//
// Input: byte 0 chooses the file (0 the privilege file, given plain and
// scrambled here; 1 to 4 the work files "group", "userid", "identry",
// "comgroup"; others an unknown kind), the rest is the file.
//
// Workload: files of a few kilobytes, dumped twice per input.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dump.h"
#include "fuzz_input.h"
#include "qznet.h"
#include "qzprvfile.h"

namespace {

std::string_view last_line(std::string_view out) {
  if (!out.empty() && out.back() == '\n') out.remove_suffix(1);
  const std::size_t nl = out.rfind('\n');
  return nl == std::string_view::npos ? out : out.substr(nl + 1);
}

// Printable text of lines, each ended by "\n", and no more of it than the
// bytes could give (a line per field group, each field at most four
// characters a byte); a damaged file's dump ends in an error line.
void expect_text(const std::string& out, std::size_t size, bool ok) {
  for (unsigned char c : out)
    if (c != '\n' && (c < 0x20 || c > 0x7e)) qz::fuzz::finding("the dump holds the byte %02X", c);
  if (!out.empty() && out.back() != '\n') qz::fuzz::finding("the dump's last line has no end");
  if (out.size() > 64 * size + 4096) qz::fuzz::finding("a dump of %zu characters from %zu bytes", out.size(), size);
  const std::string_view last = last_line(out);
  if (ok && (out.substr(0, 6) == "ERROR " || out.find("\nERROR ") != std::string::npos))
    qz::fuzz::finding("a clean read reported an error");
  if (!ok && last.substr(0, 5) != "ERROR") qz::fuzz::finding("a damaged file's dump ends in \"%.*s\"", static_cast<int>(last.size()), last.data());
}

// ---- the plain reading of a privilege file ----

// A text field as a dump shows it: in quotes, printable bytes as they are,
// every other byte as \xNN.
std::string quoted(std::span<const std::uint8_t> bytes) {
  std::string s = "\"";
  for (std::uint8_t c : bytes) {
    if (c >= 0x20 && c <= 0x7e) {
      s += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    }
  }
  return s + "\"";
}

// The file, read at offsets. The verdict is kept apart from the lines, so
// that a dump that ends otherwise names which of the two differs.
class PlainDump {
 public:
  PlainDump(std::span<const std::uint8_t> plain, bool passwords) : b_(plain), passwords_(passwords) { read(); }
  const std::string& lines() const { return lines_; }
  const std::string& verdict() const { return verdict_; }
  bool clean() const { return clean_; }

 private:
  std::span<const std::uint8_t> b_;
  bool passwords_;
  std::string lines_, verdict_;
  bool clean_ = false;

  bool fits(std::size_t at, std::size_t n) const { return at <= b_.size() && b_.size() - at >= n; }
  std::uint32_t number(std::size_t at, std::size_t n) const {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v << 8 | b_[at + i];
    return v;
  }
  std::span<const std::uint8_t> bytes(std::size_t at, std::size_t n) const { return b_.subspan(at, n); }

  // The first field of `widths` from `at` on that runs past the end: its
  // offset, or none when all fit.
  bool cut(std::size_t at, std::initializer_list<std::size_t> widths) {
    for (std::size_t w : widths) {
      if (!fits(at, w)) {
        verdict_ = "ERROR truncated at " + std::to_string(at) + "\n";
        return true;
      }
      at += w;
    }
    return false;
  }

  void line(const std::string& s) { lines_ += s + "\n"; }

  // One record at `at`; false when damaged (the verdict says how). `at`
  // moves past it.
  bool record(std::size_t& at) {
    const std::size_t start = at;
    if (cut(at, {4, 8, 8, 1, 1, 2})) return false;
    const std::uint32_t length = number(at, 4);
    const std::uint8_t kind = b_[at + 20];
    const std::uint32_t groups = number(at + 22, 2);
    line(std::string(kind == 'A' ? "MASTER" : kind == 'D' ? "USER" : "RECORD?") + " length=" + std::to_string(length) +
         " user-id=" + quoted(bytes(at + 4, 8)) + " password=" + (passwords_ ? quoted(bytes(at + 12, 8)) : "\"********\"") +
         " zero=" + std::to_string(b_[at + 21]) + " groups=" + std::to_string(groups));
    at += 24;
    for (std::uint32_t g = 0; g < groups; ++g) {
      if (cut(at, {4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2})) return false;
      std::string group = "  GROUP " + quoted(bytes(at, 4)) + " fields";
      for (std::size_t k = 0; k < 8; ++k)
        group += " " + std::to_string(number(at + 4 + 4 * k, 2)) + ":" + quoted(bytes(at + 6 + 4 * k, 2));
      const std::uint32_t users = number(at + 36, 2);
      line(group + " users=" + std::to_string(users));
      at += 38;
      for (std::uint32_t u = 0; u < users; ++u, at += 10) {
        if (cut(at, {6, 4})) return false;
        char mask[9];
        std::snprintf(mask, sizeof mask, "%08X", static_cast<unsigned>(number(at + 6, 4)));
        line("    " + quoted(bytes(at, 6)) + " " + mask);
      }
    }
    if (at - start != length) {
      verdict_ = "ERROR record length " + std::to_string(length) + " but " + std::to_string(at - start) + " bytes at " +
                 std::to_string(start) + "\n";
      return false;
    }
    return true;
  }

  void read() {
    if (cut(0, {20, 1, 3, 4, 32, 4, 8, 56})) return;
    bool reserved_zero = true;
    for (std::uint8_t c : bytes(72, 56)) reserved_zero = reserved_zero && c == 0;
    char masks[9];
    std::snprintf(masks, sizeof masks, "%08X", static_cast<unsigned>(number(60, 4)));
    line("HEADER title=" + quoted(bytes(0, 20)) + " mode=" + quoted(bytes(20, 1)) + " pad=" + quoted(bytes(21, 3)) +
         " users=" + std::to_string(number(24, 4)));
    line("  workstation=" + quoted(bytes(28, 32)));
    line(std::string("  default=") + masks + " version=" + quoted(bytes(64, 8)));
    line(std::string("  reserved=") + (reserved_zero ? "zero" : "NOT ZERO"));
    const std::string_view title(reinterpret_cast<const char*>(b_.data()), 20);
    if (title != QZPRV_MAGIC) {
      verdict_ = "ERROR not a privilege file\n";
      return;
    }
    // The master record, then records to the end of the file.
    std::size_t at = 128;
    do {
      if (!record(at)) return;
    } while (at < b_.size());
    verdict_ = "END " + std::to_string(b_.size()) + "\n";
    clean_ = true;
  }
};

// The dump of `stored` (with or without its passwords) against the plain
// reading of `plain`, the same file unscrambled.
void expect_plain_dump(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> plain, bool passwords) {
  bool ok = false;
  const std::string out = prvdump::privilege_file(stored, passwords, &ok);
  const PlainDump want(plain, passwords);
  expect_text(out, plain.size(), ok);
  if (ok != want.clean())
    qz::fuzz::finding("the dump calls the file %s, its plain reading %s (%.*s)", ok ? "clean" : "damaged",
                      want.clean() ? "clean" : "damaged", static_cast<int>(want.verdict().size() - 1), want.verdict().data());
  const std::string_view got(out);
  if (!got.ends_with(want.verdict()))
    qz::fuzz::finding("the dump ends in \"%.*s\", the plain reading in \"%.*s\"", static_cast<int>(last_line(got).size()),
                      last_line(got).data(), static_cast<int>(want.verdict().size() - 1), want.verdict().data());
  if (got.substr(0, got.size() - want.verdict().size()) != want.lines())
    qz::fuzz::finding("the dump's records differ from the plain reading's%s:\n%s----\n%s", passwords ? " (passwords shown)" : "",
                      out.c_str(), (want.lines() + want.verdict()).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  if (data[0] == 0) {
    std::vector<std::uint8_t> stored(file.begin(), file.end());
    qzprv_scramble(stored.data(), stored.size());
    expect_plain_dump(stored, file, false);
    expect_plain_dump(stored, file, true);
    if (qznet::parse_privilege_file(stored) && !PlainDump(file, false).clean())
      qz::fuzz::finding("the dump refuses a privilege file the storage side reads");
    return 0;
  }
  static const char* const kinds[] = {"group", "userid", "identry", "comgroup", "other"};
  const char* kind = kinds[data[0] <= 4 ? data[0] - 1 : 4];
  bool ok = false;
  const std::string out = prvdump::work_file(kind, file, &ok);
  expect_text(out, file.size(), ok);
  if (data[0] > 4 && ok) qz::fuzz::finding("a work file of an unknown kind was read");
  return 0;
}
