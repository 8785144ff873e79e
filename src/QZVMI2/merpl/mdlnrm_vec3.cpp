// Makes a stored 3-vector a unit vector. Called per element by the model
// normalisation (three per element of type 3006).
#include "QZVMI2/internal/unit_vector.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_mdlnrm_vec3(const ElementPointer* e, int index) {
  qz::vmi2::make_unit_vector(e, index, 3);
}
