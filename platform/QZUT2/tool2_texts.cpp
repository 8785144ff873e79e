// Utility library stand-in: upper-casing of drawing texts, cleaning of
// directory texts (rules in qzut2.h) and the drawing administration's
// record of renamed and overlay drawings.
//
// Workload: a few calls per dialog or rename.
#include <cstring>
#include <string>

#include "qzssr.h"
#include "qzut2.h"

namespace {

// Upper-cases double-byte texts, normalises directory texts and logs administration calls. The
// case conversion walks the bytes with a flag set by the lead-byte test, so second bytes pass
// unchanged. The directory cleaner builds its result in a local string and copies it out only once
// it is valid. Administration calls go to the display log and to a list that grows until reset_adm
// clears it.
bool lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::vector<qz::ut2::AdmCall>& adm() {
  static std::vector<qz::ut2::AdmCall> calls;
  return calls;
}

std::string text_of(const char* t, std::size_t max) { return t == nullptr ? std::string() : std::string(t, strnlen(t, max)); }

}  // namespace

extern "C" void C_tool2_drmupp(const char* text, int length, char* out, int* status) {
  if (text == nullptr || out == nullptr || length < 0) {
    if (status != nullptr) *status = 1;
    return;
  }
  int s = 0;
  bool second = false;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0) {
      // Status 2 reports a zero byte before length; the bytes converted so far stay in out.
      s = 2;
      break;
    }
    // A second byte can look like a small letter: 0x83 0x61 is copied as it is, while a lone 0x61
    // becomes 0x41.
    if (second) {
      out[i] = static_cast<char>(c);
      second = false;
    } else if (lead_byte(c)) {
      out[i] = static_cast<char>(c);
      second = true;
    } else {
      out[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
  }
  if (status != nullptr) *status = s;
}

extern "C" int C_tool2_clndir(const char* directory, char* out) {
  if (directory == nullptr || out == nullptr) return 1;
  out[0] = '\0';
  std::string d = text_of(directory, 4096);
  const std::size_t first = d.find_first_not_of(' ');
  if (first == std::string::npos) return 1;
  d = d.substr(first, d.find_last_not_of(' ') - first + 1);
  std::string r;
  for (char c : d) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return 1;
    const bool sep = c == '\\' || c == '/';
    // Only a repeat of the same separator is dropped: a//b becomes a/b.
    if (sep && !r.empty() && r.back() == c) continue;
    r += c;
  }
  const bool root = r == "/" || (r.size() == 3 && r[1] == ':' && r[2] == '\\');
  if (!root && r.size() > 1 && (r.back() == '\\' || r.back() == '/')) r.pop_back();
  // With the zero byte, out needs room for up to 256 bytes.
  if (r.empty() || r.size() > 255) return 1;
  std::memcpy(out, r.data(), r.size());
  out[r.size()] = '\0';
  return 0;
}

extern "C" int C_adm_acdrm(int kind, int volume, const char* group, const char* user, const char* name) {
  qz::display::record("C_adm_acdrm", {kind, volume}, nullptr);
  adm().push_back({kind, volume, text_of(group, 4), text_of(user, 255), text_of(name, 20)});
  return 0;
}

namespace qz::ut2 {
const std::vector<AdmCall>& adm_calls() { return adm(); }
void reset_adm() { adm().clear(); }
}  // namespace qz::ut2
