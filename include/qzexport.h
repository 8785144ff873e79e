/* Export and linkage macros shared by every deliverable header.
 *
 * Every library is built with hidden visibility; only functions declared
 * with QZ_API are exported, with C linkage and their exact names. */
#ifndef QZEXPORT_H
#define QZEXPORT_H

#ifdef __cplusplus
#define QZ_EXTERN_C extern "C"
#define QZ_BEGIN_DECLS extern "C" {
#define QZ_END_DECLS }
#else
#define QZ_EXTERN_C extern
#define QZ_BEGIN_DECLS
#define QZ_END_DECLS
#endif

#define QZ_VISIBLE __attribute__((visibility("default")))
#define QZ_API QZ_VISIBLE

#endif
