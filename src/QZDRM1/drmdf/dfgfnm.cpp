// Work-file names of the counterpart conversion in "QZHOME" of the
// conversion drive.
//
// Workload: a handful of names per conversion.
#include <array>
#include <cstring>
#include <string>

#include "qzdrm1.h"
#include "qzincl_qzfile.h"
#include "qzut4.h"
#include "sys.h"

// Looks up the "QZHOME" directory of the conversion drive first, then either lets SYS_file_wfname
// make a name there (kinds 1 to 3) or appends a fixed list name (kinds 4 to 7). A failed lookup or
// any other kind returns 1 and leaves out unwritten.
QZ_EXTERN_C QZ_API int C_drmdf_dfgfnm(int kind, char* out) {
  if (out == nullptr) return 1;
  std::array<char, 260> directory{};
  if (C_func2_rvpath(directory.data(), qz::qzfile::conversion_drive(), "QZHOME", static_cast<int>(directory.size())) != 0)
    return 1;
  const char* fixed = nullptr;
  switch (kind) {
    case 1:
    case 2:
    case 3: {
      std::array<char, 260> name{};
      if (SYS_file_wfname(directory.data(), ".XXX", 2, name.data()) != 0) return 1;
      std::memcpy(out, name.data(), std::strlen(name.data()) + 1);
      return 0;
    }
    case 4: fixed = "RNRSLT.LST"; break;
    case 5: fixed = "SNRSLT.LST"; break;
    case 6: fixed = "DFMSG.LST"; break;
    case 7: fixed = "DFMSG2.LST"; break;
    default: return 1;
  }
  const std::string path = std::string(directory.data()) + "\\" + fixed;
  // The longest path accepted is 259 characters, which with its terminator needs 260 bytes in out.
  if (path.size() >= 260) return 1;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 0;
}
