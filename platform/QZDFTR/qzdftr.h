/* Stand-in for the conversion front end of the counterpart system: a
 * library that is loaded, starts a conversion server on a port, and
 * converts one drawing per request between the counterpart system's
 * drawing form and the older native drawing format (the one the
 * older-format loader of qzcvt.h reads), under the control of a batch
 * parameter file.
 *
 * Server state: DFIF_dfif_dflodfre(1) loads the library, (2) frees it;
 * DFIF_dfif_spawn(port) starts the server of the loaded library on a port;
 * DFIF_dfif_term(host, port) stops it. A conversion needs the running
 * server on the port it names.
 *
 * A conversion, DFIF_dfif_execute(0, command, host, port, &status): the
 * command text holds blank-separated KEY=VALUE items, DFBAT (the batch
 * file), EXT (QZ2R), TMPDWG (the native drawing file), DFMSG and DFMSG2
 * (the two message lists) and ID (the user ID, up to 6 characters); paths
 * are drive paths. The batch file is read whole: one KEY=VALUE item per
 * line (blanks before the key allowed), every key known and present in its
 * direction, no control character:
 *   DISKOUT, GROUP, USER, JVGROUP, JVUSER, DOSDRV, PATH, COMPRESS, OVERLAY,
 *   PROC (QZJV native to counterpart, JVQZ counterpart to native), DOSFIL,
 *   and JVINFO ("login,password") and PNFN ("16 characters,4 characters")
 *   for QZJV, QZPREC for JVQZ.
 * The exchange file is DOSDRV ":" PATH "\" DOSFIL. JVQZ reads the
 * counterpart drawing from the exchange file and writes TMPDWG in the older
 * format; QZJV checks the JVINFO login against the registered logins of the
 * counterpart host `host` (C_rpr_fnuid), reads TMPDWG (older format) and
 * writes the exchange file as the counterpart host takes it back: a
 * QznetFetchRequest (login, JVGROUP, JVUSER, the drawing name of PNFN)
 * followed by the counterpart drawing. Both directions then write the two
 * message lists (one line each: "DFCONV <PROC> <result>", and the number
 * of counterpart-only bytes left out).
 *
 * Counterpart drawing form (all numbers little-endian): "CPDW", uint16
 * version 1, uint16 flags (bit 0: counterpart-only notes follow the
 * arrays), uint32 header word count, uint32 data word count, int32 model
 * word, the 400-byte parameter block, the header and data words, with flag
 * bit 0 a uint32 note length and the notes, and a uint32 sum of all
 * preceding bytes. Every length is checked against the bytes there.
 *
 * Results of DFIF_dfif_execute: 0 converted; 1 command text refused; 2
 * batch file missing or unreadable; 3 batch file refused; 4 login refused;
 * 5 converted, counterpart-only notes left out; 7 drawing damaged or of
 * another form; 8 an output file could not be written; 10 no server
 * running; 20 the server runs on another port; 60 the counterpart host is
 * unreachable. *status gets the result too.
 *
 * Passwords never reach the records of this stand-in: the batch lines it
 * keeps for tests show eight "*" for the password of JVINFO.
 *
 * Workload: one conversion per counterpart drawing call or filing. */
#ifndef QZDFTR_H
#define QZDFTR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The kind of module loaded (mode 0): buffer (at least 16 bytes) := the
 * front end's kind text "DFTR", *value := 1. 0; 1 for a null argument. */
int DFIF_dfif_kindofmodule(int mode, int flag, char* buffer, int32_t* value);
/* mode 1 loads the front end (1 when already loaded), mode 2 frees it (1
 * when not loaded; a running server stops with it). 0 done. */
int DFIF_dfif_dflodfre(int mode);
/* Starts the server on `port` (a text of digits). 0; 1 not loaded, already
 * running or a bad port. */
int DFIF_dfif_spawn(const char* port);
/* Stops the server running on `port`. 0; 1 none runs there. */
int DFIF_dfif_term(const char* host, const char* port);
/* One conversion (see above). mode is recorded and has no effect. */
int DFIF_dfif_execute(int mode, const char* command, const char* host, const char* port, int32_t* status);

#ifdef __cplusplus
}  // extern "C"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qz::dftr {

// Entry points for fault injection.
enum class Step { load, free, spawn, term, execute };
// The n-th call (1 = the next) of `step` answers `code` without doing
// anything.
void fail_nth(Step step, int n, int code);

bool loaded();
bool running();
std::string server_port();

// One conversion asked.
struct Execution {
  std::string command;             // the command text
  std::vector<std::string> batch;  // the batch lines read (password masked)
  int result = 0;                  // what it answered
};
const std::vector<Execution>& executions();

// Counterpart drawing of an older-format drawing file (nullopt when the
// file is damaged); `notes`, when not empty, are added as counterpart-only
// notes. For tests that stock a counterpart host.
std::optional<std::vector<unsigned char>> counterpart_of(std::span<const unsigned char> older,
                                                         const std::string& notes = {});
// Older-format drawing file of a counterpart drawing (nullopt when
// damaged); *notes_dropped the number of note bytes left out.
std::optional<std::vector<unsigned char>> older_of(std::span<const unsigned char> counterpart,
                                                   std::size_t* notes_dropped = nullptr);

// Not loaded, no server, no faults, no records.
void reset();

}  // namespace qz::dftr
#endif

#endif
