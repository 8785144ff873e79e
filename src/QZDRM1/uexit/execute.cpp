// Running a user exit: the command defined for the exit's kind is started
// as a child process with the drawing's texts as its arguments; check and
// before exits are waited for and hand back their exit code.
//
// The program is started without a shell and every argument is handed to
// the system layer separately, so no group, user, directory or drawing name
// can change which program runs or add arguments of its own. A waited exit
// waits for every running child (after exits still running included) but is
// judged by the exit code of its own program only.
//
// The system layer records at most 30 children until a wait collects them.
// After exits are not waited for, so they would stay recorded after their
// programs have ended, and thirty of them with no waited exit in between
// would fill the table for the rest of the process: no later exit, check
// exits included, could start. Before each exit starts, the after exits
// started here whose programs have ended are therefore collected by their
// handles, without waiting and without touching the children the host
// starts and waits for itself; the table then holds only programs still
// running. A start that fails gives its slot back at once: a program that
// never ran holds no place in the table, however many after exits name a
// program that is missing. An after exit is kept by its handle and by the
// system layer's serial of its start, and collected by both: once a wait of
// the host has collected it, the system may give its process id to a child
// of the host, which is another start and is never collected here. A kept
// start that the system layer no longer records is dropped.
//
// Workload: a few exits per drawing started, called or filed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "QZDRM1/internal/exit_drawing.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "sys.h"

namespace {

static_assert(sizeof(UserExitDrawing) == 288, "the drawing record of an exit is 288 bytes");

constexpr int kNoChild = -999;  // SYS_proc_1wait: nothing left to collect
constexpr std::size_t kTableSlots = 30;  // children the system layer records

// Argument list kinds of the exits.
enum class Args { Short, Drawing };

struct Kind {
  Args args;    // which argument list the program gets
  bool waited;  // the caller waits for the program's end
};
// Exit kinds 1 .. 8 (definition items 4 .. 11).
constexpr std::array<Kind, 8> kKinds = {{{Args::Short, true},
                                         {Args::Drawing, true},
                                         {Args::Drawing, false},
                                         {Args::Short, true},
                                         {Args::Drawing, true},
                                         {Args::Drawing, false},
                                         {Args::Drawing, true},
                                         {Args::Drawing, false}}};

// The drawing arguments after command and user id.
void add_drawing_arguments(const UserExitDrawing& d, std::vector<std::string>& args) {
  const int volume = static_cast<unsigned char>(d.volume);
  const std::string group = qz::drm::record_field(d.group), user = qz::drm::record_field(d.user),
                    name = qz::drm::record_field(d.name);
  if (IDM_idm_vvtbl_vvtype(volume, 4) == 4) {
    std::array<char, QZ_DRM_PATH_MAX + 1> full{};
    C_osut_make_full_path(volume, group.c_str(), user.c_str(), name.c_str(), full.data());
    full.back() = '\0';
    const std::string text = full.data();
    // Host before the first ':', path after it; without ':' the whole text
    // is the path.
    const std::size_t colon = text.find(':');
    args.push_back(colon == std::string::npos ? std::string{} : text.substr(0, colon));
    args.push_back(colon == std::string::npos ? text : text.substr(colon + 1));
    return;
  }
  const char* display = IDM_idm_vvtbl_vvname(volume, 0);
  args.emplace_back(display != nullptr ? display : "");
  args.push_back(group);
  args.push_back(user);
  args.push_back(name);
}

// One after exit started here and not yet collected.
struct KeptStart {
  int handle = 0;       // its child's handle (the process id)
  unsigned serial = 0;  // the system layer's serial of its start
};

// The after exits started here and not yet collected. Every kept start is
// one the system layer records (the collect before each start drops the
// others), so the table's 30 places always hold them.
struct AfterExits {
  std::array<KeptStart, kTableSlots> starts{};  // the first `count` are kept
  std::size_t count = 0;
};

AfterExits& after_exits() {
  static AfterExits kept;
  return kept;
}

// Collects the after exits whose programs have ended, each by its handle
// and serial. A start collected here, and one the system layer no longer
// records (a wait of the host collected it), is dropped; the others keep
// their order.
void collect_ended_after_exits() {
  AfterExits& kept = after_exits();
  const auto starts = std::span{kept.starts}.first(kept.count);
  const auto end = std::remove_if(starts.begin(), starts.end(), [](const KeptStart& s) {
    return SYS_proc_collect(s.handle, s.serial, nullptr) != 0;
  });
  kept.count = static_cast<std::size_t>(end - starts.begin());
}

// Keeps a started after exit. There is always room: the collect before the
// start left only starts the table still records, and this one took a slot
// of its own.
void keep_after_exit(int handle, unsigned serial) {
  AfterExits& kept = after_exits();
  if (kept.count < kept.starts.size()) kept.starts[kept.count++] = {handle, serial};
}

// Waits for every running child; gives the exit code of the child `mine`
// (kNoChild when it was not collected).
int wait_for_all(int mine) {
  int code = kNoChild;
  for (;;) {
    int handle = 0;
    const int r = SYS_proc_1wait(&handle);
    if (handle == 0) break;  // nothing left, or the table was forgotten
    if (handle == mine) code = r;
  }
  after_exits().count = 0;  // every child has been collected
  return code;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_uexit_execute(int kind, UserExitDrawing drawing, int* exit_code_word) {
  if (kind < 1 || kind > 8) return 6;
  char* command = nullptr;
  if (C_uexit_common(2, kind + 3, nullptr, &command) != 1 || command == nullptr) return 10;
  const Kind& k = kKinds[kind - 1];

  std::vector<std::string> args;
  args.emplace_back(command);
  args.emplace_back(C_drm_cfguid());
  if (k.args == Args::Drawing) add_drawing_arguments(drawing, args);
  if (kind == 8) {
    char* output = nullptr;
    if (C_uexit_outinffl() == 0 && C_uexit_common(2, 3, nullptr, &output) == 1) {
      std::array<char, 257> file{};
      C_uexit_outputfl(drawing, file.data());
      file.back() = '\0';
      // A file that was never opened leaves no path: the argument is left out.
      if (file[0] != '\0') args.emplace_back(file.data());
    }
  }

  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  collect_ended_after_exits();
  unsigned serial = 0;
  const int child = SYS_proc_start(command, argv.data(), &serial);
  if (child == -1) {
    SYS_proc_release_failed();
    return 8;
  }
  if (!k.waited) keep_after_exit(child, serial);
  const int code = k.waited ? wait_for_all(child) : 0;
  if (exit_code_word != nullptr) *exit_code_word = code;
  return 0;
}
