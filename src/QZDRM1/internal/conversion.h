// Work files and batch parameter file of the counterpart conversion (not
// exported): the saved front-end host and port, the batch writers, and the
// work files one conversion names, deleted when it returns.
//
// Workload: one conversion per counterpart drawing call or filing.
#pragma once

#include <array>
#include <string>

#include "qzdrm1.h"

namespace qz::drmdf {

// The saved host and port texts ("" while none is stored).
const char* saved_host();
const char* saved_port();

// Writes lines 1 to 11 of a new batch file: created exclusively and
// owner-only (an existing file or link is refused). 0; 1 when it cannot be
// created or written.
int C_drmdf_dfputb(const char* file, int direction, int volume, const char* group, const char* user);
// Appends the procedure lines 12 to 14. 0; 1 when it cannot.
int C_drmdf_dfputb2(const char* file, int direction, const char* exchange, const char* name);

// A work-file name; empty until named.
using WorkName = std::array<char, 260>;

// The batch and exchange files of one conversion: deleted, when named,
// whichever way the conversion returns.
struct ConversionFiles {
  WorkName batch{};
  WorkName exchange{};
  ConversionFiles() = default;
  ConversionFiles(const ConversionFiles&) = delete;
  ConversionFiles& operator=(const ConversionFiles&) = delete;
  ~ConversionFiles();
};

// The command text of one conversion.
std::string command_text(const char* batch, const char* native, const char* message, const char* message2);
// The code of a front-end result; `other` (590 or 591) for a result not in
// the table, whose own code is stored for C_drmdf_dfgerrc.
int front_end_code(int result, int other);
// Steps shared by both directions: the texts that go into the batch file
// (511 for a control character), then the volume connection and the
// privilege (0, 60, 500, 90).
int check_place(int volume, const char* group, const char* user, const char* name);

// What one conversion names before it runs the front end.
struct Conversion {
  std::array<char, QZ_DRM_TEXT_OUT> host{};  // the volume's counterpart host
  std::array<char, QZ_DRM_TEXT_OUT> path{};  // its path (not used by the conversion)
  ConversionFiles files;                     // batch and exchange files
  WorkName result{};                         // the front end's result file
  WorkName message{};                        // its first message file
  WorkName message2{};                       // its second message file
};
// Steps shared by both directions (1 native to counterpart, 2 the other
// way): check_place, the volume's host, then the names of the batch file
// (written with lines 1 to 14 of `direction`), the exchange file, the
// result file, the work drawing (only when `work` is given) and the two
// message files. 0; the code of check_place; 512 when the exchange file
// cannot be named, 513 when the work drawing cannot, 511 for any other
// name or a batch file that cannot be written.
int prepare(int direction, int volume, const char* group, const char* user, const char* name, Conversion& c,
            WorkName* work);

}  // namespace qz::drmdf
