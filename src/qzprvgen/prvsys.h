// The generator's seam to the system services layer: drive paths, work-file
// names, the code conversion of console texts and the installation's code
// page. Everything the tool asks of the operating system beyond plain file
// access goes through here.
//
// Workload: a handful of calls per run.
#pragma once

#include <string>
#include <string_view>

namespace prvsys {

// Native path of a drive path ("D:\QZHOME\PRVDEF.SYS"): the directory that
// stands for the drive's root, then the rest with "\" as "/". Empty when the
// path has no drive letter or the drive is not mapped.
std::string native_path(std::string_view drive_path);

// Drive letter (upper case) of a native directory: the mapped drive whose
// root holds it (the longest root wins), else 'C'.
char drive_of(std::string_view native_dir);

// Maps a drive letter to a directory (empty: removes the mapping). Manual
// runs set the map from the environment setting QZDRIVES ("D=/dir;E=/dir2").
void map_drive(char letter, std::string_view directory);

// Work-file name: "<dir>\<3 letters><pid mod 100000, 5 digits><ext>" that is
// not an existing file. 0 and the name, or 1 when the directory has 247
// characters or more or no free name is left. Successive calls of a process
// give successive names (aab, aac, ...).
int wfname(std::string_view dir, std::string_view ext, int flag, std::string& name);

// Internal code to the system's code: a copy bounded by the target size; 0
// when copied whole, 1 when cut to size - 1 bytes.
int qztosys(std::string& target, std::string_view source, int size);

// OEM code page of the installation (932 for a Japanese locale, else 437).
int oem_codepage();

// Language of the installation by the OEM code page: 10 Japanese, 20
// traditional Chinese, 30 Korean, else 0.
int xlang();

}  // namespace prvsys
