// Version test of a model: whether its second version text names a release
// older than 2.2.
//
// Workload: once per drawing load.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API int C_mgrpl_chkmver(int model) {
  const int active = MD.active();
  const int current = MD.current();
  if (C_mltmi_miactv(model) != 0) return 0;
  std::int32_t words[3] = {0, 0, 0};
  const ElementPointer header{model, 1};
  C_mgqry_retrve_l(&header, 3, 11, words);
  char text[12];
  std::memcpy(text, words, 11);
  text[11] = '\0';
  int older = 1;
  if (std::memcmp(text, "VERSION ", 8) == 0) {
    char number[4];
    std::memcpy(number, text + 8, 3);
    number[3] = '\0';
    older = std::atof(number) < 2.2 ? 1 : 0;
  }
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
  return older;
}
