// Whether a model (0: the current drawing window's) is an overlay member:
// it has a parent model.
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace {
constexpr int kWindowModelWord = 70;  // model number in the model-information record
constexpr int kParentAttribute = 2;
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_chkovmd(int model) {
  if (model == 0) {
    DwmModelInfo record{};
    DWM_mwh_QueryModelInfo(&record);
    model = record.w[kWindowModelWord];
  }
  return C_mltmi_miqatr(model, kParentAttribute) != 0 ? 1 : 0;
}
