// The generator's seam to the system services layer SYS (its own linked-in
// copy) and the kernel services under it: drive paths, the current
// directory, work-file names, the code conversion of console texts and the
// installation's code page. Everything the tool asks of the operating system
// goes through here; the rest of the tool speaks in drive paths
// ("D:\QZHOME\PRVDEF.SYS").
//
// Workload: a handful of calls per run, and one per file opened.
#pragma once

#include <string>
#include <string_view>

namespace prvsys {

// Host path of a drive path, or empty when its drive is not mapped.
std::string native_path(std::string_view drive_path);

// Maps a drive letter to a host directory (empty: removes the drive). Manual
// runs set the drive table with the environment setting QZ_DRIVES
// ("D=/dir;E=/dir2") of the kernel services.
void map_drive(char letter, std::string_view directory);

// The current directory as a drive path, or empty when it has none.
std::string getcwd();
// Makes a directory current; 0 or -1.
int chdir(std::string_view drive_path);
// What stands at the path (following a symbolic link): 1 a regular file,
// 2 a directory, 3 anything else that exists (a FIFO, socket or device),
// 0 nothing.
int kind(std::string_view drive_path);
// 1 when the open descriptor `fd` is a regular file, 0 when it is anything
// else or cannot be asked.
int regular(int fd);

// Low-level open with the platform's flag values (read only 0, write 1,
// read and write 2, append 8, create 0x100, truncate 0x200, exclusive 0x400,
// text 0x4000, binary 0x8000). A created file gets the host permission bits
// `create_mode` from the moment it exists (never wider, whatever the
// file-mode mask); `no_follow` refuses a symbolic link at the path;
// `no_block` opens without waiting for a peer or device (a FIFO) and gives
// back a blocking descriptor. The host descriptor, or -1 with errno.
int open(std::string_view drive_path, int flags, unsigned create_mode, bool no_follow, bool no_block);
// Gives the open file `fd` the group of the file at `drive_path` (not
// following a link there) and then exactly the permission bits `mode`.
// 0 when done or when no regular file stands at the path, -1 when the
// group cannot be given (the caller is no member of it).
int adopt_group(int fd, std::string_view drive_path, unsigned mode);
// Host path of a drive path for writing (empty when the drive is unmapped
// or refuses writing); kept by the run for removing its files on a signal.
std::string write_path(std::string_view drive_path);
// 1 when a symbolic link or anything but a regular file stands at the path
// (not following a link), 0 when a regular file or nothing stands there.
int not_regular(std::string_view drive_path);
// Deletes a file; 0 or -1.
int unlink(std::string_view drive_path);
// Renames a file, replacing an existing target in one step, so the target
// name always holds either the old file or the new one; 0 or -1.
int replace(std::string_view from, std::string_view to);
// Failure injection for tests: every replace onto the drive path `to`
// fails (-1, errno EIO) without touching either file, until this is called
// with an empty path. Nothing else is affected.
void fail_replace_onto(std::string_view to);

// Work-file name (SYS_file_wfname): 0 and the name, or 1.
int wfname(std::string_view dir, std::string_view ext, int flag, std::string& name);

// Internal code to the system's code (SYS_code_qztosys), bounded by size.
int qztosys(std::string& target, std::string_view source, int size);

// OEM code page of the installation.
int oem_codepage();

// Language of the installation by the OEM code page (SYS_code_xlang).
int xlang();

}  // namespace prvsys
