// Fuzz target of the path builders of the drawing resource library and of
// the path utility stand-in. The input's first three lines are a
// directory, a drawing name and the file extension of the user settings;
// the rest is read as a volume table file. Every volume then gets its
// full drawing path, its directory paths, its host and path part, and the
// texts go through every path utility; each output must end inside the
// room its contract gives it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_files.h"
#include "qzcfu.h"
#include "qzdrm1.h"
#include "qzidm.h"

namespace {

// A buffer of `room` bytes behind which a guard must stay untouched, and
// whose text must end inside it.
struct Guarded {
  explicit Guarded(std::size_t room) : room_(room), bytes_(room + 16, '\x5a') { bytes_[0] = '\0'; }
  char* data() { return bytes_.data(); }
  void check() const {
    for (std::size_t i = room_; i < bytes_.size(); ++i)
      if (bytes_[i] != '\x5a') std::abort();
    if (std::memchr(bytes_.data(), '\0', room_) == nullptr) std::abort();
  }

 private:
  std::size_t room_;
  std::string bytes_;
};

std::string_view line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view l = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string directory(line(rest)), name(line(rest)), extension(line(rest));
  const std::string path = qz::fuzz::scratch_root() + "/VOLUMES";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(rest.data(), 1, rest.size(), f);
    std::fclose(f);
  }
  qzidm::reset();
  qzidm::load_volume_file(path);
  C_drm_cfsext_os(extension.c_str());
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v)) {
    Guarded full(QZ_DRM_PATH_MAX + 1), dir(QZ_DRM_PATH_MAX + 1), host(QZ_DRM_TEXT_OUT), part(QZ_DRM_TEXT_OUT);
    C_osut_make_full_path(v, "", directory.c_str(), name.c_str(), full.data());
    full.check();
    for (int mode : {0, 1}) {
      C_osut_mkpath2(mode, v, directory.c_str(), name.c_str(), dir.data());
      dir.check();
    }
    C_drm_dcgethv(0, v, host.data(), part.data());
    host.check();
    part.check();
    Guarded fitted_host(9), fitted_dir(15);
    C_osut_cvthst(v, 8, fitted_host.data());
    fitted_host.check();
    C_osut_cvtdir(v, directory.c_str(), 14, fitted_dir.data());
    fitted_dir.check();
  }
  Guarded n1(CFU_NAME_MAX + 1), n2(CFU_NAME_MAX + 1), n3(CFU_NAME_MAX + 1), h(CFU_HOST_MAX + 1),
      p(CFU_PATH_MAX + 1);
  C_osut_addext(name.c_str(), n1.data());
  C_osut_delext(name.c_str(), n2.data());
  C_osut_cvname(name.c_str(), n3.data());
  C_osut_clnhost(directory.c_str(), h.data());
  C_osut_mkpath(1 + static_cast<int>(size % 2), directory.c_str(), directory.c_str(), name.c_str(), p.data());
  C_osut_ckname(name.c_str());
  C_osut_getdrv(directory.c_str());
  for (const Guarded* g : {&n1, &n2, &n3, &h, &p}) g->check();
  qzidm::reset();
  return 0;
}
