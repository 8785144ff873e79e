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

// How a reader's fault messages quote the words of its input.
//   words   the faulty word is quoted (text the user gave the host program
//           directly: the scenario file and its inline blocks);
//   parsed  only a word that parsed as what its place expects (a name that
//           names nothing yet, say) is quoted, at most kParsedQuoteBytes of
//           it, and a word that did not parse never is: a model or script
//           file that a scenario names may be a file the user cannot read,
//           and its first line must not come out in a message.
enum class Quoting { words, parsed };
inline constexpr std::size_t kParsedQuoteBytes = 32;
struct Quoter {
  Quoting mode = Quoting::words;
  // " 'WORD'" for a word that failed to parse, in words mode; "" otherwise.
  std::string faulty(std::string_view word) const;
  // " 'WORD'" for a word that parsed as its place expects (cut short in
  // parsed mode).
  std::string parsed(std::string_view word) const;
};

// Walks the lines of `text` (split at '\n'; a '\r' before it is a blank).
// Each line is checked (at most kMaxLine bytes, no zero byte) and handed
// with its number (1 first) to `fn`, which returns an empty string to go on
// or what is wrong. Returns the number of the first faulty line and its
// fault in `why`, 0 when every line was sound.
int walk_lines(std::string_view text, const std::function<std::string(int, std::string_view)>& fn,
               std::string& why);

// Reads a whole regular file, in bounded chunks; false when it cannot be
// opened, is no regular file (a directory, a device, a pipe) or is longer
// than `max_bytes` (`why` tells which). No more than max_bytes + 1 bytes
// are ever read, whatever the file claims or keeps giving.
bool read_file(const std::string& path, std::size_t max_bytes, std::string& out, std::string& why);

}  // namespace qz::host
