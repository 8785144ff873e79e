// The drawing store checks and the drawing writer that the life cycle
// calls, as the library's own sources define them.
#pragma once

#include <cstdint>

#include "qzdrm1.h"

QZ_BEGIN_DECLS
__attribute__((weak)) int C_drm_drmchk(int mode, int volume, const char* group, const char* user, const char* name,
                                       int32_t* flags, char* password);
__attribute__((weak)) int C_drm_drmgtm(int mode, int volume, const char* group, const char* user, const char* name,
                                       int32_t* stamp);
__attribute__((weak)) int C_drm_drmflm(int mode, int volume, const char* group, const char* user);
__attribute__((weak)) int C_drm_drmfsp(int mode, int volume, const char* group, const char* user);
__attribute__((weak)) int C_drm_drmvrf(int volume, const char* group, const char* user, const char* name);
__attribute__((weak)) int C_dwio_misave(int kind, int compress, int model, const char* host, const char* path,
                                        const char* group, const char* user, const char* name);
QZ_END_DECLS
