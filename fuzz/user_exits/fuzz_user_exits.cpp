// Fuzz target of the user-exit readers: the input up to its first "%%" line
// is a definition file (read after a first line naming the item list), the
// rest the information item list. Every definition and selection is then
// asked, and the information file is written for a drawing: each query and
// result must stay inside its contract. No exit program is started.
//
// The information file goes where the input's "OUTPUT=" says. The target
// works in its scratch folder (the kernel stand-in's current directory is
// the root of drive F, and so is the process's), so a relative name lands
// there, and it writes the file only when the name cannot leave that folder
// (a relative path or one on the scratch drive F, without a ".." part);
// other names are still read and queried, but not written to. After each
// input every file the stand-in created must lie in the scratch folder, and
// the folder the target was started in (unless it is the system temp
// folder that holds the scratch folder) must hold no new entry.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <set>
#include <string_view>

#include "fuzz_files.h"
#include "qzdrm1.h"
#include "qzincl_qzfile.h"
#include "support/uexit_seam.h"
#include "winkrnl.h"

namespace {

// Whether an output name stays inside the scratch folder (see above).
bool stays_in_scratch(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    if (path[0] != 'F' && path[0] != 'f') return false;
    path.remove_prefix(2);
  } else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    return false;
  }
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("/\\", at), path.size());
    if (path.substr(at, end - at) == "..") return false;
    at = end + 1;
  }
  return true;
}

// The names in a host folder.
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// The folder the target was started in and what it held then.
struct StartFolder {
  std::string path;
  std::set<std::string> names;
  bool watched = true;  // not the system temp folder, where other runs make their folders too
};

// Every file created through the stand-in since the last look lies in the
// scratch folder, and the start folder holds what it held. The stores go
// back to their state at load, so that an input leaves no memory behind
// (libFuzzer runs its leak check after any input that does).
void expect_writes_in_scratch(const StartFolder& start) {
  qz::test::reset_user_exits();
  const std::string inside = qz::fuzz::scratch_root() + "/";
  for (const qzk::Creation& c : qzk::creations())
    if (c.host.compare(0, inside.size(), inside) != 0)
      qz::fuzz::finding("a file was created outside the scratch folder: %s", c.host.c_str());
  qzk::clear_creations();
  if (!start.watched) return;
  for (const std::string& name : entries(start.path))
    if (start.names.count(name) == 0)
      qz::fuzz::finding("a new entry appeared in the start folder %s: %s", start.path.c_str(), name.c_str());
}

// Enters the scratch folder: the process's current directory (the stand-in
// keeps its own, set when the scratch drive is made). Gives the folder
// left and its entries.
StartFolder enter_scratch() {
  StartFolder start;
  std::vector<char> buffer(4096);
  if (getcwd(buffer.data(), buffer.size()) != nullptr) start.path = buffer.data();
  const std::string& scratch = qz::fuzz::scratch_root();
  start.watched = start.path != scratch.substr(0, scratch.rfind('/'));
  start.names = entries(start.path);
  if (chdir(scratch.c_str()) != 0) std::abort();
  qzk::clear_creations();
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const StartFolder start = enter_scratch();
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find("\n%%\n");
  const std::string defs = std::string("DATA=F:\\QZNLS\\ITEMS\n") + std::string(all.substr(0, cut));
  const std::string_view items = cut == std::string_view::npos ? std::string_view{} : all.substr(cut + 4);
  const std::string def_path =
      qz::fuzz::write_file("QZNLS/UEXIT.DEF", reinterpret_cast<const uint8_t*>(defs.data()), defs.size());
  qz::fuzz::write_file("QZNLS/ITEMS", reinterpret_cast<const uint8_t*>(items.data()), items.size());
  qz::test::reset_user_exits();
  qz::qzfile::set_user_exit_path(def_path);
  if (const int r = C_uexit_uexitfl(); r != 0) {
    qz::fuzz::finding("definition file %s: %d", def_path.c_str(), r);
  }
  if (C_uexit_outinffl() != 0) qz::fuzz::finding("the item list was not read");
  for (int item = 1; item <= 11; ++item) {
    int number = -1;
    char* text = nullptr;
    const int r = C_uexit_common(2, item, &number, &text);
    if (r != 0 && r != 1) std::abort();
    if (item == 2 && number != 1 && number != 2) std::abort();
    if (item != 2 && r == 1 && (text == nullptr || std::strlen(text) > 1023)) std::abort();
  }
  for (int item = 0; item <= 50; ++item) {
    const int r = C_uexit_common2(2, item);
    const bool flag = (item >= 1 && item <= 15) || (item >= 21 && item <= 35) || (item >= 41 && item <= 47);
    if (flag ? (r != 0 && r != 1) : r != 6) std::abort();
  }
  UserExitDrawing d{};
  std::memcpy(d.group, "GRP", 3);
  std::memcpy(d.user, "USER01", 6);
  std::memset(d.name, ' ', 20);
  char file[257 + 16];
  std::memset(file, 0x5a, sizeof file);
  file[0] = '\0';
  char* output = nullptr;
  if (C_uexit_common(2, 3, nullptr, &output) == 1 && output != nullptr && !stays_in_scratch(output)) {
    expect_writes_in_scratch(start);
    return 0;
  }
  const int r = C_uexit_outputfl(d, file);
  if (r != 0 && r != 2 && r != 3 && r != 4 && r != 9 && r != 1) qz::fuzz::finding("information file: result %d", r);
  for (std::size_t i = 257; i < sizeof file; ++i)
    if (file[i] != 0x5a) qz::fuzz::finding("the file name ran past its 257 bytes");
  if (std::memchr(file, '\0', 257) == nullptr) qz::fuzz::finding("the file name has no end");
  expect_writes_in_scratch(start);
  return 0;
}
