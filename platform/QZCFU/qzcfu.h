/* Stand-in for the host's operating-system path utilities QZCFU: file names
 * of drawings kept in operating-system directories, their extensions, and
 * host and directory texts fitted to a display width.
 *
 * Rules (all functions):
 *  - Texts are zero-terminated; a null text is refused (result 1).
 *  - Host styles: 1 drive style (separator '\', directories "X:\..."),
 *    2 slash style (separator '/', directories "/...").
 *  - A valid file name has 1 to CFU_NAME_MAX characters, is not "." or
 *    "..", holds no control character (below 0x20, or 0x7F) and none of
 *    \ / : * ? " < > |, does not end in a blank or '.', and its part before
 *    the first '.' is no device name of drive-style hosts (CON, PRN, AUX,
 *    NUL, COM1 to COM9, LPT1 to LPT9, either case). Such a name is valid on
 *    both host styles.
 *  - An extension is '.' followed by 1 to 7 characters that a file name may
 *    hold (no further '.'). Extensions are compared byte for byte.
 *  - Fitting a text to a width (1 to 255): a host longer than the width
 *    keeps its first width - 1 characters and ends in '~'; a directory
 *    longer than the width (at least 4) keeps its root ("X:\" or "X:" in
 *    style 1, "/" in style 2), then "...", then as many of its last whole
 *    components, each after its separator, as fit; when not even the last
 *    component fits, "..." and the last width - 3 characters.
 *  - Output buffers: names CFU_NAME_MAX + 1 bytes, hosts CFU_HOST_MAX + 1
 *    (fitted: width + 1), directories width + 1, paths CFU_PATH_MAX + 1.
 *    Nothing longer is ever written; a result that would not fit is
 *    refused.
 *
 * Workload: a few calls per drawing selection or path shown. One thread. */
#ifndef QZCFU_H
#define QZCFU_H

#ifdef __cplusplus
extern "C" {
#endif

#define CFU_NAME_MAX 255
#define CFU_HOST_MAX 64
#define CFU_PATH_MAX 512

/* out = name followed by the extension, unless the name already ends in
 * it. 0; 1 refused (empty or overlong name, bad extension). */
int CFU_osut_addext(const char* name, const char* extension, char* out);
/* out = name without the extension when it ends in it (a name that is the
 * extension alone keeps it), else the name unchanged. 0; 1 as addext. */
int CFU_osut_delext(const char* name, const char* extension, char* out);
/* 0 when the name is a valid file name, else 1. */
int CFU_osut_ckname(const char* name);
/* out = in without its trailing blanks, every character that a file name
 * may not hold replaced by '_', and a trailing '.' likewise. 0; 1 when
 * nothing is left or the result is longer than CFU_NAME_MAX. */
int CFU_osut_cvname(const char* in, char* out);
/* out = "host:" (left out for an empty host), the directory, and, for a
 * non-empty name, exactly one separator of the style (one already ending
 * the directory is not doubled) and the name. 0; 1 for a bad style, an
 * invalid name, or a path longer than CFU_PATH_MAX. */
int CFU_osut_mkpath(int style, const char* host, const char* directory, const char* name, char* out);
/* The host of a volume (the directory stand-in's text item 1), cleaned as
 * CFU_osut_clnhost and fitted to the width. 0; 1 for a volume without a
 * host or a width out of range. */
int CFU_osut_cvthst(int volume, int width, char* out);
/* The directory fitted to the width in the host style. 0; 1 for a bad
 * style, a width below 4 or above 255, or a null directory. */
int CFU_osut_cvtdir(int style, const char* directory, int width, char* out);
/* Id of the first operating-system-directory volume (access mode 4, not a
 * counterpart kind) whose cleaned host equals the cleaned host given (ASCII
 * letters in either case), 0 none. */
int CFU_osut_getdrv(const char* host);
/* out = the host name of a host text: leading blanks and a leading "\\" or
 * "//" skipped, up to the first blank, ':', '\' or '/'. 0; 1 when nothing
 * is left or it is longer than CFU_HOST_MAX. */
int CFU_osut_clnhost(const char* in, char* out);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif
