// Zero suppression of the value in a dimension text: trailing zeros after
// the point, the leading zero before it, or both.
//
// Workload: once per composed or rebuilt dimension text; linear in the text.
#include <cstring>

#include "qzdm.h"

namespace {

constexpr char kMarker = static_cast<char>(255);

// Removes the bytes [from, to) of a text of *n bytes.
void my_cut(char* text, int* n, int from, int to) {
  if (to <= from) return;
  std::memmove(text + from, text + to, static_cast<std::size_t>(*n - to));
  *n -= to - from;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_dsply0(int mode, int* length, char* text) {
  if (length == nullptr || text == nullptr || mode < 1 || mode > 3) return;
  int n = *length;
  if (n < 1) return;
  const char* marker = static_cast<const char*>(std::memchr(text, kMarker, static_cast<std::size_t>(n)));
  if (marker == nullptr || marker - text == n - 1) return;
  const int start = static_cast<int>(marker - text) + 1;
  int end = start;
  while (end < n && text[end] != kMarker && text[end] != '$') ++end;
  int dot = start;
  while (dot < end && text[dot] != '.') ++dot;
  if (dot == end) return;

  if (mode == 1 || mode == 3) {
    if (dot == end - 1) return;  // nothing after the point: no suppression at all
    int k = end;
    while (text[k - 1] == '0') --k;  // stops at the point at the latest
    if (k - 1 == dot) --k;
    my_cut(text, &n, k, end);
    end = k;
  }
  if ((mode == 2 || mode == 3) && end - start >= 2 && text[start] == '0' && text[start + 1] == '.') {
    my_cut(text, &n, start, start + 1);
  }
  *length = n;
}
