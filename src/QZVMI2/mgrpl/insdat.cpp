// Inserting a run of words into an element's payload: the model interface
// enlarges the record, then the words are written, in the element's own
// model. Marks that model changed.
#include "QZVMI2/internal/gate.h"
#include "qzvmi1.h"
#include "qzut1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgrpl_insdat(const ElementPointer* e, int count, int offset, const int32_t* words,
                                       int* status) {
  int local = 0;
  int& s = status != nullptr ? *status : local;
  s = 1;
  if (e == nullptr) return;
  const qz::vmi2::ElementModel in_model(e);
  if (!in_model.ok() || C_parts_modelm(e) == 0) return;
  C_mgqry_ptrchk(e, &s);
  if (s != 0) return;
  if (count < 1) return;
  if (offset < 0) {
    s = 1;
    return;
  }
  // An offset past the payload end appends: the words go where the model
  // interface put the room, at the old end.
  const int payload = C_mgqry_getdleng(e);
  const int at = offset > payload ? payload : offset;
  int index = 0;
  s = C_mgcrt_expdata(2, e, count, at, &index);
  if (s != 0) return;
  C_mgrpl_replce_l(e, count, at, words);
}
