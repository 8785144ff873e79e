// The work files of the outputs, made by the process that owns the outputs
// (the supervisor): a file with no name in the output's folder where its
// file system has them (O_TMPFILE), which no end of the process can leave
// behind, else a named ".qzhostXXXXXX" there, removed on every end the
// supervisor sees (discard_work_files). The named ones (and the moment
// between the linking of an unnamed one and its rename) are kept in fixed
// slots, changed with the end signals held.
//
// Workload: at most kMaxWorkFiles files per process.
#pragma once

#include <cstddef>
#include <string>

namespace qz::host {

inline constexpr std::size_t kMaxWorkFiles = 3;  // one per output

// Makes a work file with no name in the folder `folder` in slot `slot`
// (< kMaxWorkFiles; whatever the slot held is let go first): only
// replace_with_work_file gives it a name. Result: a descriptor of it
// (close-on-exec) for the caller to write, or -1 with errno set (EOPNOTSUPP
// where the folder's file system has no such files or the process cannot
// link one).
int make_unnamed_work_file(std::size_t slot, const std::string& folder);

// Makes a work file from `name_template` (a path ending in XXXXXX) in slot
// `slot` (< kMaxWorkFiles; a file the slot still names is removed first)
// and sets `path` to its name. Result: its descriptor (close-on-exec), or
// -1 with errno set.
int make_work_file(std::size_t slot, const std::string& name_template, std::string& path);

// Puts the work file of `slot` in the place of `target` (a file with no
// name gets one beside the target first, then is renamed over it). False
// (errno set) when it could not be; the work file then stays for
// discard_work_file.
bool replace_with_work_file(std::size_t slot, const std::string& target);

// Removes the work file of `slot`, or of every slot.
void discard_work_file(std::size_t slot);
void discard_work_files();

// Lets go of every work file without removing it: its descriptors are
// closed and its name forgotten (in a copy of the process that is not to
// hold them).
void forget_work_files() noexcept;

}  // namespace qz::host
