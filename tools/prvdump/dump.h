// Readable dumps of the privilege file and of the generator's work files,
// for tests and for people checking what qzprvgen wrote.
//
// Workload: files of up to a few megabytes, read whole into memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace prvdump {

// Dump of a privilege file (its bytes as stored, scrambled): the header, the
// master record and every user record, one line per field group, then a line
// "END <size>". Passwords are shown as eight "*" unless show_passwords.
// Damaged input stops the dump with a line "ERROR <what> at <offset>";
// `ok` (when given) tells whether the file was read to its end cleanly.
std::string privilege_file(std::span<const uint8_t> stored, bool show_passwords, bool* ok = nullptr);

// Dump of a work file (not scrambled): kind "group", "userid", "identry" or
// "comgroup". Damaged input stops the dump with an "ERROR" line.
std::string work_file(const std::string& kind, std::span<const uint8_t> bytes, bool* ok = nullptr);

}  // namespace prvdump
