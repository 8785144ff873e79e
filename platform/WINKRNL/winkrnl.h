// Stand-in for the kernel services of the original platform, on Linux.
//
// The system was written for a platform whose paths carry drive letters and
// backslashes. This stand-in gives it such drives over real directories:
//
// - a drive table maps each letter to a host directory and carries what the
//   platform reports about the drive: its type (fixed, removable, remote,
//   CD-ROM, RAM disk), file-system name, label and serial, and its state
//   (read-only, not ready, unformatted) and an optional free-space figure;
// - drive paths ("C:\DIR\FILE", relative paths, "\DIR" on the current drive)
//   are translated to host paths and back; a backslash that is the second
//   byte of a double-byte character of the ANSI code page is no separator,
//   and names are matched case-insensitively per component, as the platform
//   does, falling back to the name as given for paths that do not exist yet;
//   a drive that is not in the table behaves as having no root;
// - the OEM and ANSI code pages, the current directory (kept here, the host
//   process does not change directory) and the Windows directory;
// - file attributes and last-write times (100 ns units since 1601, turned to
//   local time and to the packed date and time of the FAT file system);
// - child processes started with posix_spawn from an argument vector (never
//   through a shell) and collected with waitpid.
//
// The drive table is filled from the environment setting QZ_DRIVES on first
// use (see qzk::load_drives for its form; without it, drive C is the host
// root "/"), and the code pages from QZ_OEMCP and QZ_ACP (default 437 and
// 1252) and the Windows directory from QZ_WINDIR (default "C:\WINDOWS").
// Tests set everything through the qzk:: functions at the end.
//
// Failing calls leave the platform's error number for GetLastError; the
// C run-time level calls (qzk_*) also set errno as the platform's C run time
// would (the drive states give EACCES, as write protection and "not ready"
// do there).
//
// Workload: a few calls per user action of the system; one thread.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
#include <optional>
#include <string>
#include <string_view>
#include <vector>
extern "C" {
#endif

/* A kernel handle (file or process); QZK_INVALID_HANDLE when none. */
typedef intptr_t QzkHandle;
#define QZK_INVALID_HANDLE ((QzkHandle)-1)

/* Drive types as GetDriveType answers them. */
enum {
  QZK_DRIVE_UNKNOWN = 0,     /* the type cannot be determined */
  QZK_DRIVE_NO_ROOT_DIR = 1, /* no such drive, or its root is missing */
  QZK_DRIVE_REMOVABLE = 2,
  QZK_DRIVE_FIXED = 3,
  QZK_DRIVE_REMOTE = 4,
  QZK_DRIVE_CDROM = 5,
  QZK_DRIVE_RAMDISK = 6
};

/* Error numbers of GetLastError (the ones this stand-in gives). */
enum {
  QZK_ERROR_SUCCESS = 0,
  QZK_ERROR_FILE_NOT_FOUND = 2,
  QZK_ERROR_PATH_NOT_FOUND = 3,
  QZK_ERROR_TOO_MANY_OPEN_FILES = 4,
  QZK_ERROR_ACCESS_DENIED = 5,
  QZK_ERROR_INVALID_HANDLE = 6,
  QZK_ERROR_NOT_ENOUGH_MEMORY = 8,
  QZK_ERROR_WRITE_PROTECT = 19,
  QZK_ERROR_NOT_READY = 21,
  QZK_ERROR_NOT_DOS_DISK = 26,
  QZK_ERROR_GEN_FAILURE = 31,
  QZK_ERROR_SHARING_VIOLATION = 32,
  QZK_ERROR_BAD_NETPATH = 53,
  QZK_ERROR_FILE_EXISTS = 80,
  QZK_ERROR_INVALID_PARAMETER = 87,
  QZK_ERROR_DISK_FULL = 112,
  QZK_ERROR_ALREADY_EXISTS = 183,
  QZK_ERROR_INSUFFICIENT_BUFFER = 122,
  QZK_ERROR_DIRECTORY = 267,
  QZK_ERROR_UNRECOGNIZED_MEDIA = 1785
};

/* File attributes of GetFileAttributes. A host name beginning with "." is
 * hidden; a file without its owner's write permission, or any file on a
 * read-only drive, is read-only. */
enum {
  QZK_FILE_ATTRIBUTE_READONLY = 0x01,
  QZK_FILE_ATTRIBUTE_HIDDEN = 0x02,
  QZK_FILE_ATTRIBUTE_DIRECTORY = 0x10,
  QZK_FILE_ATTRIBUTE_ARCHIVE = 0x20
};
#define QZK_INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

/* CreateFile: access, disposition and flags. Sharing is accepted and not
 * enforced (the system is one process). */
#define QZK_GENERIC_READ 0x80000000u
#define QZK_GENERIC_WRITE 0x40000000u
enum {
  QZK_CREATE_NEW = 1,
  QZK_CREATE_ALWAYS = 2,
  QZK_OPEN_EXISTING = 3,
  QZK_OPEN_ALWAYS = 4,
  QZK_TRUNCATE_EXISTING = 5
};
#define QZK_FILE_FLAG_DELETE_ON_CLOSE 0x04000000u

/* SetErrorMode: no critical-error boxes. */
#define QZK_SEM_FAILCRITICALERRORS 0x0001u

/* GetExitCodeProcess answers this while the process runs. */
#define QZK_STILL_ACTIVE 259u

/* ---- kernel calls ---- */

/* Error number of the last failing kernel call; SetLastError sets it. */
uint32_t GetLastError(void);
void SetLastError(uint32_t error);
/* Sets the error mode, gives the previous one. Nothing here shows boxes, so
 * the mode is only kept. */
uint32_t SetErrorMode(uint32_t mode);
/* Sleeps `milliseconds`. */
void Sleep(uint32_t milliseconds);
/* Hands a line to the developer's debug output (a debugger shows it; the
 * user never sees it). Kept here in memory: the last QZK_DEBUG_LINES lines,
 * each cut to QZK_DEBUG_LINE_BYTES bytes; a null text is ignored. */
void OutputDebugString(const char* text);
#define QZK_DEBUG_LINES 64
#define QZK_DEBUG_LINE_BYTES 512
/* The OEM and the ANSI code page. */
uint32_t GetOEMCP(void);
uint32_t GetACP(void);
/* Bit n set for each drive letter "A" + n in the drive table. */
uint32_t GetLogicalDrives(void);
/* Type of the drive of `root` ("X:\", "X:" or null for the current drive);
 * QZK_DRIVE_NO_ROOT_DIR for a letter not in the table, a malformed root or a
 * drive whose host directory is missing. Never fails otherwise. */
uint32_t GetDriveType(const char* root);
/* Volume information of the drive of `root`: label, serial, longest name
 * (255), file-system flags (0) and file-system name, each optional (null);
 * texts are cut to their sizes. 0 on failure: not in the table (3), not ready
 * (21), unformatted (1785). */
int GetVolumeInformation(const char* root, char* label, uint32_t label_size, uint32_t* serial,
                         uint32_t* max_component_length, uint32_t* file_system_flags,
                         char* file_system_name, uint32_t file_system_name_size);
/* Free and total space in clusters of 8 sectors of 512 bytes, counts capped
 * at 0xFFFFFFFF; the free space is the drive's override when it has one,
 * else what the host file system offers. 0 on failure (as volume info). */
int GetDiskFreeSpace(const char* root, uint32_t* sectors_per_cluster, uint32_t* bytes_per_sector,
                     uint32_t* free_clusters, uint32_t* total_clusters);
/* Attributes of a path, or QZK_INVALID_FILE_ATTRIBUTES (2 file or 3 path not
 * found, 21 not ready, 26 unformatted). */
uint32_t GetFileAttributes(const char* path);
/* Opens or creates a file; access QZK_GENERIC_*, disposition QZK_CREATE_NEW
 * and the others, flags QZK_FILE_ATTRIBUTE_HIDDEN (ignored) and
 * QZK_FILE_FLAG_DELETE_ON_CLOSE. Writing or creating on a read-only drive
 * fails with 19, any access to a not-ready drive with 21, to an unformatted
 * one with 26. The handle or QZK_INVALID_HANDLE. */
QzkHandle CreateFile(const char* path, uint32_t access, uint32_t share, uint32_t disposition,
                     uint32_t flags);
/* Closes a file handle (deleting the file when asked at creation). 0 and 6
 * for a handle that is not open. */
int CloseHandle(QzkHandle handle);
/* Creation (taken as the last status change), last access and last write
 * time of an open file, in 100 ns units since 1 January 1601 UTC; each
 * optional. 0 with 6 for a bad handle. */
int GetFileTime(QzkHandle file, uint64_t* creation, uint64_t* last_access, uint64_t* last_write);
/* A file time in UTC to local time, with the host's time zone rules at that
 * instant. */
int FileTimeToLocalFileTime(const uint64_t* file_time, uint64_t* local_time);
/* A file time to the packed FAT date (bits 15-9 year - 1980, 8-5 month, 4-0
 * day) and time (15-11 hour, 10-5 minute, 4-0 second / 2). 0 with 87 outside
 * the years 1980 to 2107. */
int FileTimeToDosDateTime(const uint64_t* file_time, uint16_t* dos_date, uint16_t* dos_time);
/* The current directory ("X:\DIR", "X:\" at a root). Its length without the
 * terminator when it fits in `size` bytes, else the size needed; 0 never. */
uint32_t GetCurrentDirectory(uint32_t size, char* buffer);
/* Makes an existing directory current; 0 with 2/3 when it does not exist,
 * 267 when it is no directory. */
int SetCurrentDirectory(const char* path);
/* The Windows directory; length as GetCurrentDirectory. */
uint32_t GetWindowsDirectory(char* buffer, uint32_t size);
/* The host process id. */
uint32_t GetCurrentProcessId(void);
/* Exit code of a child started with qzk_spawnv, QZK_STILL_ACTIVE while it
 * runs (the first ask after it ended collects its status from the host).
 * A process ended by a signal gives 128 + the signal number. 0 with 6 for a
 * handle that is no child (or was collected with qzk_cwait). */
int GetExitCodeProcess(QzkHandle process, uint32_t* exit_code);

/* ---- C run-time calls over drive paths (they set errno) ---- */

/* Starts `program` (a drive path) without waiting. Like the platform's C run
 * time, the arguments are joined with blanks into one command line, which the
 * child's start-up splits again: blanks and tabs separate arguments; double
 * quotes group; inside quotes a pair of quotes gives one quote and ends the
 * group; 2n backslashes before a quote give n backslashes, 2n + 1 give n and a
 * literal quote; the program name (first argument) ends at the first blank
 * unless it begins with a quote, and takes no escapes. The split arguments
 * are passed to posix_spawn: no shell is involved. The child starts in the
 * current directory. The process handle, or QZK_INVALID_HANDLE with errno
 * (EINVAL for a null program or an empty argument vector, ENOENT when the
 * program is not found, the host's error of the start otherwise, EACCES or
 * ENOEXEC among them); a program that cannot be executed is never reported
 * as started. */
QzkHandle qzk_spawnv(const char* program, const char* const* argv);
/* Waits for the child to end and forgets it; its exit code in *termstat
 * (optional). The handle, or QZK_INVALID_HANDLE with ECHILD when it is no
 * child. */
QzkHandle qzk_cwait(int* termstat, QzkHandle process);

/* stat of a drive path, in the platform's terms. */
typedef struct QzkStat {
  uint32_t mode;   /* QZK_S_* bits */
  int64_t size;    /* length in bytes */
  int64_t mtime;   /* last write, seconds since 1970 UTC */
} QzkStat;
enum {
  QZK_S_IFDIR = 0x4000,
  QZK_S_IFREG = 0x8000,
  QZK_S_IREAD = 0x0100,  /* always */
  QZK_S_IWRITE = 0x0080, /* not read-only (see the attributes) */
  QZK_S_IEXEC = 0x0040   /* directories, and files the host may execute */
};
/* 0, or -1 with errno (ENOENT, EACCES for a not-ready or unformatted drive). */
int qzk_stat(const char* path, QzkStat* st);
/* 0 when the path exists and allows the access (mode 0 exists, 2 write, 4
 * read, 6 both), else -1 with errno (EACCES for writing a read-only file or
 * drive). */
int qzk_access(const char* path, int mode);
/* Low-level open with the platform's flag values below; the host descriptor
 * or -1 with errno. Text mode is accepted and does no translation: readers
 * of text drop a carriage return before a line feed themselves. */
enum {
  QZK_O_RDONLY = 0x0000,
  QZK_O_WRONLY = 0x0001,
  QZK_O_RDWR = 0x0002,
  QZK_O_APPEND = 0x0008,
  QZK_O_CREAT = 0x0100,
  QZK_O_TRUNC = 0x0200,
  QZK_O_EXCL = 0x0400,
  QZK_O_TEXT = 0x4000,
  QZK_O_BINARY = 0x8000
};
int qzk_open(const char* path, int oflag, int pmode);
/* fopen of a drive path (modes as fopen); null with errno. */
FILE* qzk_fopen(const char* path, const char* mode);
/* unlink, rename, mkdir, rmdir of drive paths; 0 or -1 with errno. rename
 * does not replace an existing file (EACCES), as on the platform. */
int qzk_unlink(const char* path);
int qzk_rename(const char* old_path, const char* new_path);
int qzk_mkdir(const char* path);
int qzk_rmdir(const char* path);
/* Changes the current directory; 0 or -1 with errno. */
int qzk_chdir(const char* path);
/* The current directory into buffer; null with ERANGE when it does not fit. */
char* qzk_getcwd(char* buffer, size_t size);

#ifdef __cplusplus
}  // extern "C"

namespace qzk {

// What a resolved path is used for: the drive state refuses writing on a
// read-only drive and any use of a drive that is not ready or unformatted.
enum class Access { Query, Read, Write };

// Host path of a drive path for the given use; nullopt on failure, with the
// kernel's last error and errno set as the platform would.
std::optional<std::string> host_path(std::string_view path, Access access);
// The full drive path ("X:\A\B") of a drive path, "." and ".." resolved;
// nullopt (last error 3, 53 for network paths) when it has none.
std::optional<std::string> full_path(std::string_view path);
// The drive path of a host path, through the drive whose root is its longest
// prefix; nullopt when no drive holds it.
std::optional<std::string> windows_path(std::string_view host);
// Whether `byte` is the first byte of a double-byte character of the ANSI
// code page (932, 936, 949, 950).
bool is_lead_byte(unsigned char byte);
// The command line that qzk_spawnv built last, for tests.
const std::string& last_command_line();
// Has the next qzk_spawnv that starts its program record the child under
// `handle` instead of its process id, as a system that gives the id of a
// collected child to a new one does; a handle a recorded child still holds
// is not handed out (that child keeps its own id). Once, for tests.
void hand_out_next_child(QzkHandle handle);

// What a host open needs beyond the platform's flags, for callers that hold
// secrets or must not be fooled by what stands at a path.
struct OpenOptions {
  // Host permission bits (0777 mask) a created file gets from the start
  // (the host's file-mode mask may only narrow them); 0: those of the
  // platform's permission (0666 writable, else 0444).
  uint32_t create_mode = 0;
  // Refuse a symbolic link as the last component of the path (ELOOP),
  // whatever the access.
  bool no_follow = false;
  // Open without waiting for a peer or a device (a FIFO opens at once);
  // the descriptor is put back to blocking mode before it is returned.
  bool no_block = false;
};
// qzk_open with those options; the host descriptor or -1 with errno.
int open(std::string_view path, int oflag, int pmode, const OpenOptions& options);
// One file creation asked of the host by qzk_open or qzk::open (an open
// with QZK_O_CREAT) or by qzk_fopen (a "w" or "a" open of a missing file,
// given the host's default 0666), with the permission bits passed at
// creation.
struct Creation {
  std::string host;   // host path
  uint32_t mode = 0;  // permission bits passed to the host's open
};
// The creations since the process started or the last clear, in order.
const std::vector<Creation>& creations();
void clear_creations();
// The debug output lines kept so far (oldest first), and their removal.
const std::vector<std::string>& debug_output();
void clear_debug_output();
// Splits a command line as the child's start-up does (see qzk_spawnv).
std::vector<std::string> split_command_line(std::string_view line);

// One entry of the drive table.
struct DriveConfig {
  char letter = 'C';                   // drive letter, either case
  std::string root;                    // host directory holding the drive's root
  uint32_t type = QZK_DRIVE_FIXED;     // QZK_DRIVE_*
  std::string file_system = "NTFS";    // file-system name of the volume
  std::string label;                   // volume label
  uint32_t serial = 0;                 // volume serial number
  bool read_only = false;              // write-protected (a CD-ROM always is)
  bool not_ready = false;              // no medium: every access fails with 21
  bool unformatted = false;            // no file system: volume and files fail
  std::optional<uint64_t> free_bytes;  // free space to report instead of the host's
};

// Adds or replaces a drive.
void map_drive(const DriveConfig& drive);
// Removes a drive.
void unmap_drive(char letter);
// Empties the drive table.
void clear_drives();
// Adds the drives of a QZ_DRIVES text: entries separated by ";", each
// "L=/host/dir" followed by ","-separated attributes: fixed, removable,
// remote, cdrom, ramdisk, ro, notready, unformatted, fs=NAME, label=TEXT,
// serial=HEX, free=BYTES (digits alone; a serial of at most 32 bits).
// Damaged entries (no letter, no "=", no absolute host directory, an
// unknown attribute or a bad number) are skipped whole.
// Gives the number of drives added.
int load_drives(std::string_view text);
// Sets the OEM and ANSI code pages.
void set_code_pages(uint32_t oem, uint32_t ansi);
// Sets the Windows directory (a drive path, kept as given).
void set_windows_directory(std::string_view path);
// Back to the settings of the environment (drive table, code pages, Windows
// directory, current directory from the host's) with no debug output kept;
// forgets no child process.
void reset();

}  // namespace qzk
#endif
