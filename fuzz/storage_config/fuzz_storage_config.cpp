// Fuzz target of the configuration readers of the storage stand-ins: the
// input is read as a volume table file (then every volume's items are
// asked) and as a host text (then every host answers a version query).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "qzidm.h"
#include "qznet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qz::fuzz::scratch_root() + "/VOLUMES";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  qzidm::reset();
  if (!qzidm::load_volume_file(path)) std::abort();
  int volumes = 0;
  for (int v = IDM_idm_vvtbl_vvnext(0); v != 0; v = IDM_idm_vvtbl_vvnext(v)) {
    if (v < 1 || v > 255 || ++volumes > 255) std::abort();
    for (int item = 0; item < 8; ++item) {
      IDM_idm_vvtbl_vvtype(v, item);
      if (const char* t = IDM_idm_vvtbl_vvname(v, item)) {
        if (t[0] == '\0') std::abort();
      }
    }
  }
  qznet::reset();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int hosts = qznet::load_hosts(text);
  if (hosts < 0 || static_cast<size_t>(hosts) > size) std::abort();
  int32_t type = 0, major = 0, minor = 0;
  C_dwg_getsvtp2(text.substr(0, text.find('=')).c_str(), &type, &major, &minor);
  qznet::reset();
  return 0;
}
