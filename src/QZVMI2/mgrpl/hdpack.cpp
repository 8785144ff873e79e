// Header compaction of the active model, as drawing save runs it after the
// data compaction: the model is made current, the traversal state is kept,
// and the symbols are set up again once the header indices have moved.
//
// Workload: once per drawing save.
#include "qzin.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_mgrpl_hdpack(int mode, int* status) {
  int s = C_mltmi_micrnt(MD.active());
  if (s != 0) {
    if (status != nullptr) *status = s;
    return;
  }
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(1, 0, 2);
  if (!(MODEL.word(3) == MODEL.word(4) && mode == 2)) {
    C_mgrpl_hdpacx(mode, &s);
    if (s == 0) C_init1_intsym(1);
  }
  C_mltmi_mistrv(2);
  if (status != nullptr) *status = s;
}
