// Full redisplay of the overlay: clear the windows, reset the display
// parameters and draw the whole model.
#include <cstdint>

#include "qzin.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzut3.h"

namespace {
constexpr int kDisplayParameters = 2;
constexpr int kWholeModel = 1;
constexpr int kDraw = 0;
}  // namespace

QZ_EXTERN_C QZ_API void C_ovut2_ovdisp(void) {
  C_disp_clrwdw();
  int status = 0;
  C_qzprst(kDisplayParameters, &status);
  const ElementPointer none{0, 0};
  std::int32_t work[QZ_HEADER_VALUES] = {};
  SSR_ssr_ssr(kWholeModel, kDraw, &none, work);
}
