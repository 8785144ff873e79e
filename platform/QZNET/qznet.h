/* Stand-in for the drawing storage service: drawing files, application-data
 * records, store queries, versions, privilege lookups and the transfer to and
 * from the counterpart system, over real files of this machine.
 *
 * Hosts. Every call names a host by its name (a volume's host text). The
 * hosts come from one configuration: the environment setting QZ_HOSTS for
 * manual runs (see qznet::load_hosts) or qznet::set_host in tests. A host is
 *  - drive style: paths carry drive letters ("D:\..."), resolved through the
 *    drive map of the kernel-services stand-in (winkrnl.h);
 *  - slash style: paths are "/..." below a host directory that stands for
 *    the host's "/";
 *  - counterpart: an opaque drawing store of the counterpart system below a
 *    host directory, with registered logins.
 * "QZLOCAL" is this machine: a reachable drive-style host even when the
 * configuration does not name it. A host that is not configured, or is
 * configured unreachable, answers 60 to every call.
 *
 * Native store. A drawing (path part, group, user, name) is the file
 *   drive style:  <path part>\QZHOME\<group>\<user>\<file>
 *   slash style:  /<path part>/QZHOME/<group>/<user>/<file>
 * where <file> is what C_dwg_gtfnm gives (the name without its trailing
 * blanks and ".QZD"); on a drive whose control mode answers '1' in reply
 * byte 2 (see C_dwg_sctlmd) the user level is left out. The path part of a
 * drive-style volume is "X:" optionally followed by "\" and directories.
 * Groups (4 characters), users (6) and names (20) travel blank-padded and
 * are used without their trailing blanks. Application-data record r of a
 * drawing lies beside it, as "<file>.R<r>". Operating-system-directory
 * volumes (the _c_ twins) name a host directory and a file name directly.
 *
 * Safe names: a group, user, drawing or file name that is empty, "." or
 * "..", or holds "/", "\" or a control character is refused and never joined
 * into a path; a slash-style directory may not climb above the host's "/"
 * ("..") and no component below a host's root may be a symbolic link. The
 * directory of an operating-system-directory volume is a whole path of its
 * host by design and may name any directory there.
 *
 * Atomic stores: a drawing file or record opened for writing is written to
 * a work file beside the stored one; the close replaces the stored file (one
 * rename) only when every write succeeded and exactly the length declared at
 * the open was written. Between C_dwg_v4dwgbgn and C_dwg_v4dwgend the
 * closes only finish their work files, and the end replaces the drawing file
 * (its 424-byte head, or its declared length) and every record together,
 * when all are complete, or none of them; a drawing file of its head alone
 * is complete only with its records 5001 and 5002 stored in the bracket. The stored time stamp is the last
 * write time of the file: the local time of SYS_env_date at the close.
 *
 * Results: 0 success; 1 to 99 failure (1 bad argument, 2 not stored, 3 group
 * or user directory missing, 4 read beyond the end, 9 privilege file missing
 * or damaged, 60 host unreachable, 65 input/output failure or an incomplete
 * store); 100 and above success with a warning (only from fault injection).
 * Texts are zero-terminated unless a width is given.
 *
 * Workload: a few calls per user action, drawings of some megabytes, lists
 * of a few hundred drawings. One thread. */
#ifndef QZNET_H
#define QZNET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- drawing files ---- */

/* Opens a drawing file. access 1 writes (attributes: the 10-byte open
 * attribute record, kept for the store's list; length: the total number of
 * bytes the store will write), 2 reads (attributes out: 10 bytes, the stored
 * block bytes 64 to 67 and six '.'; length is not used). mode is the same
 * number as access. Results: 0 and *handle; 1 bad access or name; 2 not
 * stored (reading); 3 directory missing; 60; 65 the file cannot be made. */
int C_dwg_open(const char* host, const char* path, const char* group, const char* user,
               const char* name, int access, char* attributes, int mode, int length,
               int32_t* handle);
int C_dwg_c_open(const char* host, const char* directory, const char* file, int access,
                 char* attributes, int mode, int length, int32_t* handle);
/* Reads count bytes; *got the number read. A short read (the end of the
 * file comes first) answers 4 with *got the bytes that were there. */
int C_dwg_read(int32_t handle, void* buffer, int count, int32_t* got);
int C_dwg_c_read(int32_t handle, void* buffer, int count, int32_t* got);
/* Writes count bytes at the end of the work file. 65 when the write fails
 * (disk full included): the store is then incomplete and its close keeps the
 * stored file. 1 for a handle not open for writing. */
int C_dwg_write(int32_t handle, const void* buffer, int count, int32_t* written);
int C_dwg_c_write(int32_t handle, const void* buffer, int count, int32_t* written);
/* Positions a read handle: whence 0 start, 1 current, 2 end, plus offset;
 * *position the new position. 1 for a bad whence or a position before 0. */
int C_dwg_seek(int32_t handle, int whence, int offset, int32_t* position);
/* Closes a handle. Reading: 0. Writing: 0 when the store replaced the stored
 * file (or, inside a v4 bracket, was finished for the end); 65 when it was
 * incomplete or the replacement failed (the stored file is kept). 1 for a
 * handle that is not open. */
int C_dwg_close(int32_t handle);
int C_dwg_c_close(int32_t handle);
/* Format version of a stored drawing: *version 3 for files with a 20-byte
 * header and a 400-byte parameter block (either byte order), else 2 (also
 * for that layout with the older format's version 2 in its reserved word);
 * information[0] its declared total length, [1] its size in bytes.
 * 0, 2 not stored, 3 directory missing, 60. */
int C_dwg_getdwgv(const char* host, const char* path, const char* group, const char* user,
                  const char* name, int32_t* version, int32_t information[2]);
int C_dwg_c_getdwgv(const char* host, const char* directory, const char* file,
                    int32_t* version, int32_t information[2]);
/* Bracket of a compressed store (argument 0). The end answers 0 when the
 * stores of the bracket replaced their stored files together, 65 when one of
 * them was incomplete (none replaced), 1 without a begin. A begin inside a
 * bracket answers 1. */
int C_dwg_v4dwgbgn(int mode);
int C_dwg_v4dwgend(int mode);

/* ---- application-data records ---- */

/* Opens record `record` of a drawing: access 1 reads, 2 writes `length`
 * bytes (the record is complete when exactly that many were written).
 * compress (0 or 1) is the form of the record: the bytes are kept as they
 * are, but a record is read only with the flag it was written with (1 for
 * a record written with the other flag; a record put in place other than
 * through this service reads with either). 0 and *handle; 2 no such record
 * (reading); 1, 3, 60, 65 as C_dwg_open. */
int C_apl_opnapd(const char* host, const char* path, const char* group, const char* user,
                 const char* name, int record, int access, int compress, int length,
                 int32_t* handle);
int C_apl_c_opnapd(const char* host, const char* directory, const char* file, int record,
                   int access, int compress, int length, int32_t* handle);
/* Reads up to count bytes (*got the number); reading past the end is 4. */
int C_apl_redapd(int32_t handle, void* buffer, int count, int32_t* got);
/* Writes count bytes; 65 on a failed write. */
int C_apl_wrtapd(int32_t handle, const void* buffer, int count);
/* Closes a record handle, as C_dwg_close; *status the same result. */
int C_apl_clsapd(int32_t handle, int32_t* status);
/* Information on a record: information[0] its length in bytes, [1] 1.
 * 0, 2 no such record, 1, 3, 60. */
int C_apl_getcmi(const char* host, const char* path, const char* group, const char* user,
                 const char* name, int record, int32_t information[2]);
int C_apl_c_getcmi(const char* host, const char* directory, const char* file, int record,
                   int32_t information[2]);

/* ---- store queries ---- */

/* Entry of a drawing list (QZNET_ENTRY_SIZE bytes; lists of operating-system
 * directories QZNET_C_ENTRY_SIZE, every field QZNET_C_SHIFT bytes further):
 *   0   name (20, blank-padded; directory lists: the file name, 40 bytes,
 *       zero-padded), then a zero byte
 *   21  security byte, 22 attribute byte, 23 raster flag, 24 plot flag
 *       (parameter block bytes 65, 66, 67, 64)
 *   28  int32 file size in bytes
 *   32  six int32: the stored time stamp (as C_dwg_time)
 *   56  drawing text (100, block 84)
 *   156 creator's user ID (8, block 184), 164 updater's user ID (8, block 204)
 *   172 update date (8, block 216), 180 update time (4, block 212)
 *   184 drawing type code (4, block 60)
 *   192 drawing password (8, block 8)
 * Fields of a file too short to hold its parameter block are blank. */
#define QZNET_ENTRY_SIZE 256
#define QZNET_C_SHIFT 20
#define QZNET_C_ENTRY_SIZE (QZNET_ENTRY_SIZE + QZNET_C_SHIFT)

/* Lists the drawings of a directory whose names match `name` (20 bytes,
 * blank-padded; "*" and "?" are wildcards, as IDM_idm1_wild_wildcard), in
 * name order. form 11 (native) or 111 (counterpart volumes), order 1; from
 * the 1-based *first at most *number entries into entries (room for *number
 * entries); *count the number of matches, *number the entries given.
 * Results: 0; 2 a name without wildcards that is not stored; 3 directory
 * missing; 40 the range asked goes past the last match (*count tells how
 * many there are, 0 for none); 1 bad argument; 60. */
int C_dwg_list(const char* host, const char* path, const char* group, const char* user,
               const char* name, int form, int order, int32_t* first, int32_t* number,
               int32_t* count, void* entries);
int C_dwg_list2(const char* host, const char* path, const char* group, const char* user,
                const char* name, int form, int order, int32_t* first, int32_t* number,
                int32_t* count, void* entries);
/* The same over the files of an operating-system directory (any file name;
 * the entry holds the file name). */
int C_dwg_c_list2(const char* host, const char* directory, const char* name, int form, int order,
                  int32_t* first, int32_t* number, int32_t* count, void* entries);
/* The stored time stamp (mode 1): year, month, day of the month, hour,
 * minute, second of the last write, local time. 0, 2, 3, 60. */
int C_dwg_time(const char* host, const char* path, const char* group, const char* user,
               const char* name, int mode, int32_t stamp[6]);
int C_dwg_c_time(const char* host, const char* directory, const char* file, int mode,
                 int32_t stamp[6]);
/* counts[0] the drawings of the directory, counts[1] its drawing limit from
 * the configuration. 0; 2 no limit configured (counts[1] 0); 3; 60. The
 * directory twin counts the files matching the pattern. */
int C_dwg_dwgcnt(const char* host, const char* path, const char* group, const char* user,
                 int32_t counts[2]);
int C_dwg_c_dwgcnt(const char* host, const char* directory, const char* pattern,
                   int32_t counts[2]);
/* Free bytes of the store of a path part (or of a host directory). 0, 3 the
 * root is missing, 60. */
int C_dwg_dspace(const char* host, const char* path, int64_t* free_bytes);
int C_gfl_dspace(const char* host, const char* directory, int64_t* free_bytes);
/* Directory checks: 0 the directory exists; 41 the root (drive root or
 * "/<path part>") is missing, 42 "QZHOME", 43 the group, 44 the user or the
 * directory; 3 a refused name; 60. C_dwg_ckdir checks the user directory
 * `name` of a group; C_gfl_ckdir a whole host directory. */
int C_dwg_ckdir(const char* host, const char* path, const char* group, const char* name);
int C_gfl_ckdir(const char* host, const char* directory);
/* Makes the user directory (and "QZHOME" and the group when missing) or the
 * last level of a host directory: 0 made, 80 already there, 41 to 44 a
 * missing level above, 3, 60, 65. */
int C_dwg_mkdir(const char* host, const char* path, const char* group, const char* name);
int C_gfl_mkdir(const char* host, const char* directory);
/* The file name of a drawing on its server into file (at least 32 bytes).
 * 0, 1 a refused name, 60. */
int C_dwg_gtfnm(const char* host, const char* path, const char* group, const char* user,
                const char* name, char* file);
/* Control mode of a drive of a drive-style host: record byte 0 the drive
 * letter, byte 1 the access mode '1' to '3' (kept for the drive) or '0'
 * (query); the reply byte 2 is '1' when the drive's store leaves out the
 * user level, else '0'; byte 3 the kept access mode ('0' none). 0, 1 not a
 * drive-style host or no letter, 60. */
int C_dwg_sctlmd(const char* host, char* record);

/* ---- versions ---- */

/* The storage interface's version (configuration; 4.0 by default). 0. */
int C_dwg_apiver(int32_t* major, int32_t* minor);
/* The host server's type and version (configuration). 0, 60. */
int C_dwg_getsvtp2(const char* host, int32_t* type, int32_t* major, int32_t* minor);

/* ---- privileges ----
 *
 * Lookups read the host's privilege file "x:\QZHOME\PRPRPRPR.PR4" (x the
 * first character of the path part, else the host's home drive; slash-style
 * hosts "/<path part>/QZHOME/PRPRPRPR.PR4" or "/QZHOME/PRPRPRPR.PR4"), the
 * file qzprvgen writes. User IDs and passwords are 8 bytes blank-padded (a
 * shorter text is padded), groups 4 and users 6. Rules:
 *  - mode "1" (no logon): any user ID is admitted on the master record;
 *  - mode "2": the user ID and password must match a user record (or the
 *    master user ID and password: the master record); the group and the user
 *    must appear in that record;
 *  - the twelve values are the keys UA to LCKR expanded (2 A, 1 P, 0 N);
 *  - kinds 1 to 4 are UA, ADD, UP and DEL, granted when A and UA is A (UA
 *    governs access as a whole: a damaged entry without it grants nothing);
 *  - names in the file are blank-padded: one padded with zero bytes is
 *    damaged and matches no name asked.
 * Results: 0 found or granted; 4 login refused (unknown user ID or wrong
 * password); 6 group not found; 7 user not found; 8 not granted; 9 the
 * privilege file is missing or damaged (every lookup refused); 1 bad
 * argument; 60. On counterpart hosts the logins are the host's registered
 * logins, the groups and users those of its drawing list. */
int C_rpr_fnuid(const char* host, const char* path, const char* uid, const char* password,
                const char* unused);
int C_rpr_fngrp(const char* host, const char* path, const char* uid, const char* password,
                const char* group);
int C_rpr_fnusr(const char* host, const char* path, const char* uid, const char* password,
                const char* group, const char* user);
/* values: twelve int32 (UA, ADD, UP, DEL, CH, ROS, ROR, ROPS, ROPR, PLS,
 * LCKS, LCKR), untouched on failure. */
int C_rpr_fnprv(const char* host, const char* path, const char* uid, const char* password,
                const char* group, const char* user, int32_t values[12]);
/* One privilege kind (1 to 4; others 1) of a place. */
int C_rpr_ckprv(const char* host, const char* path, const char* uid, const char* password,
                int kind, const char* group, const char* user);
/* An operation from a source to a target place: the source needs kind 1
 * for operations 6 and 7, else kind 4; the target kind 2 for operations 6
 * and 8, else kind 3. Results as C_rpr_ckprv (of the failing place). */
int C_rpr_ckpr2(const char* shost, const char* spath, const char* uid, const char* password,
                int operation, const char* sgroup, const char* suser, const char* thost,
                const char* tpath, const char* tgroup, const char* tuser);
/* The part-number fields of a group: lengths[8] and codes[8][2]. 0; -1
 * login refused, -2 privilege file missing or damaged, -6 group not found,
 * -7 host unreachable, -8 bad argument. */
int C_rpr_ckgrp(const char* host, const char* path, const char* uid, const char* password,
                const char* group, int32_t lengths[8], char codes[16]);
/* Re-reads the login list of a counterpart host. 0, 1 not a counterpart
 * host, 60. */
int C_rpr_pnew(const char* host, const char* path);

/* ---- counterpart transfer ---- */

/* Fetch request of C_dwg_irqz (62 bytes, zero-padded texts). */
typedef struct QznetFetchRequest {
  uint8_t head[6];     /* int16 30, 10, 3 or 2 (host byte order) */
  char group[4];       /* group */
  char user[6];        /* user */
  char login[8];       /* counterpart login ID */
  char password[8];    /* counterpart password */
  char group2[4];      /* group again */
  char user2[6];       /* user again */
  char name[20];       /* drawing name */
} QznetFetchRequest;

/* Copies a counterpart drawing to the exchange file (a drive path of this
 * machine) and writes the result list (one line "OK <length>"), after the
 * request's login is checked. 0; 4 login refused; 2 not stored; 1 bad
 * request or name; 60; 65 the exchange file cannot be written. */
int C_dwg_irqz(const char* host, QznetFetchRequest request, const char* exchange,
               const char* result_list, int mode);
/* Stores a drawing back: the exchange file holds a QznetFetchRequest (the
 * login and place) followed by the drawing bytes; stored atomically, result
 * list "OK <length>". 0, 1, 4, 60, 65 as C_dwg_irqz. */
int C_dwg_qzjv(const char* host, const char* exchange, const char* result_list, int mode);
/* Re-reads the drawing list of a counterpart group and user. 0, 1, 3, 60. */
int C_dwg_lnew(const char* host, const char* path, const char* group, const char* user);

#ifdef __cplusplus
}  // extern "C"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qznet {

enum class Style { drive, slash, counterpart };

// One host of the configuration.
struct HostConfig {
  std::string name;                      // host name as the volume table gives it
  Style style = Style::drive;            // path style
  std::string root;                      // slash, counterpart: host directory of its "/"
  bool reachable = true;                 // false: every call answers 60
  int server_type = 1;                   // C_dwg_getsvtp2
  int server_major = 4, server_minor = 0;
  char home_drive = 'C';                 // drive of the privilege file without a path part
  std::string flat_drives;               // drives whose store leaves out the user level
  std::optional<int64_t> free_bytes;     // free space to report instead of the real one
  std::optional<int> limit;              // drawing limit of every directory of the host
};

// Adds or replaces a host.
void set_host(const HostConfig& host);
// Adds the hosts of a QZ_HOSTS text: entries separated by ";", each
// "NAME=drive", "NAME=slash:/host/dir" or "NAME=counterpart:/host/dir",
// then ","-separated attributes: down, server=TYPE.MAJOR.MINOR, home=X,
// flat=LETTERS, free=BYTES, limit=N. Damaged entries are skipped whole.
// Gives the number of hosts added.
int load_hosts(std::string_view text);
// The drawing limit of one directory (the text the store builds for it:
// "<path part>|<group>|<user>" of a native directory, the host directory of
// an operating-system one), over the host's limit.
void set_limit(std::string_view host, std::string_view directory, int limit);
// The storage interface version of C_dwg_apiver.
void set_api_version(int major, int minor);
// Registers a login of a counterpart host (written to its login list, a file
// created owner-only in its root, one "ID<tab>PASSWORD" line each);
// C_rpr_pnew or the first lookup reads it. The ID has 1 to 8 characters and
// is not blank alone, the password at most 8, neither holds a tab or a line
// end; a line of the list that breaks this admits no one.
bool register_login(std::string_view host, std::string_view id, std::string_view password);

// Families of calls for fault injection.
enum class Family { files, records, queries, versions, privileges, transfer };
// The n-th call (1 = the next) of the family answers `code`: codes 1 to 99
// fail without doing anything; 100 and above do the work and answer the
// warning.
void fail_nth(Family family, int n, int code);
// Every call of the storage function named `function` (as the call log
// names it, "C_dwg_c_getdwgv") fails with `code` (1 to 99) without doing
// anything, until this is called for it with code 0; reset() ends it too.
// The call still counts in its family.
void fail_every(std::string_view function, int code);
// The n-th call (1 = the next) of the family does its work and then
// answers `code` instead of its own result (its outputs as the work left
// them), for results a store gives together with its counts.
void answer_nth_after_work(Family family, int n, int code);
// The n-th call (1 = the next) of the files family, when it writes a
// drawing file, writes only its first `bytes` bytes (at most the count
// asked), answers 0 and gives that number as written: a service that
// stopped short without a failure. The store stays incomplete.
void short_write_nth(int n, int bytes);
// While set, every write of a drawing file or record fails (disk full) and
// the free space is 0.
void set_disk_full(bool full);

// One logged call: the function's name and its arguments as texts
// (passwords as eight "*").
struct Call {
  std::string name;               // the function called
  std::vector<std::string> args;  // its arguments as the log shows them
};
// The call log is kept only while a test records it, so that a long run
// (the host, a benchmark) does not grow it call by call: start_calls()
// empties it and records every call from then on; stop_calls() stops
// recording and keeps what was recorded; reset() stops and empties it.
void start_calls();
void stop_calls();
// The calls recorded since the last start or clear, in order.
const std::vector<Call>& calls();
// Empties the log; recording goes on if it was on.
void clear_calls();
// Number of handles open now (drawing files and records).
int open_handles();

// ---- the privilege file ----

struct PrivilegeUser {
  std::string name;      // user name, trailing blanks cut
  uint32_t mask = 0;     // privilege mask
};
struct PrivilegeGroup {
  std::string name;      // group name, trailing blanks cut
  int32_t lengths[8] = {};
  char codes[16] = {};
  std::vector<PrivilegeUser> users;
};
struct PrivilegeRecord {
  std::string uid;       // user ID, 8 bytes as stored
  std::string password;  // password, 8 bytes as stored
  char kind = 0;         // 'A' master, 'D' user
  std::vector<PrivilegeGroup> groups;
};
struct PrivilegeTable {
  char mode = 0;                     // '1' or '2'
  uint32_t default_mask = 0;
  PrivilegeRecord master;
  std::vector<PrivilegeRecord> users;
};
// Reads a privilege file (the bytes as stored, scrambled). Every length and
// count is checked against the bytes there; nullopt for a damaged file.
std::optional<PrivilegeTable> parse_privilege_file(std::span<const unsigned char> bytes);
// The twelve values of a mask (keys UA to LCKR: 2 A, 1 P, 0 N).
void expand_mask(uint32_t mask, int32_t values[12]);
// The stored bytes of a privilege table, scrambled, in the layout the
// generator writes and parse_privilege_file reads (qzprvfile.h): the header
// (its work-station field blank, the current version), the master record,
// then the user records of mode '2'. User IDs and passwords are blank-padded
// to 8 bytes, group names to 4 and user names to 6. nullopt for a table
// the layout cannot hold: a mode other than '1' and '2', user records in
// mode '1', a name or text longer than its field, or more than 65535
// groups or users where a 16-bit count holds them.
std::optional<std::vector<unsigned char>> privilege_file_bytes(const PrivilegeTable& table);

// Back to the environment's configuration (QZ_HOSTS), no open handles, an
// empty call log that records nothing, no faults, the default interface
// version.
void reset();

}  // namespace qznet
#endif

#endif
