// Compatibility attributes of a drawing: the writer marks the features an
// older reader cannot take, the reader refuses drawings marked unreadable
// or written by another program.
//
// Workload: once per drawing load or filing.
#include <cstring>

#include "qz2r01.h"
#include "qzdrm1.h"
#include "qzfl1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzpd1.h"
#include "qzut4.h"

namespace {
constexpr int kFeatureBytes = 10;
}

QZ_EXTERN_C QZ_API void C_cmpat_drmfck(char* field) {
  if (field == nullptr) return;
  std::memset(field, 0, kFeatureBytes);
  std::int32_t ints[2] = {};
  char flag = 0;
  double plot[qz::mlt::kPlotReals] = {};
  char text[40] = {};
  C_mltmi_drmplt(0, MD.current(), ints, &flag, plot, text);
  const int size_only = ints[1] == 2 ? 1 : 0;
  C_func2_zsetb(field, 8, size_only, 1);
  C_func2_zsetb(field, 9, size_only, 1);
  int newer = 0;
  if (QZPF3.word(71) != 1) {
    ElementPointer raster{};
    newer = (C_raster_gtptr(&raster) == 0 || C_fkpl1_xmpldfc(2) == 1 || C_pdu_chkver() != 0) ? 1 : 0;
  }
  C_func2_zsetb(field, 10, newer, 1);
  C_func2_zsetb(field, 11, newer, 1);
}

QZ_EXTERN_C QZ_API int C_cmpat_drmfck2(const char* type, const char* field) {
  if (type == nullptr || field == nullptr) return 3;
  unsigned char own[4];
  const std::int32_t w = MDINF2.word(1);
  std::memcpy(own, &w, 4);
  if (static_cast<unsigned char>(type[0]) != own[0] || static_cast<unsigned char>(type[1]) != own[1]) return 3;
  int result = 0;
  for (int i = 0; i < kFeatureBytes; ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    // Pairs 0x80/0x40 and 0x20/0x10 of byte 0 are not tested.
    for (int shift = (i == 0 ? 2 : 6); shift >= 0; shift -= 2) {
      const unsigned pair = (byte >> shift) & 0x3u;
      if (pair == 0x3u) return 2;
      if (pair & 0x2u) result = 1;
    }
  }
  return result;
}
