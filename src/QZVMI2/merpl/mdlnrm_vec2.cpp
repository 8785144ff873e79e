// Makes a stored 2-vector (a line's normal, the direction of a placed
// element) a unit vector. Called per element by the model normalisation.
#include "QZVMI2/internal/unit_vector.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_mdlnrm_vec2(const ElementPointer* e, int index) {
  qz::vmi2::make_unit_vector(e, index, 2);
}
