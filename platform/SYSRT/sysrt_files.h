/* Stand-in for the file, directory, date and byte-swap services of the
 * outside part of the system library: text files opened by drive path and
 * read or written a line at a time, directory listings, deleting a file, the
 * local date, and byte swapping of 4- and 8-byte values in place.
 *
 * Paths are drive paths resolved through the kernel stand-in (winkrnl.h),
 * so drive states (read-only, not ready) apply. Text-mode reading drops the
 * carriage return before a line feed, as the original platform does;
 * writing ends each line with a line feed alone.
 *
 * Workload: definition and information files of a few hundred lines;
 * directory listings of a file-selection window. One thread. */
#ifndef SYSRT_FILES_H
#define SYSRT_FILES_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A text-file handle made by SYS_file_open. */
typedef struct SysFile {
  FILE* stream;     /* the underlying buffered stream */
  int32_t text;     /* 1 text mode: a CR before the LF is dropped on reading */
  int32_t writable; /* 1 when opened for writing or appending */
  int32_t open;     /* non-zero while the file is open */
} SysFile;

/* Opens a file: mode "r", "w" or "a", with "+" and "b" (binary) as fopen;
 * the flag is accepted and has no effect. Result: the handle, or null when
 * the path cannot be resolved or opened or the mode is no fopen mode. */
SysFile* SYS_file_open(const char* path, const char* mode, int flag);
/* Closes the file and frees the handle. Result: 0, or 1 when the handle is
 * not one of SYS_file_open's or the close failed (the handle is freed all
 * the same). */
int SYS_file_close(SysFile* file);
/* Reads the next line into buffer (size bytes, at least 1) without its line
 * end; a longer line is cut to size - 1 bytes and the rest of it skipped; a
 * last line without a line end counts. Result: 0 a line was read, 1 end of
 * file, 2 a bad handle or buffer, or a read error. */
int SYS_file_getln(SysFile* file, char* buffer, int size);
/* Writes the text and a line end. Result: 0, or 1 on a bad handle or a
 * write error. */
int SYS_file_putln(SysFile* file, const char* line);

/* A directory listing made by SYS_file_opendir. */
typedef struct SysDir SysDir;
/* One entry of a listing. */
typedef struct SysDirEntry {
  char name[260]; /* entry name, zero-terminated */
} SysDirEntry;
/* Opens the listing of a directory; the flag has no effect. Below a drive's
 * root the listing begins with "." and "..", as on the platform. Result:
 * the listing, or null when the directory cannot be read. */
SysDir* SYS_file_opendir(const char* directory, int flag);
/* Gives the next entry. Result: 0 an entry, 1 no more, 2 a bad argument. */
int SYS_file_readdir(SysDir* dir, SysDirEntry* entry);
/* Closes and frees the listing. Result: 0, 1 when it is none. */
int SYS_file_closedir(SysDir* dir);

/* Deletes a file; the flag has no effect. Result: 0 deleted, 1 not (missing,
 * a directory, read-only, drive refused). */
int SYS_file_delete(const char* path, int flag);

/* The local date and time now: year, month, day of the month (mode 1: day
 * of the year, 1 to 366), hour, minute, second. */
void SYS_env_date(int mode, int date[6]);

/* Reverses the bytes of each of `count` 4-byte (8-byte) values at `data`,
 * in place; nothing for a count of 0 or less or a null address. */
void SYS_mem_bsw4(void* data, int count);
void SYS_mem_bsw8(void* data, int count);

/* The stream of an open handle of SYS_file_open, or null for anything else
 * (also a closed or freed handle); for the system layer. */
FILE* qz_sysrt_file_stream(const SysFile* file);

/* Test hooks: SYS_env_date answers this local date and time until
 * qz_sysrt_use_real_date. */
void qz_sysrt_set_date(int year, int month, int day, int hour, int minute, int second);
void qz_sysrt_use_real_date(void);

#ifdef __cplusplus
}
#endif

#endif
