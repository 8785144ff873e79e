// Line and word reading shared by the readers of the host stand-in's plain
// text inputs (scripts of user actions, model descriptions, scenarios): a
// line walk that refuses overlong lines and zero bytes, splitting into
// blank-separated words, and strict number conversion (a number is a whole
// word, in range, finite).
//
// Workload: hand-written files of a few hundred lines; everything is linear.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qztypes.h"

namespace qz::host {

// Longest line any of the readers takes.
inline constexpr std::size_t kMaxLine = 4096;

// The words of a line and where each starts (for the texts that run to the
// end of the line).
struct Words {
  std::vector<std::string_view> w;  // the words, in order
  std::vector<std::size_t> at;      // byte offset of each word in the line
  std::size_t size() const { return w.size(); }
  // The text from word k to the end of the line, trailing blanks removed;
  // empty when there is no word k.
  std::string rest(std::string_view line, std::size_t k) const;
};

bool is_blank(char c);
Words split(std::string_view line);

// Strict conversions: false when the word is not exactly one number in range.
bool to_int(std::string_view s, int& v);
bool to_real(std::string_view s, double& v);  // finite values only
// "M:I" with M and I whole numbers, neither negative.
bool to_element(std::string_view s, ElementPointer& e);

// At most `n` bytes of a word, for quoting it in a fault message.
std::string quote(std::string_view word, std::size_t n = 40);

// Walks the lines of `text` (split at '\n'; a '\r' before it is a blank).
// Each line is checked (at most kMaxLine bytes, no zero byte) and handed
// with its number (1 first) to `fn`, which returns an empty string to go on
// or what is wrong. Returns the number of the first faulty line and its
// fault in `why`, 0 when every line was sound.
int walk_lines(std::string_view text, const std::function<std::string(int, std::string_view)>& fn,
               std::string& why);

// Reads a whole file; false when it cannot be opened or is longer than
// `max_bytes` (`why` tells which).
bool read_file(const std::string& path, std::size_t max_bytes, std::string& out, std::string& why);

}  // namespace qz::host
