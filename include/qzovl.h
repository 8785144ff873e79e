/* QZOVL: overlay management. Exported functions. */
#ifndef QZOVL_H
#define QZOVL_H

#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* Writes the model number of the overlay drawing (FKOVY2 word 7) into
 * *model. No result; cannot fail (a null pointer is ignored). */
QZ_API void C_ovut2_ovparmno(int* model);
/* Writes into *member the first member 1 to 200 whose OVLY status is 1
 * (active), 0 when none is. A null pointer is ignored. */
QZ_API void C_ovut2_getact(int* member);
/* Writes into *model the model number of the active member (FKOVY2 word
 * 7 + n for the member n that C_ovut2_getact reports), or the overlay
 * drawing's model (word 7) when no member is active. A null pointer is
 * ignored. */
QZ_API void C_ovut2_ovactmno(int* model);

QZ_END_DECLS

#endif
