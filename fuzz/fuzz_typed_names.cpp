// Fuzz target of the parsers of texts the user types into the drawing
// dialogs: place texts, host directory texts, tokens, drawing names and
// wildcard names. The input is the text itself (any bytes, zero bytes
// included); each output must end inside the room its contract gives it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qzdrm1.h"

namespace {

// A buffer of `room` bytes followed by a guard that must stay untouched.
struct Guarded {
  explicit Guarded(std::size_t room) : room_(room), bytes_(room + 16, '\x5a') { bytes_[0] = '\0'; }
  char* data() { return bytes_.data(); }
  void check(bool terminated = true) const {
    for (std::size_t i = room_; i < bytes_.size(); ++i)
      if (bytes_[i] != '\x5a') std::abort();
    if (terminated && std::memchr(bytes_.data(), '\0', room_) == nullptr) std::abort();
  }

 private:
  std::size_t room_;
  std::string bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  // the text exactly as long as the input: nothing may be read past it
  std::vector<char> raw(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  const std::string text(raw.begin(), raw.end());
  const std::string z = text.c_str();  // up to the first zero byte

  Guarded v(2), g(QZ_FLUT_GROUP_MAX + 1), u(QZ_FLUT_USER_MAX + 1);
  C_flut_exgrpusr(z.c_str(), v.data(), g.data(), u.data());
  v.check();
  g.check();
  u.check();

  Guarded host(QZ_FLUT_HOST_MAX + 1), dir(QZ_FLUT_DIR_MAX + 1);
  C_flut_exhstdir(z.c_str(), host.data(), dir.data());
  host.check();
  dir.check();

  Guarded token(z.size() + 1);
  C_flut_token(z.c_str(), ",", token.data());
  token.check();

  const int length = static_cast<int>(raw.size());
  Guarded name(21), wild(raw.size() + 1);
  C_flut_chkpnfn(length, raw.data(), 0, "G1", "CURRENT NAME", name.data());
  name.check(false);
  C_flut_wildck(length, raw.data(), 0, "G1", wild.data());
  wild.check(false);
  return 0;
}
