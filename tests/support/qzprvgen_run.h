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
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace qz::test {

// What one run of qzprvgen left in QZHOME: the privilege file (with its
// mode) and the listing log, each when it was written.
struct GeneratorOutput {
  bool privileges = false;
  std::string privilege_bytes;
  std::filesystem::perms privilege_mode = std::filesystem::perms::none;
  bool log = false;
  std::string log_bytes;
};

inline std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs qzprvgen on a definition text in <folder>/QZHOME; true when the
// privilege file was written (a file of an earlier run is removed first:
// the generator does not replace one).
//
// What the generator writes depends only on the definition and on the
// environment besides the drive mapping (the same definition gives the same
// bytes in any folder), so a test process runs it once per definition and
// environment and writes the same files into each later folder: the
// drawing-resource fixtures ask for three drives in every test, and each
// start of the sanitized generator costs about a sixth of a second.
inline bool generate_privileges(const std::filesystem::path& folder, const std::string& definition) {
  const std::filesystem::path home = folder / "QZHOME";
  std::filesystem::create_directories(home);
  std::filesystem::remove(home / "PRPRPRPR.PR4");
  std::ofstream(home / "PRVDEF.SYS") << definition;
  std::vector<std::string> env = {"QZ_DRIVES=Q=" + folder.string(), "QZVOL=Q",
                                  "ASAN_OPTIONS=detect_leaks=0"};
  std::string key = definition;
  key.push_back('\0');
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "QZ_DRIVES=", 10) != 0 && std::strncmp(*e, "QZVOL=", 6) != 0 &&
        std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) {
      env.emplace_back(*e);
      key.append(*e).push_back('\0');
    }

  static std::map<std::string, GeneratorOutput> earlier;
  if (const auto found = earlier.find(key); found != earlier.end()) {
    const GeneratorOutput& out = found->second;
    if (out.log) std::ofstream(home / "PRVDEF.LOG", std::ios::binary | std::ios::trunc) << out.log_bytes;
    if (out.privileges) {
      std::ofstream(home / "PRPRPRPR.PR4", std::ios::binary | std::ios::trunc) << out.privilege_bytes;
      std::filesystem::permissions(home / "PRPRPRPR.PR4", out.privilege_mode);
    }
    return out.privileges;
  }

  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = QZPRVGEN, lang = "-LANG_E";
  char* argv[] = {program.data(), lang.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The generator holds no descriptor of the test process above 2.
  add_close_inherited_descriptors(actions);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return false;

  GeneratorOutput out;
  out.privileges = std::filesystem::is_regular_file(home / "PRPRPRPR.PR4");
  if (out.privileges) {
    out.privilege_bytes = read_whole_file(home / "PRPRPRPR.PR4");
    out.privilege_mode = std::filesystem::status(home / "PRPRPRPR.PR4").permissions();
  }
  out.log = std::filesystem::is_regular_file(home / "PRVDEF.LOG");
  if (out.log) out.log_bytes = read_whole_file(home / "PRVDEF.LOG");
  earlier.emplace(std::move(key), out);
  return out.privileges;
}

// The sample definition of the tools folder: mode 2 with the master ADMIN
// (TOPSECRT), ALICE (ALICEPW: FULL in MECH, VIEW in ELEC), BOB (no
// password) and GUEST (GUESTPW: NONE).
inline std::string sample_privilege_definition() {
  std::ifstream in(QZ_SAMPLE_PRVDEF);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qz::test
