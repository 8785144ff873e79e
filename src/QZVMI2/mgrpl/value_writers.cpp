// Value writers of the element header: the work word, the status word and
// the pointers, one 32-bit word each.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_VMI2_WORD_WRITER(C_mgrpl_chgwork, Full, store::kHwWork)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgstats, Current, store::kHwStatus)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgvwptr, Full, store::kHwView)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgd2ptr, Full, store::kHwAddData)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgdtptr, Full, store::kHwData)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgstptr, Full, store::kHwSetList)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgatptr, Full, store::kHwAttrList)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgupptr, Full, store::kHwUp)
QZ_VMI2_WORD_WRITER(C_mgrpl_chgdwptr, Full, store::kHwDown)
