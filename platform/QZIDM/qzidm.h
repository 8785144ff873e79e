/* Stand-in for the drawing directory service: the volume table, volume
 * connections, lists of groups, users, drawings and files in caller-owned
 * list memory, model path descriptors, drawing facts, name matching and the
 * selection windows.
 *
 * The volume table is read from a file (it holds counterpart passwords):
 * the file named by the environment setting QZ_VOLUMES for manual runs, or
 * one written with qzidm::write_volume_file in tests, which creates it
 * owner-only. The lists are made from the drawing storage stand-in
 * (qznet.h): a volume's host text (item 1) names the host and its path part
 * (item 2) the store.
 *
 * The selection windows MQZD_* answer from a scripted queue
 * (qzidm::script_window); each may open only between DLM_attn_mqzdbefr and
 * DLM_attn_mqzdaftr of the dialogue stand-in: a call outside that bracket,
 * or one without a scripted answer, is reported as a dialogue fault (which
 * a test harness turns into a failure) and answers 0.
 *
 * Passwords (of login records and of volume item 4) never reach the call
 * log: eight "*" stand in.
 *
 * Workload: a volume table of a few dozen volumes, lists of a few hundred
 * entries. One thread. */
#ifndef QZIDM_H
#define QZIDM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- volume table ----
 * integer items: 0 kind (0 undefined, 1 native on a slash-style host, 2 and
 * 4 native on drive-style hosts, 8 and 16 counterpart), 1 socket item (2: a
 * connection opens a socket), 4 access mode (1 to 3, 4 operating-system
 * directory), 5 non-zero when a counterpart login is registered; others 0.
 * text items: 0 display name, 1 host name, 2 path part, 3 counterpart login
 * ID, 4 counterpart password, 5 counterpart group, 6 counterpart user. */

/* The integer item of a volume; 0 for an unknown volume or item. */
int IDM_idm_vvtbl_vvtype(int volume, int item);
/* The text item of a volume (zero-terminated, owned by the table), or null
 * for an unknown volume, an unknown item or an empty text. */
const char* IDM_idm_vvtbl_vvname(int volume, int item);
/* The id of the volume whose display name equals the text (upper and lower
 * case alike), 0 none. */
int IDM_idm_vvtbl_vvfind(const char* name);
/* The id of the first volume after `volume` (0 starts), 0 at the end. */
int IDM_idm_vvtbl_vvnext(int volume);
/* Removes a volume from the table in memory: 1 removed, 0 unknown. */
int IDM_idm_vvtbl_vvdel(int volume);

/* ---- connections ---- */

/* Opens or reuses the connection to a volume's host with an 18-byte login
 * record (user ID in bytes 0-8, password in 9-17, each zero-terminated).
 * 1 done (*out the connection number), 0 unknown volume or unreachable
 * host. */
int IDM_idm_qzsocket_manager(int volume, const char* login, int32_t* out);
/* Opens a socket to a counterpart volume's host: 1 done, 0 unknown volume,
 * not a counterpart volume or unreachable host. A socket stays counted until
 * IDM_idm_jvsocket_disconnect closes it (1 closed, 0 none open). */
int IDM_idm_jvsocket_connect(int volume, int32_t* out);
int IDM_idm_jvsocket_disconnect(int volume, int32_t* out);

/* ---- list memory and lists ---- */

/* The caller-owned list memory: 24 bytes. */
typedef struct IdmListMemory {
  int32_t kind;       /* 1 server lists (groups, users, drawings), 3 directory lists */
  int32_t slot;       /* the stand-in's list, 0 none */
  int32_t allocated;  /* 1 after IDM_idm_idmmem_allocate */
  int32_t count;      /* entries held */
  int32_t reserved[2];
} IdmListMemory;

/* Native entry (IDM_ENTRY_SIZE bytes): byte 0 volume id, 1-5 group, 6-12
 * user, 13-33 drawing name (each zero-terminated), word 16 flag bits (1
 * overlay, 2 plot, 4 raster), word 17 access code (1 when the stored
 * security byte is '1', else 2), word 19 kind code (the volume's kind),
 * word 21 size in bytes, bytes 88-111 the stored time stamp (six int32),
 * 112-211 drawing text, 223-231 the updater's user ID (zero-terminated).
 * It is also the native model path descriptor and the record of
 * IDM_idm_model_info. */
#define IDM_ENTRY_SIZE 232
/* Directory entry (IDM_C_ENTRY_SIZE bytes): byte 0 volume id, 1-1025 the
 * directory, 1026-1075 the file name (zero-terminated), then at bytes 1076,
 * 1080, 1088 and 1096 the words 16, 17, 19 and 21 of the native entry,
 * 1100-1123 the time stamp, 1124-1223 the text, 1235-1243 the user ID. It is
 * also the directory path descriptor (type 3) and the answer of
 * IDM_idm_cmodel_info. */
#define IDM_C_ENTRY_SIZE 1244

/* Prepares list memory of a kind (1 or 3): 1, 0 for a bad kind. */
int IDM_idm_idmmem_init(IdmListMemory* mem, int kind);
/* Gives prepared memory its list: 1, 0 when not prepared. */
int IDM_idm_idmmem_allocate(IdmListMemory* mem, int blocks);
/* Frees the list: 1, 0 when it had none. */
int IDM_idm_idmmem_free(IdmListMemory* mem);
/* Groups of a volume (request: byte 0 volume id) or users of a group (byte
 * 0 volume id, group from byte 1) into allocated kind-1 memory, in name
 * order; mode 0. 1 done, 0 unknown volume, unreachable host, missing
 * directory or memory not allocated. */
int IDM_idm_group_list(const void* request, int mode, IdmListMemory* mem);
int IDM_idm_user_list(const void* request, int mode, IdmListMemory* mem);
/* Counts the drawings of a place (request: byte 0 volume, group from byte
 * 1, user from byte 6) that the selection picks (word 0 bit 0: only names
 * matching the zero-terminated pattern at byte 32; other bits ignored) and
 * keeps that list open for IDM_idm_model_listg until IDM_idm_model_listc.
 * 1 done with *count, 0 as the group list. The cmodel forms list the files
 * of a directory (request: byte 0 volume, directory from byte 1). */
int IDM_idm_model_listm(const void* request, const void* selection, int32_t* count);
int IDM_idm_cmodel_listm(const void* request, const void* selection, int32_t* count);
/* Fetches entries range[0] (0-based) to range[0] + range[1] - 1 of the open
 * list into allocated memory: 1, 0 no open list or no memory. */
int IDM_idm_model_listg(const void* request, const int32_t range[2], IdmListMemory* mem);
int IDM_idm_cmodel_listg(const void* request, const int32_t range[2], IdmListMemory* mem);
/* Closes the open list: 1. */
int IDM_idm_model_listc(void);
int IDM_idm_cmodel_listc(void);

/* Walks: open gives a handle (0 for memory without a list). reads copies
 * up to n entries (native entries; readsc directory entries) and gives the
 * number copied, 0 at the end; readsp / readscp give the address of the
 * next entry (valid until the memory is freed) and 1, or 0 at the end.
 * querytype gives the memory's kind, used the number of entries, close 1. */
int32_t IDM_idm_memarray_open(IdmListMemory* mem);
int IDM_idm_memarray_reads(int32_t handle, void* entries, int n);
int IDM_idm_memarray_readsc(int32_t handle, void* entries, int n);
int IDM_idm_memarray_readsp(int32_t handle, void** entry);
int IDM_idm_memarray_readscp(int32_t handle, void** entry);
int IDM_idm_memarray_querytype(int32_t handle);
int IDM_idm_memarray_used(const IdmListMemory* mem);
int IDM_idm_memarray_close(int32_t handle);

/* ---- model path descriptors ----
 * type 1 a native entry, type 3 a directory entry. The puts answer 1, 0 for
 * a bad type or a text too long for its field. */
int IDM_idm_idmmodel_putVol(int type, void* descriptor, int volume);
int IDM_idm_idmmodel_putGroup(int type, void* descriptor, const char* group);
int IDM_idm_idmmodel_putUser(int type, void* descriptor, const char* user);
int IDM_idm_idmmodel_putPath(int type, void* descriptor, const char* path);
/* Puts a drawing name or wildcard (at most 47 characters) into the wildcard
 * field (byte 32) of a 200-byte selection descriptor: 1, 0 too long. */
int IDM_idm_idmmodel_putModelnameS(void* selection, const char* name);
/* Fields of an entry; texts are the entry's own (null for a bad type). */
int IDM_idm_idmmodel_getVol(int type, const void* entry);
const char* IDM_idm_idmmodel_getGroup(int type, const void* entry);
const char* IDM_idm_idmmodel_getUser(int type, const void* entry);
const char* IDM_idm_idmmodel_getPath(int type, const void* entry);
const char* IDM_idm_idmmodel_getModelname(int type, const void* entry);

/* ---- drawing facts ---- */

/* Fills the native entry of one stored drawing (query: byte 0 volume, group
 * from 1, user from 6, name from 13): non-zero filled, 0 not stored or not
 * reachable. The cmodel form fills a directory entry (query: byte 0 volume,
 * directory from 1, file name from 1026). */
int IDM_idm_model_info(const void* query, void* record);
int IDM_idm_cmodel_info(const void* query, void* answer);

/* ---- name match ---- */

/* 0 when the name matches the pattern ("*" any run, "?" one character,
 * ASCII letters in either case), else 1 (also for a null text). */
int IDM_idm1_wild_wildcard(const char* name, const char* pattern);

/* ---- selection windows (1 chosen) ----
 * mdlsel / mdlselpv choose drawings of the native descriptor's place,
 * qzdsel / qzdselpv files of the directory descriptor's place: the chosen
 * entries go into the list memory (kind 1 or 3). grpsel writes the chosen
 * group and user into the native descriptor, dirsel the chosen directory
 * into the directory descriptor, filesel the chosen directory and file into
 * its two texts (260 bytes each). Options are read and left as they are.
 * Each window is logged by its name; filesel's log holds the mode and the
 * directory and file texts it was opened on. */
int MQZD_mqzd_mdlsel(int32_t* options, void* descriptor, void* wildcard, int flag, IdmListMemory* mem);
int MQZD_mqzd_mdlselpv(int32_t* options, void* descriptor, void* wildcard, int flag, IdmListMemory* mem);
int MQZD_mqzd_qzdsel(int32_t* options, void* descriptor, void* wildcard, int flag, IdmListMemory* mem);
int MQZD_mqzd_qzdselpv(int32_t* options, void* descriptor, void* wildcard, int flag, IdmListMemory* mem);
int MQZD_mqzd_grpsel(int32_t* options, void* descriptor);
int MQZD_mqzd_dirsel(int32_t* option, void* descriptor);
int MQZD_mqzd_filesel(int mode, char* directory, char* file);

#ifdef __cplusplus
}  // extern "C"

#include <string>
#include <string_view>
#include <vector>

namespace qzidm {

// One volume of the table.
struct Volume {
  int id = 0;                // 1 to 255
  int kind = 0;              // item 0
  int socket = 0;            // item 1
  int access = 0;            // item 4
  int registered = 0;        // item 5
  std::string display;       // text 0
  std::string host;          // text 1
  std::string path;          // text 2
  std::string login;         // text 3
  std::string password;      // text 4
  std::string group, user;   // texts 5, 6
};

// Writes a volume table file, created owner-only (mode 0600) and replaced
// whole; false when it cannot be written or a text holds a tab, a line end
// or a zero byte. Lines holding a zero byte are damaged when read.
bool write_volume_file(const std::string& path, const std::vector<Volume>& volumes);
// Reads the table from a file (damaged lines skipped); false when the file
// cannot be read or is no regular file.
bool load_volume_file(const std::string& path);

// One scripted answer of a selection window.
struct WindowAnswer {
  int answer = 1;                    // what the window answers
  std::vector<std::string> entries;  // mdlsel, qzdsel: the chosen names
  std::string group, user;           // grpsel
  std::string directory, file;       // dirsel, filesel
};
void script_window(WindowAnswer answer);
// Scripted answers not used yet.
std::size_t windows_left();

// One logged call.
struct Call {
  std::string name;
  std::vector<std::string> args;
};
const std::vector<Call>& calls();
// Empties the call log and nothing else (the table, lists, sockets and
// scripted answers stay), for callers that make many calls and look at
// none of them: a harness running input after input, say.
void clear_calls();
// Families of calls for fault injection.
enum class Family { connections, lists, facts, table };
// The n-th call (1 = the next) of the family answers `code` (0 as a rule:
// not done) without doing anything. Connections: qzsocket_manager and the
// socket calls; lists: idmmem_allocate, the list and fetch calls and
// memarray_open; facts: model_info and cmodel_info; table: vvdel.
void fail_nth(Family family, int n, int code);

// Lists held in list memory now, and walks open over them.
int lists_held();
int walks_open();

// Counterpart sockets open now; connections opened.
int open_sockets();
int connections();

// Back to the table of QZ_VOLUMES (empty without it), no lists, no sockets,
// no scripted answers, an empty log.
void reset();

}  // namespace qzidm
#endif

#endif
