// qzhost started by a test with its standard output where the test says
// (a file written or appended to, a pipe, or closed), descriptors of its
// own above 2 opened on files, added environment, and nothing else of the
// test's: every other descriptor above 2 is closed before the program
// starts, and every signal takes its default action. Header only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace qz::test {

struct HostStart {
  std::vector<std::string> args;  // after the program's name
  std::vector<std::string> env;   // NAME=VALUE, added to (or replacing in) the test's environment
  enum class Out { file, append, closed, descriptor } out = Out::file;
  std::string out_path = "out.stdout";  // for file and append, in the folder
  int out_fd = -1;                      // for descriptor: the test's descriptor that becomes standard output
  std::vector<std::pair<int, std::string>> appending;  // descriptors (above 2) opened to append to files of the folder
  bool err_to_out = false;  // standard error is standard output (2>&1) instead of out.err
};

// Starts qzhost in `folder` as `how` says, standard error to out.err
// there (or where standard output goes). Result: its process id, -1 when it could not be started.
inline pid_t start_host(const std::filesystem::path& folder, const HostStart& how) {
  std::vector<std::string> argv_s = {QZHOST_PROGRAM};
  argv_s.insert(argv_s.end(), how.args.begin(), how.args.end());
  std::vector<std::string> env_s = {"ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0:verify_asan_link_order=0"};
  env_s.insert(env_s.end(), how.env.begin(), how.env.end());
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : env_s) replaced = replaced || mine.starts_with(name);
    if (!replaced) env_s.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string where = folder.string(), err = (folder / "out.err").string(),
                    out = (folder / how.out_path).string();
  std::vector<std::pair<int, std::string>> appending;
  for (const auto& [fd, name] : how.appending) appending.emplace_back(fd, (folder / name).string());

  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after a fork.
  if (chdir(where.c_str()) != 0) _exit(126);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (e < 0 || dup2(e, 2) < 0) _exit(126);
  if (how.out == HostStart::Out::closed) {
    close(1);
  } else {
    const int o = how.out == HostStart::Out::descriptor
                      ? how.out_fd
                      : open(out.c_str(), O_WRONLY | O_CREAT | (how.out == HostStart::Out::append ? O_APPEND : O_TRUNC),
                             0644);
    if (o < 0 || dup2(o, 1) < 0) _exit(126);
    if (how.err_to_out && dup2(1, 2) < 0) _exit(126);
  }
  // Every descriptor above 2 is closed but those the start names.
  for (const auto& [fd, path] : appending) {
    const int a = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (a < 0) _exit(126);
    // Above every other, so that the next one opened takes none of them.
    if (dup2(a, 4000 + fd) < 0) _exit(126);
  }
  syscall(SYS_close_range, 3U, 3999U, 0U);
  for (const auto& [fd, path] : appending) {
    if (dup2(4000 + fd, fd) < 0) _exit(126);
    close(4000 + fd);
  }
  syscall(SYS_close_range, 4000U, ~0U, 0U);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

}  // namespace qz::test
