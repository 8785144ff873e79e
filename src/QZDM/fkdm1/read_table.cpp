// Reader of the limits-and-fits table file into the process-wide table, and
// the validation of its keys, size bounds and deviations.
//
// The file is text, one record a line: a key in columns 1-4, a tag letter
// in column 5 ("U" upper deviations, "L" lower deviations, blank a
// continuation line), a "/" in column 6 and comma-separated fields from
// column 7 on. A "DIM" key opens a block (hole classes, then shaft classes)
// and lists its size bounds; "*" starts a comment.
//
// Workload: a few hundred lines once per run of the host program.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "QZDM/internal/fit_table.h"
#include "qzincl_qzfile.h"
#include "sysrt_files.h"

namespace qz::dm::fits {

Table& table() {
  static Table t;
  return t;
}

namespace {

constexpr int kLineBytes = 640;

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Copies text into a zero-terminated field (room includes the zero byte).
template <std::size_t N>
void store(std::array<char, N>& field, std::string_view text) {
  field.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field.begin());
}

// One field of a data line, as it is stored: leading blanks skipped; a
// quoted deviation runs to its closing quote (content cut to 10 and closed
// again; no closing quote: empty); any other value runs to the next blank
// and is cut to 10. A value that fails validation of `kind` is empty.
std::string field_value(std::string_view f, int kind) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  f.remove_prefix(i);
  std::string v;
  if (kind == 3 && !f.empty() && f[0] == '"') {
    const std::size_t close = f.find('"', 1);
    if (close == std::string_view::npos) return {};
    const std::string_view content = f.substr(1, std::min<std::size_t>(close - 1, kValueChars));
    v = "\"" + std::string(content) + "\"";
  } else {
    v = std::string(f.substr(0, std::min(f.find(' '), f.size())).substr(0, kValueChars));
  }
  return C_check_string(kind, v.c_str()) == 0 ? v : std::string();
}

// The fields of a line from column 7 on, separated by commas.
template <class F>
void each_field(std::string_view line, F f) {
  if (line.size() <= 6) return;
  std::string_view rest = line.substr(6);
  for (;;) {
    const std::size_t comma = rest.find(',');
    f(rest.substr(0, comma));
    if (comma == std::string_view::npos) return;
    rest.remove_prefix(comma + 1);
  }
}

// The reading state of one pass over the file.
struct Reader {
  Table& t;
  int blocks = 0;    // "DIM" lines seen
  int sub = 0;       // sub-table being filled
  int cls = -1;      // index of the last class of the sub-table
  int bounds = 0;    // size bounds of the sub-table
  int range = 0;     // next range of the open deviation line
  bool size_cont = false;
  bool upper_cont = false;
  bool lower_cont = false;
  bool done = false;

  void finish_block() {
    t.dim_cnt[static_cast<std::size_t>(sub)] = bounds;
    t.tol_cnt[static_cast<std::size_t>(sub)] = cls;
  }

  void add_bounds(std::string_view line) {
    SubTable& s = t.sub[static_cast<std::size_t>(sub)];
    each_field(line, [&](std::string_view f) {
      if (bounds < kSizes) store(s.bounds[static_cast<std::size_t>(bounds++)], field_value(f, 2));
    });
  }

  // Deviations of the current class from the current range on.
  void add_deviations(std::string_view line, bool upper) {
    Cell* row = t.sub[static_cast<std::size_t>(sub)].cells[static_cast<std::size_t>(cls)].data();
    each_field(line, [&](std::string_view f) {
      if (range >= bounds) return;
      Cell& c = row[range++];
      store(upper ? c.upper : c.lower, field_value(f, 3));
    });
  }

  // A U or L line with a key: a new class unless the sub-table is full or
  // the name is taken. False when the line is ignored.
  bool new_class(std::string_view key) {
    SubTable& s = t.sub[static_cast<std::size_t>(sub)];
    if (cls + 1 >= kClasses) return false;
    for (int k = 0; k <= cls; ++k) {
      if (key == std::string_view(s.names[static_cast<std::size_t>(k)].data())) return false;
    }
    ++cls;
    store(s.names[static_cast<std::size_t>(cls)], key);
    range = 0;
    return true;
  }

  void line(std::string_view l) {
    l = l.substr(0, std::min(l.find('*'), l.find('\n')));
    if (l.empty()) return;
    // Key: columns 1-4, leading blanks skipped, ended by a blank.
    const std::string_view cols = l.substr(0, std::min<std::size_t>(4, l.size()));
    std::size_t b = 0;
    while (b < cols.size() && cols[b] == ' ') ++b;
    std::string_view key = cols.substr(b);
    key = key.substr(0, std::min(key.find(' '), key.size()));
    const char tag = l.size() > 4 ? l[4] : '\0';
    const bool slash = l.size() > 5 && l[5] == '/';
    if (!key.empty()) {
      size_cont = upper_cont = lower_cont = false;
      if (C_check_string(1, std::string(key).c_str()) != 0) return;
    } else if (tag != ' ') {
      size_cont = false;
    }
    const bool cont = key.empty() && tag == ' ' && slash;
    if (key == "DIM") {
      ++blocks;
      if (blocks == 3) {
        done = true;
        return;
      }
      if (blocks == 2) {
        finish_block();
        sub = 1;
      }
      bounds = 0;
      cls = -1;
      add_bounds(l);
      size_cont = true;
    } else if (size_cont && cont) {
      add_bounds(l);
    } else if (tag == 'U' && slash && !key.empty() && blocks > 0) {
      if (!new_class(key)) return;
      add_deviations(l, true);
      upper_cont = true;
      lower_cont = false;
    } else if (upper_cont && cont) {
      add_deviations(l, true);
    } else if (tag == 'L' && slash && key.empty() && upper_cont) {
      range = 0;
      add_deviations(l, false);
      upper_cont = false;
      lower_cont = true;
    } else if (lower_cont && cont) {
      add_deviations(l, false);
    } else if (tag == 'L' && slash && !key.empty() && blocks > 0) {
      if (!new_class(key)) return;
      add_deviations(l, false);
      lower_cont = true;
    }
  }
};

}  // namespace
}  // namespace qz::dm::fits

extern "C" int C_check_string(int kind, const char* text) {
  if (text == nullptr) return 1;
  const std::string_view s(text);
  if (s.empty()) return kind >= 1 && kind <= 3 ? 0 : 1;
  using qz::dm::fits::digit;
  using qz::dm::fits::letter;
  switch (kind) {
    case 1:
      if (!letter(s[0])) return 1;
      return std::all_of(s.begin() + 1, s.end(), [](char c) { return letter(c) || digit(c); }) ? 0 : 1;
    case 2:
      return std::all_of(s.begin(), s.end(), [](char c) { return digit(c) || c == '.'; }) ? 0 : 1;
    case 3:
      return std::all_of(s.begin(), s.end(),
                         [](char c) { return digit(c) || std::strchr("+-&.\" ", c) != nullptr; })
                 ? 0
                 : 1;
    default:
      return 1;
  }
}

extern "C" int C_read_table(void) {
  using namespace qz::dm::fits;
  Table& t = table();
  for (SubTable& s : t.sub) {
    for (auto& row : s.cells) row.fill(Cell{});
    for (auto& n : s.names) n.fill(0);
    for (auto& b : s.bounds) b.fill(0);
  }
  t.dim_cnt = {0, 0};
  t.tol_cnt = {-1, -1};
  const std::string path = qz::qzfile::fits_table_path();
  SysFile* f = SYS_file_open(path.c_str(), "r", 0);
  if (f == nullptr) return 2;
  Reader r{t};
  std::array<char, kLineBytes> buf{};
  while (!r.done && SYS_file_getln(f, buf.data(), kLineBytes) == 0) {
    buf.back() = 0;
    r.line(std::string_view(buf.data()));
  }
  SYS_file_close(f);
  if (r.blocks >= 1) r.finish_block();
  const bool full = t.dim_cnt[0] > 0 && t.tol_cnt[0] >= 0 && t.dim_cnt[1] > 0 && t.tol_cnt[1] >= 0;
  return full ? 0 : 1;
}
