/* QZDRM1: drawing resource management. Exported functions. */
#ifndef QZDRM1_H
#define QZDRM1_H

#include "qzexport.h"
#include "qztypes.h"

QZ_BEGIN_DECLS

/* ---- drm: drawing life cycle ---- */

/* Closes the drawing model `model`: makes the active model (MD word 3)
 * current, then closes `model` in the table of open models. 0 closed; 1
 * when the table refuses (the model is not open). */
QZ_API int C_drm_flclose(int model);

QZ_END_DECLS

#endif
