// Line walk, word splitting and strict number conversion of the host
// stand-in's text readers (see text_lines.h).
//
// Workload: hand-written files of a few hundred lines.
#include "text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

namespace qz::host {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words are views into the text behind `line`, so that text must outlive the result; `w` and
// `at` grow together and share their indexes.
Words split(std::string_view line) {
  Words out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    // Trailing blanks end here; without this check they would add an empty word.
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    out.w.push_back(line.substr(start, i - start));
    out.at.push_back(start);
  }
  return out;
}

// `line` must be the line these words were split from, as `at` holds offsets into it. For "key  a
// b " and k = 1 the offset is 5 and the result "a b": blanks between words stay.
std::string Words::rest(std::string_view line, std::size_t k) const {
  if (k >= w.size()) return {};
  std::string_view t = line.substr(at[k]);
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
  return std::string(t);
}

bool to_int(std::string_view s, int& v) {
  // from_chars takes a leading minus but no plus, so one plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long x = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
  // The end check refuses a number with something after it: "12x" stops at the x.
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return false;
  // 3000000000 fits the long long but not a 32-bit int, so it is refused here, with `v` untouched.
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
  v = static_cast<int>(x);
  return true;
}

bool to_real(std::string_view s, double& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Parses straight into `v`, so "12x" returns false yet leaves 12 there; callers must go by the
  // result.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan"; isfinite turns them away.
  return ec == std::errc{} && end == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

bool to_element(std::string_view s, ElementPointer& e) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  int m = 0, i = 0;
  // Splits at the first colon, so "1:2:3" fails on "2:3"; `e` is set only once both halves pass.
  if (!to_int(s.substr(0, colon), m) || !to_int(s.substr(colon + 1), i)) return false;
  if (m < 0 || i < 0) return false;
  e = {m, i};
  return true;
}

std::string quote(std::string_view word, std::size_t n) { return "'" + std::string(word.substr(0, n)) + "'"; }

std::string Quoter::faulty(std::string_view word) const {
  return mode == Quoting::words ? " " + quote(word) : std::string();
}

std::string Quoter::parsed(std::string_view word) const {
  return " " + quote(word, mode == Quoting::words ? 40 : kParsedQuoteBytes);
}

int walk_lines(std::string_view text, const std::function<std::string(int, std::string_view)>& fn,
               std::string& why) {
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // A newline at the very end starts no further line: "a\n" is one line, and empty text has none
    // and returns 0.
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++number;
    if (line.size() > kMaxLine) {
      why = "line longer than " + std::to_string(kMaxLine) + " bytes";
      return number;
    }
    if (line.find('\0') != std::string_view::npos) {
      why = "zero byte in the line";
      return number;
    }
    why = fn(number, line);
    if (!why.empty()) return number;
  }
  return 0;
}

bool read_file(const std::string& path, std::size_t max_bytes, std::string& out, std::string& why) {
  out.clear();
  // Non-blocking, so that opening a pipe with no writer does not hang; the
  // type is asked of the file opened, not of the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot read " + path;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = path + " is no regular file";
    return false;
  }
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  char buf[kChunk];
  bool ok = true;
  while (true) {
    const ssize_t n = ::read(fd, buf, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read " + path;
      ok = false;
      break;
    }
    if (n == 0) break;
    // Compares with the room left, so no sum can overflow: with a limit of 100 and 90 bytes held,
    // 10 more pass and 11 are refused.
    if (static_cast<std::size_t>(n) > max_bytes - std::min(max_bytes, out.size())) {
      why = path + " is longer than " + std::to_string(max_bytes) + " bytes";
      ok = false;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A failed read hands back no partial text.
  if (!ok) out.clear();
  return ok;
}

}  // namespace qz::host
