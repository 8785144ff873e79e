// Operating-system path utilities stand-in (rules in qzcfu.h).
//
// Workload: texts of a few hundred characters at most.
#include "qzcfu.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "qzidm.h"

namespace {

// The unsigned parameter keeps bytes from 0x80 up from comparing as negative and so below 0x20;
// such bytes are accepted.
bool bad_char(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

bool same_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool device_name(std::string_view name) {
  // Without a '.', find gives npos and the stem is the whole name. So "con.txt" is a device name,
  // while "console.txt" is not.
  const std::string_view stem = name.substr(0, name.find('.'));
  for (const char* d : {"CON", "PRN", "AUX", "NUL"})
    if (same_ascii(stem, d)) return true;
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
      (same_ascii(stem.substr(0, 3), "COM") || same_ascii(stem.substr(0, 3), "LPT")))
    return true;
  return false;
}

bool valid_name(std::string_view n) {
  if (n.empty() || n.size() > CFU_NAME_MAX || n == "." || n == "..") return false;
  for (unsigned char c : n)
    if (bad_char(c)) return false;
  if (n.back() == ' ' || n.back() == '.') return false;
  return !device_name(n);
}

bool valid_extension(std::string_view e) {
  if (e.size() < 2 || e.size() > 8 || e[0] != '.') return false;
  for (unsigned char c : e.substr(1))
    if (bad_char(c) || c == '.' || c == ' ') return false;
  return true;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Copies a result that the caller's buffer of `room` bytes holds.
int put(char* out, std::string_view s, std::size_t room) {
  // room includes the terminating zero, so a text of exactly room characters is refused. On
  // refusal the buffer is left untouched.
  if (out == nullptr || s.size() >= room) return 1;
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return 0;
}

char separator(int style) { return style == 2 ? '/' : '\\'; }

// The host name of a host text (empty when nothing is left).
std::string clean_host(std::string_view in) {
  std::size_t i = 0;
  while (i < in.size() && in[i] == ' ') ++i;
  // For "\\srv\share" this moves i to 2, and the scan below stops at the next '\', leaving "srv".
  // A single leading separator is not skipped, so "\srv" gives an empty host.
  if (in.substr(i, 2) == "\\\\" || in.substr(i, 2) == "//") i += 2;
  std::size_t j = i;
  while (j < in.size() && std::strchr(" :\\/", in[j]) == nullptr) ++j;
  return std::string(in.substr(i, j - i));
}

// The root a directory keeps when it is fitted.
std::string_view root_of(int style, std::string_view d) {
  if (style == 2) return d.substr(0, d.starts_with('/') ? 1 : 0);
  // The bare "X:" is its own case because a drive text need not have a separator after the colon.
  // Without a drive letter the root is empty and the fitted text starts with "...".
  if (d.size() >= 2 && std::isalpha(static_cast<unsigned char>(d[0])) && d[1] == ':')
    return d.substr(0, d.size() >= 3 && d[2] == '\\' ? 3 : 2);
  return {};
}

// Walks back from the end one separator at a time and keeps the longest tail that fits. For
// "C:\projects\parts\bolt" and width 15, the tail "\bolt" needs 3 + 3 + 5 = 11 and is kept;
// "\parts\bolt" needs 17 and ends the loop, so the result is "C:\...\bolt".
std::string fit_directory(int style, std::string_view d, std::size_t width) {
  if (d.size() <= width) return std::string(d);
  const char sep = separator(style);
  const std::string_view root = root_of(style, d);
  std::string_view rest = d.substr(root.size());
  while (!rest.empty() && rest.back() == sep) rest.remove_suffix(1);
  // the last whole components that fit after the root and "..."
  std::size_t from = rest.size();
  std::size_t best = std::string_view::npos;
  // A separator at position 0 sets from to 0 and must end the loop here, since from - 1 would wrap
  // round and find the same separators again.
  while (from > 0) {
    const std::size_t cut = rest.rfind(sep, from - 1);
    if (cut == std::string_view::npos) break;
    const std::size_t length = root.size() + 3 + (rest.size() - cut);
    if (length > width) break;
    best = cut;
    from = cut;
  }
  if (best != std::string_view::npos) return std::string(root) + "..." + std::string(rest.substr(best));
  // Here d is longer than width, and the caller guarantees a width of at least 4, so neither
  // subtraction can wrap. "C:\assembly" at width 8 has no separator after its root and becomes
  // "...embly".
  return "..." + std::string(d.substr(d.size() - (width - 3)));
}

}  // namespace

extern "C" {

int CFU_osut_addext(const char* name, const char* extension, char* out) {
  if (name == nullptr || extension == nullptr || !valid_extension(extension)) return 1;
  const std::string_view n = name;
  if (n.empty() || n.size() > CFU_NAME_MAX) return 1;
  // The comparison is case-sensitive, so "A.DWG" with ".dwg" becomes "A.DWG.dwg".
  if (ends_with(n, extension)) return put(out, n, CFU_NAME_MAX + 1);
  return put(out, std::string(n) + extension, CFU_NAME_MAX + 1);
}

int CFU_osut_delext(const char* name, const char* extension, char* out) {
  if (name == nullptr || extension == nullptr || !valid_extension(extension)) return 1;
  std::string_view n = name;
  if (n.empty() || n.size() > CFU_NAME_MAX) return 1;
  const std::string_view e = extension;
  // The strict comparison means that at least one character of the name remains.
  if (n.size() > e.size() && ends_with(n, e)) n.remove_suffix(e.size());
  return put(out, n, CFU_NAME_MAX + 1);
}

int CFU_osut_ckname(const char* name) { return name != nullptr && valid_name(name) ? 0 : 1; }

int CFU_osut_cvname(const char* in, char* out) {
  if (in == nullptr) return 1;
  std::string s = in;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (char& c : s)
    if (bad_char(static_cast<unsigned char>(c))) c = '_';
  // Only the last '.' is replaced, so "a.." becomes "a._". No blank can be last here, because
  // trailing ones were removed first and the replacement puts in only '_'.
  if (!s.empty() && s.back() == '.') s.back() = '_';
  if (s.empty() || s.size() > CFU_NAME_MAX) return 1;
  return put(out, s, CFU_NAME_MAX + 1);
}

int CFU_osut_mkpath(int style, const char* host, const char* directory, const char* name, char* out) {
  if ((style != 1 && style != 2) || directory == nullptr || name == nullptr) return 1;
  std::string path;
  if (host != nullptr && *host != '\0') path = std::string(host) + ":";
  path += directory;
  const std::string_view n = name;
  // An empty name skips both the check and the separator, so the result is the host and directory
  // just as given.
  if (!n.empty()) {
    if (!valid_name(n)) return 1;
    const char sep = separator(style);
    // The empty test must come first, as back() needs a character. In style 2, "srv", "/u/" and
    // "a.dwg" give "srv:/u/a.dwg".
    if (path.empty() || path.back() != sep) path += sep;
    path += n;
  }
  return put(out, path, CFU_PATH_MAX + 1);
}

int CFU_osut_cvthst(int volume, int width, char* out) {
  if (width < 1 || width > 255) return 1;
  const char* text = IDM_idm_vvtbl_vvname(volume, 1);
  if (text == nullptr) return 1;
  std::string host = clean_host(text);
  if (host.empty()) return 1;
  // The '~' takes one of the width's places: "longhost" at width 5 becomes "long~", and at width 1
  // only "~" is left.
  if (host.size() > static_cast<std::size_t>(width)) host = host.substr(0, static_cast<std::size_t>(width) - 1) + "~";
  return put(out, host, static_cast<std::size_t>(width) + 1);
}

int CFU_osut_cvtdir(int style, const char* directory, int width, char* out) {
  // The lower limit of 4 leaves room for one character after "..." and keeps width - 3 positive in
  // fit_directory.
  if ((style != 1 && style != 2) || directory == nullptr || width < 4 || width > 255) return 1;
  return put(out, fit_directory(style, directory, static_cast<std::size_t>(width)),
             static_cast<std::size_t>(width) + 1);
}

int CFU_osut_getdrv(const char* host) {
  if (host == nullptr) return 0;
  const std::string wanted = clean_host(host);
  // Without this return, an empty host would match the first eligible volume whose own host text
  // cleans to nothing.
  if (wanted.empty()) return 0;
  // The id 0 both starts the walk and marks its end, so it can also stand for no match in the
  // result.
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v)) {
    const int kind = IDM_idm_vvtbl_vvtype(v, 0);
    if (kind == 8 || kind == 16 || IDM_idm_vvtbl_vvtype(v, 4) != 4) continue;
    const char* h = IDM_idm_vvtbl_vvname(v, 1);
    if (h != nullptr && same_ascii(clean_host(h), wanted)) return v;
  }
  return 0;
}

int CFU_osut_clnhost(const char* in, char* out) {
  if (in == nullptr) return 1;
  const std::string host = clean_host(in);
  if (host.empty()) return 1;
  // Unlike CFU_osut_cvthst, an overlong host is refused here, not shortened.
  return put(out, host, CFU_HOST_MAX + 1);
}

}  // extern "C"
