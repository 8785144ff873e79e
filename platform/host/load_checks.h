// The checks of the libraries a scenario loads: what a dlopen returned
// and every object it brought in (DT_NEEDED, and theirs) must be a library
// of the scenario's own, not one the process holds already (the C library,
// one of the project's: compared by dynamic section), not a copy of one
// (a DT_SONAME the process holds, or a name a project library defines).
// Read from the loader's objects and their dynamic sections.
//
// Workload: a few loads per scenario; each check walks the objects held.
#pragma once

#include <link.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qz::host {

// The address of the dynamic section of an object, nullptr when it has none.
const void* dynamic_section(const dl_phdr_info& info);

// The names of the functions and data an object defines as its own
// (global, not weak: the inline functions of C++ that many objects carry
// are weak), without the loader's own names.
std::vector<std::string> defined_names(const void* dynamic, ElfW(Addr) base);

// An object the process holds: its dynamic section (what tells it from
// every other object) and its DT_SONAME.
struct HeldObject {
  const void* dynamic = nullptr;
  std::string soname;
};

// The objects the process holds now.
std::vector<HeldObject> held_objects();

// Why the object `map`, just returned by dlopen, is no library of the
// scenario's own; empty when it is one. `before`: the objects held before
// the dlopen; `project_names`: what the project's libraries define.
std::string not_own(const link_map* map, const std::vector<HeldObject>& before,
                    const std::set<std::string, std::less<>>& project_names);

// Why an object that the dlopen of `map` added to the process besides
// `map` itself (one not among `before`) is no library of the scenario's
// own; empty when every one is.
std::string brought_in(const link_map* map, const std::vector<HeldObject>& before,
                       const std::set<std::string, std::less<>>& project_names);

// The file names of the libraries whose functions a scenario may call
// besides its own: the deliverables and the platform stand-ins.
std::vector<std::string> project_libraries();

}  // namespace qz::host
