// Runs the real qzprvgen on a privilege definition, the way an installation
// does (QZ_DRIVES maps drive Q to the folder and QZVOL names it), so that
// the privilege lookups of the storage stand-in read a file the generator
// wrote. A test program using it defines QZPRVGEN (the program's path) and
// QZ_SAMPLE_PRVDEF (the sample definition) and depends on qzprvgen.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace qz::test {

// Runs qzprvgen on a definition text in <folder>/QZHOME; true when the
// privilege file was written (a file of an earlier run is removed first:
// the generator does not replace one).
inline bool generate_privileges(const std::filesystem::path& folder, const std::string& definition) {
  std::filesystem::create_directories(folder / "QZHOME");
  std::filesystem::remove(folder / "QZHOME" / "PRPRPRPR.PR4");
  std::ofstream(folder / "QZHOME" / "PRVDEF.SYS") << definition;
  std::vector<std::string> env = {"QZ_DRIVES=Q=" + folder.string(), "QZVOL=Q",
                                  "ASAN_OPTIONS=detect_leaks=0"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "QZ_DRIVES=", 10) != 0 && std::strncmp(*e, "QZVOL=", 6) != 0 &&
        std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
      env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = QZPRVGEN, lang = "-LANG_E";
  char* argv[] = {program.data(), lang.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::filesystem::is_regular_file(folder / "QZHOME" / "PRPRPRPR.PR4");
}

// The sample definition of the tools folder: mode 2 with the master ADMIN
// (TOPSECRT), ALICE (ALICEPW: FULL in MECH, VIEW in ELEC), BOB (no
// password) and GUEST (GUESTPW: NONE).
inline std::string sample_privilege_definition() {
  std::ifstream in(QZ_SAMPLE_PRVDEF);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qz::test
