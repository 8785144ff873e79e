// Fuzz target of the drive table's text (qzk::load_drives; QZ_DRIVES and a
// scenario's "drives" line give it): the drives the kernel stand-in then
// reports must be those of a plain reading of the text, written here from
// its documented form: entries separated by ";" (blanks around one are
// not part of it), each "L=/host/dir" and then ","-separated attributes
// fixed, removable, remote, cdrom, ramdisk, ro, notready, unformatted,
// fs=NAME, label=TEXT, serial=HEX (at most 32 bits), free=BYTES (decimal);
// a comma that ends an entry adds no attribute; an entry with anything
// else is skipped whole, a later entry of a letter
// replaces an earlier one.
//
// Each drive whose host folder exists must be mapped to the folder the text
// gives (trailing slashes dropped): its root and a name below it resolve to
// the folder and the name in it, unless the drive is not ready or not
// formatted, which resolves nothing.
//
// Input: byte 0 bit 0 set: the text comes through QZ_DRIVES and the
// stand-in's reset, else through qzk::load_drives; the rest is the text.
//
// Workload: texts of a few hundred bytes; the host directories named are
// only looked at (a drive whose directory exists is asked for its type,
// volume information and free space).
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "winkrnl.h"

namespace {

struct PlainDrive {
  std::string root;
  std::uint32_t type = QZK_DRIVE_FIXED;
  std::string fs = "NTFS", label;
  std::uint32_t serial = 0;
  bool read_only = false, not_ready = false, unformatted = false;
  std::optional<std::uint64_t> free;
};

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A number of digits of `base` alone that fits `max`.
std::optional<std::uint64_t> number(std::string_view s, int base, std::uint64_t max) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    if (v > (max - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base)) return std::nullopt;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  return v;
}

bool attribute(PlainDrive& d, std::string_view a) {
  static constexpr std::pair<std::string_view, std::uint32_t> types[] = {{"fixed", QZK_DRIVE_FIXED},
                                                                         {"removable", QZK_DRIVE_REMOVABLE},
                                                                         {"remote", QZK_DRIVE_REMOTE},
                                                                         {"cdrom", QZK_DRIVE_CDROM},
                                                                         {"ramdisk", QZK_DRIVE_RAMDISK}};
  for (const auto& [word, type] : types)
    if (a == word) return d.type = type, true;
  if (a == "ro") return d.read_only = true;
  if (a == "notready") return d.not_ready = true;
  if (a == "unformatted") return d.unformatted = true;
  const std::size_t eq = a.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = a.substr(0, eq), value = a.substr(eq + 1);
  if (key == "fs") return d.fs = std::string(value), true;
  if (key == "label") return d.label = std::string(value), true;
  if (key == "serial") {
    const auto n = number(value, 16, 0xFFFFFFFFu);
    if (n) d.serial = static_cast<std::uint32_t>(*n);
    return n.has_value();
  }
  if (key == "free") {
    d.free = number(value, 10, UINT64_MAX);
    return d.free.has_value();
  }
  return false;
}

// The plain reading: the drive of each letter, and the number of entries
// taken.
struct PlainTable {
  std::array<std::optional<PlainDrive>, 26> drives;
  int added = 0;
};

PlainTable plain_table(std::string_view text) {
  PlainTable t;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t semi = std::min(text.find(';', at), text.size());
    const std::string_view entry = trim_blanks(text.substr(at, semi - at));
    at = semi + 1;
    const char letter = entry.empty() ? 0 : entry[0];
    const bool alpha = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (entry.size() < 3 || !alpha || entry[1] != '=' || entry[2] != '/') continue;
    PlainDrive d;
    std::string_view rest = entry.substr(2);
    const std::size_t comma = rest.find(',');
    std::string_view root = rest.substr(0, comma);
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    d.root = std::string(root);
    bool good = true;
    // The attributes after the directory's comma; a comma that ends the
    // entry adds none.
    if (comma != std::string_view::npos) {
      rest = rest.substr(comma + 1);
      for (std::size_t a = 0; good && a < rest.size();) {
        const std::size_t c = std::min(rest.find(',', a), rest.size());
        good = attribute(d, rest.substr(a, c - a));
        a = c + 1;
      }
    }
    if (!good) continue;
    t.drives[static_cast<std::size_t>((letter & ~0x20) - 'A')] = d;
    ++t.added;
  }
  return t;
}

bool host_dir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const PlainTable plain = plain_table(text);
  if ((data[0] & 1) != 0 && text.find('\0') == std::string::npos) {
    setenv("QZ_DRIVES", text.c_str(), 1);
    qzk::reset();
    unsetenv("QZ_DRIVES");
  } else {
    qzk::clear_drives();
    const int added = qzk::load_drives(text);
    if (added != plain.added) qz::fuzz::finding("%d drives added where the text gives %d", added, plain.added);
  }
  std::uint32_t bits = 0;
  for (int i = 0; i < 26; ++i)
    if (plain.drives[static_cast<std::size_t>(i)]) bits |= 1u << i;
  if (GetLogicalDrives() != bits) qz::fuzz::finding("drives %08X where the text gives %08X", GetLogicalDrives(), bits);

  for (int i = 0; i < 26; ++i) {
    const auto& d = plain.drives[static_cast<std::size_t>(i)];
    if (!d || !host_dir(d->root)) continue;
    const char root[4] = {static_cast<char>('A' + i), ':', '\\', '\0'};
    // The host folder of the drive: its root, and a name below it that no
    // folder holds.
    const bool usable = !d->not_ready && !d->unformatted;
    const auto at_root = qzk::host_path(root, qzk::Access::Query);
    const auto below = qzk::host_path(std::string(root) + "QZ-NO-SUCH-NAME", qzk::Access::Query);
    const std::string want_below = d->root + (d->root.back() == '/' ? "" : "/") + "QZ-NO-SUCH-NAME";
    if (usable != at_root.has_value() || usable != below.has_value())
      qz::fuzz::finding("drive %c: %s", root[0], usable ? "its host folder did not resolve" : "resolved, not ready or not formatted");
    if (usable && (*at_root != d->root || *below != want_below))
      qz::fuzz::finding("drive %c: host folder %s and %s, the text gives %s", root[0], at_root->c_str(), below->c_str(),
                        d->root.c_str());
    if (GetDriveType(root) != d->type) qz::fuzz::finding("drive %c: type %u, the text says %u", root[0], GetDriveType(root), d->type);
    char label[64], fs[64];
    std::uint32_t serial = 0;
    const int info = GetVolumeInformation(root, label, sizeof label, &serial, nullptr, nullptr, fs, sizeof fs);
    if (info != (d->not_ready || d->unformatted ? 0 : 1)) qz::fuzz::finding("drive %c: volume information %d", root[0], info);
    // The texts as C strings give them: to the first zero byte, cut to the buffer.
    auto given = [](const std::string& s, std::size_t buffer) { return s.substr(0, std::min(s.find('\0'), buffer - 1)); };
    if (info == 1 && (given(d->label, sizeof label) != label || given(d->fs, sizeof fs) != fs || serial != d->serial))
      qz::fuzz::finding("drive %c: label, file system or serial other than the text gives", root[0]);
    std::uint32_t sectors = 0, bytes = 0, free_clusters = 0, total = 0;
    if (info == 1 && d->free && GetDiskFreeSpace(root, &sectors, &bytes, &free_clusters, &total) == 1) {
      const std::uint64_t want = std::min<std::uint64_t>(*d->free / 4096, 0xFFFFFFFFu);
      if (free_clusters != want) qz::fuzz::finding("drive %c: %u free clusters, the text gives %llu", root[0], free_clusters,
                                                   static_cast<unsigned long long>(want));
    }
  }
  qzk::clear_drives();
  return 0;
}
