// Directory path on a drive letter: "X:\" and the directory.
//
// Workload: one call per work-file name.
#include <cctype>
#include <cstring>
#include <string>

#include "qzut4.h"

extern "C" int C_func2_rvpath(char* out, int drive, const char* directory, int size) {
  if (out == nullptr || directory == nullptr || size < 1) return 1;
  if (drive < 0 || drive > 255 || std::isalpha(static_cast<unsigned char>(drive)) == 0) return 1;
  std::string path(1, static_cast<char>(std::toupper(drive)));
  path += ":\\";
  path += directory;
  if (path.size() + 1 > static_cast<std::size_t>(size)) return 1;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 0;
}
