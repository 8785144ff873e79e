/* SYS: the system services layer. Exported functions.
 *
 * Drives, volumes, files and directories, file dates, unique work-file
 * names, code-set conversion hooks, the language of the installation by code
 * page, and child processes, behind plain functions with one error
 * convention: a service reports through its result and leaves the reason in
 * the layer error code (SYS_file_error), 0 when it succeeded.
 *
 * Every file, directory, drive and work-file service, SYS_proc_invoke and
 * SYS_proc_start set
 * the error code to 0 on entry and to one of the codes below when they fail;
 * the error-code, code-conversion and language services, SYS_proc_getpid,
 * SYS_proc_wait, SYS_proc_1wait, SYS_proc_collect, SYS_proc_release_failed
 * and SYS_proc_emptied leave it alone.
 *
 * Paths are drive paths ("X:\DIR\NAME"); path buffers filled by the layer
 * hold 260 bytes. One thread: the error code, the work-file counter and the
 * table of child processes are process-wide. */
#ifndef SYS_H
#define SYS_H

#include <stdint.h>
#include "qzexport.h"

QZ_BEGIN_DECLS

/* Layer error codes. */
enum {
  SYS_ERR_NOMEM = -3,       /* not enough memory */
  SYS_ERR_INVALID = -5,     /* invalid argument or a fixed limit reached */
  SYS_ERR_FROM_OS = -6,     /* pseudo-code: derive from the OS's last error */
  SYS_ERR_FROM_CRT = -100,  /* pseudo-code: derive from the C run time's errno */
  SYS_ERR_OTHER = -101,     /* any other failure, or no free work-file name */
  SYS_ERR_NOTFOUND = -102,  /* file, path or drive not found */
  SYS_ERR_ACCESS = -103,    /* access denied, write-protected, not ready */
  SYS_ERR_DISKFULL = -104,  /* disk full */
  SYS_ERR_BUSY = -105,      /* sharing or lock violation, busy */
  SYS_ERR_IO = -106,        /* input/output error */
  SYS_ERR_KIND = -107,      /* a file where a directory is wanted, or the reverse */
  SYS_ERR_EXISTS = -108,    /* already exists */
  SYS_ERR_TOOMANY = -109    /* too many open files */
};

/* Path information record filled by SYS_file_stat; each field 1 or 0. */
typedef struct SysPathInfo {
  int32_t readable;   /* the path may be read */
  int32_t writable;   /* the path may be written (not read-only, drive writable) */
  int32_t executable; /* a directory, or a file the host may execute */
  int32_t hidden;     /* the hidden attribute is set */
} SysPathInfo;

/* Text-file handle of the outside file-open service (sysrt_files.h). */
struct SysFile;

/* ---- error code ---- */

/* The layer error code. */
QZ_API int SYS_file_error(void);
/* Stores `code` as the layer error code; SYS_ERR_FROM_CRT (-100) and
 * SYS_ERR_FROM_OS (-6) are first turned into a layer code from errno and
 * from the OS's last error. */
QZ_API void SYS_file4_setErrCode(int code);
/* errno as a layer code: 0 -> 0; 1, 13, 30 -> -103; 2 -> -102; 5 -> -106;
 * 12, 28 -> -104; 16 -> -105; 17 -> -108; 20, 21 -> -107; 23, 24 -> -109;
 * anything else -> -101. */
QZ_API int SYS_file4_getErrCode(void);
/* The OS's last error (low 16 bits) as a layer code: 2, 3, 15 -> -102;
 * 4, 36 -> -109; 5, 12, 16, 19, 21, 26, 82 -> -103; 8, 14 -> -3;
 * 32, 33, 108, 170 -> -105; 39, 112 -> -104; 80, 183 -> -108; anything
 * else, 0 included (a failure the system gave no reason for), -> -101. */
QZ_API int SYS_file4_getWinErrCode(void);

/* ---- files and directories ---- */

/* Kind of a path: 1 a regular file, 2 a directory, 0 anything else, and
 * fills `info` (may be null). A missing path: 0, the C run time's error
 * (-102), `info` untouched. `ignored` has no effect. */
QZ_API int SYS_file_stat(const char* path, int ignored, SysPathInfo* info);
/* 0 when the path is a directory; else 1 with -107 (it is something else) or
 * the C run time's error (-102 missing). */
QZ_API int SYS_file_chkdir(const char* path);
/* 0 when the path is a regular file; else 1 with -107 or the C run time's
 * error. `ignored` has no effect. */
QZ_API int SYS_file_chkfile(const char* path, int ignored);
/* Length in bytes of a file open through SYS_file_open, its read position
 * kept; -1 with -5 when the handle is null, not open or no such handle, -1
 * with the C run time's error when positioning fails. */
QZ_API int SYS_file_length(struct SysFile* handle);
/* Local date and time of the file's last write into date[6]: year, month,
 * day of the month (mode 1: day of the year), hour, minute, second (even,
 * as the FAT file system keeps it). On failure date[0] (year) is 0, the rest
 * is untouched, and the error comes from the OS. `ignored` has no effect. */
QZ_API void SYS_file_cdate(const char* path, int ignored, int mode, int date[6]);
/* Does nothing on this platform. Result: 0. */
QZ_API int SYS_file_mask(void);

/* ---- drives (a drive letter, either case) ---- */

/* Probes the drive by creating and deleting a hidden file at its root:
 * 0 usable, 1 not ready or another failure, 2 write-protected or denied
 * (also OS errors 2 and 5), 3 not formatted. The error comes from the OS. */
QZ_API int SYS_file_chkfloppy(char drive);
/* Free space in kilobytes of the drive named by the first character of the
 * text; -1.0 with the OS's error (-5 for a null text). */
QZ_API double SYS_file_dspace(const char* drive);
/* 1 removable or CD-ROM, 0 fixed or network, -1 anything else. */
QZ_API int SYS_file_isrmvbl(char drive);
/* 1 network drive, else 0. */
QZ_API int SYS_file_isremote(char drive);
/* 0 fixed or network drive, else 1 (by the drive type alone). */
QZ_API int SYS_file_isnrdy(char drive);
/* 1 when the drive exists (a type other than undetermined or without a root
 * directory), else 0. */
QZ_API int SYS_file_isexist(char drive);
/* 1 network, 2 removable or CD-ROM, 3 fixed with "FAT", 5 fixed with "HPFS"
 * or "HPFS386", 4 any other fixed drive; 0 for other drive types, or when
 * the volume information cannot be read (error from the OS). */
QZ_API int SYS_file_fstype(char drive);

/* ---- directories ---- */

/* The current directory (at most 259 characters) into buffer (260 bytes),
 * its drive letter upper case. On failure buffer is "" and the error comes
 * from the C run time. */
QZ_API void SYS_file_getcwd(char* buffer);
/* The Windows directory into buffer (260 bytes), drive letter upper case,
 * always ending with one "\". A directory too long to take the "\" gives ""
 * and -5. */
QZ_API void SYS_file_getsyswd(char* buffer);
/* Searches the current directory, then each entry of the environment
 * variable PATH (drive paths separated by ";"), for a file named `name`.
 * Result: 0 found, with the directory (without the name and without a final
 * "\") in `directory` (260 bytes); 1 not found (-102), no memory for the
 * copy of PATH (-3), or a null argument (-5). */
QZ_API int SYS_file_getpath(const char* name, char* directory);

/* ---- work-file names ---- */

/* A new work-file name into `name` (260 bytes): the directory, "\", three
 * letters, the process id modulo 100000 in five digits and the extension
 * (with an empty directory the letters, digits and extension alone). The
 * letters come from a process-wide counter that steps on each attempt
 * (aab, aac, ... zzz, aaa), so successive calls give successive names; the
 * first name that is no existing regular file is taken. Result: 0, or 1 with
 * -5 (directory of 247 characters or more, a name longer than 259
 * characters, a null argument) or -101 (all 17,576 names exist). `flag` has
 * no effect. */
QZ_API int SYS_file_wfname(const char* directory, const char* extension, int flag, char* name);
/* The process id. */
QZ_API unsigned SYS_proc_getpid(void);

/* ---- code conversion and language (the error code is left alone) ---- */

/* Internal code to the system's and back. The two are the same here, so each
 * is a copy bounded by the target size: 0 when the source is shorter than
 * `size` and copied whole, 1 when it was cut to size - 1 bytes and
 * terminated (also 1, nothing written, for a size below 1 or a null
 * pointer). */
QZ_API int SYS_code_qztosys(char* target, const char* source, int size);
QZ_API int SYS_code_systoqz(char* target, const char* source, int size);
/* Shift-JIS to EUC and back: the same bounded copy on this platform. */
QZ_API int SYS_file2_sjtoeuc(char* target, const char* source, int size);
QZ_API int SYS_file2_euctosj(char* target, const char* source, int size);
/* No text is taken for EUC here. Result: 0. */
QZ_API int SYS_file2_eucchk(void);
/* Language of the installation by the OEM code page into *out: 932 -> 10
 * (Japanese), 950 -> 20 (traditional Chinese), 949 -> 30 (Korean), anything
 * else 0. Result: out (nothing written when null). */
QZ_API int* SYS_file2_xlang(int* out);
/* The same as SYS_file2_xlang. */
QZ_API int* SYS_code_xlang(int* out);
/* Language by the ANSI code page into *out: 932 -> 1, 950 -> 2, 949 -> 3,
 * 936 -> 4, 1252 -> 5, 1250 -> 6, 1251 -> 7, anything else 0. Result: out. */
QZ_API int* SYS_code_nlslang(int* out);

/* ---- child processes (a table of 30) ---- */

/* Starts `program` (a drive path) without waiting and without a shell.
 * `arguments` is a null-terminated list whose first element is the command
 * text itself. Arguments after the first that hold a blank or tab, and
 * empty ones, are enclosed in double quotes; every double quote inside an
 * argument is written three times, and backslashes just before a quote (or
 * before the closing quote) are doubled, so that each argument reaches the
 * program whole; a first argument that holds a blank is enclosed in quotes,
 * and one that holds a double quote is refused (it would shift the
 * boundaries of the others).
 * Result: the child's handle, recorded in the table; or -1: table of 30
 * full (-5, nothing recorded), null program or list, or a double quote in
 * the first argument (-5, nothing recorded),
 * no memory (-3, nothing recorded), the program cannot be started (the C
 * run time's error; the failed start occupies a free slot until the next
 * SYS_proc_wait, or until SYS_proc_release_failed gives it back). */
QZ_API int SYS_proc_invoke(const char* program, const char* const* arguments);
/* The same start as SYS_proc_invoke; *serial (when not null) gets the
 * serial of the start it recorded, a failed start included, or 0 when it
 * recorded nothing. Every recorded start gets the next serial of the
 * process (1, 2, ...; 0 is never one): unlike a handle, which the system
 * may give to a new child once the old one was collected, a serial names
 * that one start only. */
QZ_API int SYS_proc_start(const char* program, const char* const* arguments, unsigned* serial);
/* Waits until every recorded child has ended, polling every 100 ms (it
 * sleeps 100 ms once even with no child recorded). Result: the exit code of
 * the last child collected, or -999 (no child collected, or a failure to
 * ask or collect a child, after which the whole table is forgotten). The
 * table is empty afterwards. */
QZ_API int SYS_proc_wait(void);
/* Waits until one recorded child has ended: stores its handle in *handle
 * (when not null), removes it from the table and gives its exit code; -999
 * when no recorded child remains (the table is then emptied) or on a
 * failure as SYS_proc_wait. */
QZ_API int SYS_proc_1wait(int* handle);
/* Collects the recorded start with this handle and serial (as
 * SYS_proc_start gave them) when its child has ended, without waiting: its
 * slot is given up (the later slots move down, the count drops by one) and
 * *exit_code (when not null) gets its exit code; result 1. 0 while it
 * still runs (nothing changes). -1 when no recorded start has both that
 * handle and that serial (a wait collected it, and a child recorded since
 * under the same process id is another start), or when asking or
 * collecting it fails (its slot is then given up). The other recorded
 * children are never touched, so a caller that started children of its own
 * can give up the ones it no longer needs without taking the exit codes of
 * children others wait for. */
QZ_API int SYS_proc_collect(int handle, unsigned serial, int* exit_code);
/* Gives back the slot that the last SYS_proc_invoke took for a program it
 * could not start (the count drops by one), so that a caller whose starts
 * fail does not fill the table with children that never ran. Result 1
 * given back; 0 when the last start recorded no failed start (it started
 * its program, or it recorded nothing), when another start came after it,
 * or when a wait has emptied the table since. No child is touched. */
QZ_API int SYS_proc_release_failed(void);
/* The number of times SYS_proc_wait or SYS_proc_1wait has left no child
 * recorded since the process started (every SYS_proc_wait does; a
 * SYS_proc_1wait when only failed starts, or nothing, are left after it;
 * SYS_proc_collect never counts). Once it has changed, every handle the
 * table held may have been given to a new child; a caller that collects
 * by handle and serial (SYS_proc_collect) needs no such count. */
QZ_API unsigned SYS_proc_emptied(void);

QZ_END_DECLS

#endif
