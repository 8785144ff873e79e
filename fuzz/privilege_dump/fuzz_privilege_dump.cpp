// Fuzz target of the privilege dump tool's reader (tools/prvdump): a
// privilege file or a work file of the generator, dumped with and without
// its passwords. Every dump is printable text ending in "END <size>" when
// the file was read cleanly and in an "ERROR" line when not; the masked
// dump shows no password; and a file the storage side's reader accepts is
// read cleanly by the dump too.
//
// Input: byte 0 chooses the file (0 the privilege file, given plain and
// scrambled here; 1 to 4 the work files "group", "userid", "identry",
// "comgroup"; others an unknown kind), the rest is the file.
//
// Workload: files of a few kilobytes, dumped twice per input.
#include <cstdint>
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
// characters a byte).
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

// The password field of each record line of a dump.
std::vector<std::string_view> password_fields(std::string_view out) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = std::min(out.find('\n', at), out.size());
    const std::string_view line = out.substr(at, end - at);
    at = end + 1;
    if (line.substr(0, 7) != "MASTER " && line.substr(0, 5) != "USER " && line.substr(0, 8) != "RECORD? ") continue;
    const std::size_t p = line.find(" password=");
    if (p == std::string_view::npos) qz::fuzz::finding("a record line without its password field");
    fields.push_back(line.substr(p + 10));
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  if (data[0] == 0) {
    std::vector<std::uint8_t> stored(file.begin(), file.end());
    qzprv_scramble(stored.data(), stored.size());
    bool ok = false, shown_ok = false;
    const std::string masked = prvdump::privilege_file(stored, false, &ok);
    const std::string shown = prvdump::privilege_file(stored, true, &shown_ok);
    expect_text(masked, file.size(), ok);
    if (ok != shown_ok) qz::fuzz::finding("the dump with passwords read the file otherwise");
    if (ok && last_line(masked) != "END " + std::to_string(file.size())) qz::fuzz::finding("a clean dump ends otherwise");
    for (std::string_view f : password_fields(masked))
      if (f.substr(0, 11) != "\"********\" ") qz::fuzz::finding("the masked dump shows a password");
    if (password_fields(shown).size() != password_fields(masked).size())
      qz::fuzz::finding("the dumps with and without passwords show other records");
    if (qznet::parse_privilege_file(stored) && !ok)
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
