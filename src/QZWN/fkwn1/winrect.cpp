// Fits the window exactly to a rectangle and refreshes the status message.
//
// Workload: once per call by another module.
#include "qzdwm.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_winrect(const double centre[2], double direction, double width, double height) {
  const double size[2] = {width, height};
  const int drawn = C_fkwn1_winrct(0, centre, direction, size);
  DWM_mwh_SetMessage();
  return drawn;
}
