// Status-bit setters of the set and model-header writers: erase mark,
// delete mark and the has-hidden-data mark.
#include "QZVMI2/internal/gate.h"
#include "common/storage.h"
#include "qzvmi2.h"

namespace store = qz::store;

QZ_VMI2_STATUS_SETTER(C_merpl_setersb, Full, store::kBitErase)
QZ_VMI2_STATUS_SETTER(C_merpl_setdelb, Full, store::kBitDelete)
QZ_VMI2_STATUS_SETTER(C_merpl_setdelb2, None, store::kBitDelete)
QZ_VMI2_STATUS_SETTER(C_merpl_sthiden, Current, store::kBitHasHidden)
