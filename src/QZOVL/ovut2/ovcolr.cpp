// Effective colour of a member model by the colour mode: in mode 1 the
// active member is shown with its overlay colour switched off and the others
// with it switched on; in mode 2 the active member gets colour 1.
#include "QZOVL/internal/ovl_tables.h"
#include "qzmlt.h"
#include "qzovl.h"

namespace ovl = qz::ovl;

namespace {
constexpr int kColourAttribute = 4;

// Switches the colour off or on: its negation, where -1000 (colour 0
// switched off) comes back as 0.
int negated(int c) { return c == ovl::kColourOff ? 0 : -c; }
}  // namespace

QZ_EXTERN_C QZ_API int C_ovut2_ovcolr(int model, int colour) {
  int active = 0;
  C_ovut2_getact(&active);
  const bool is_active = model > 0 && active != 0 && ovl::model_of(active) == model;
  const int member = ovl::member_of_model(model);
  const bool is_other = !is_active && member != 0 && member != active;

  int c = colour;
  if ((c > ovl::kMaxColour || c < -ovl::kMaxColour) && c != ovl::kColourOff) {
    c = c > ovl::kMaxColour ? ovl::kMaxColour : -ovl::kMaxColour;
  }
  switch (FKOVY2.word(qz::ovy2::kColourMode)) {
    case 1:
      if ((is_active && c > 0) || (is_other && c < 0)) {
        c = negated(c);
      } else if (is_active && c == 0) {
        c = ovl::kColourOff;
      }
      break;
    case 2:
      if (is_active) {
        c = 1;
      } else if (is_other && c < 0) {
        c = negated(c);
      }
      break;
    default:
      break;
  }
  return C_mltmi_miattr(model, kColourAttribute, c);
}
