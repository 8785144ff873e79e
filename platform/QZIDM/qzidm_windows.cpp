// Directory-service stand-in: the selection windows, played from a queue of
// scripted answers and allowed only inside the dialogue's selection-window
// bracket.
//
// Workload: one window per user selection.
#include <cstring>
#include <initializer_list>
#include <string>

#include "qzdlm.h"
#include "qzidm_state.h"

using namespace qzidm::detail;
namespace net = qznet::detail;

namespace {

// The next scripted answer of a window, false (a fault reported) when the
// window may not open or nothing is scripted. The call is logged first, with
// the arguments the window is opened on.
bool take(const char* window, qzidm::WindowAnswer& out, std::initializer_list<std::string> args = {}) {
  log(window, args);
  if (!qz::dlm::selection_window_bracket_open()) {
    qz::dlm::report_fault(std::string(window) + " called outside DLM_attn_mqzdbefr ... DLM_attn_mqzdaftr");
    return false;
  }
  if (st().windows.empty()) {
    qz::dlm::report_fault(std::string(window) + ": no scripted answer");
    return false;
  }
  out = std::move(st().windows.front());
  st().windows.pop_front();
  return true;
}

// Puts the chosen entries into the list memory; a name that the window
// would not list is a fault of the script.
int choose(const char* window, bool directory, const void* descriptor, IdmListMemory* mem) {
  qzidm::WindowAnswer a;
  if (!take(window, a)) return 0;
  if (a.answer != 1) return a.answer;
  if (descriptor == nullptr || mem == nullptr || mem->slot == 0 || st().lists.count(mem->slot) == 0) {
    qz::dlm::report_fault(std::string(window) + ": no list memory");
    return 0;
  }
  // what the window lists: the drawings or files of the descriptor's place
  std::vector<Entry> listed;
  int32_t count = 0;
  ModelList saved = directory ? st().cmodels : st().models;
  if (directory)
    IDM_idm_cmodel_listm(descriptor, nullptr, &count);
  else
    IDM_idm_model_listm(descriptor, nullptr, &count);
  listed = (directory ? st().cmodels : st().models).entries;
  (directory ? st().cmodels : st().models) = saved;
  std::vector<Entry> chosen;
  for (const std::string& name : a.entries) {
    bool found = false;
    for (const Entry& e : listed) {
      const std::string n = directory ? text_at(e.data(), 1026, 50)
                                      : net::field(reinterpret_cast<const char*>(e.data()) + 13, 20);
      if (n == (directory ? name : net::field(name.c_str(), 20))) {
        chosen.push_back(e);
        found = true;
        break;
      }
    }
    if (!found) qz::dlm::report_fault(std::string(window) + ": " + name + " is not listed");
  }
  st().lists[mem->slot].entries = chosen;
  mem->count = static_cast<int32_t>(chosen.size());
  return 1;
}

}  // namespace

extern "C" {

int MQZD_mqzd_mdlsel(int32_t*, void* descriptor, void*, int, IdmListMemory* mem) {
  return choose("MQZD_mqzd_mdlsel", false, descriptor, mem);
}
int MQZD_mqzd_mdlselpv(int32_t*, void* descriptor, void*, int, IdmListMemory* mem) {
  return choose("MQZD_mqzd_mdlselpv", false, descriptor, mem);
}
int MQZD_mqzd_qzdsel(int32_t*, void* descriptor, void*, int, IdmListMemory* mem) {
  return choose("MQZD_mqzd_qzdsel", true, descriptor, mem);
}
int MQZD_mqzd_qzdselpv(int32_t*, void* descriptor, void*, int, IdmListMemory* mem) {
  return choose("MQZD_mqzd_qzdselpv", true, descriptor, mem);
}

int MQZD_mqzd_grpsel(int32_t*, void* descriptor) {
  qzidm::WindowAnswer a;
  if (!take("MQZD_mqzd_grpsel", a)) return 0;
  if (a.answer == 1 && descriptor != nullptr) {
    put_text(descriptor, 1, 5, a.group);
    put_text(descriptor, 6, 7, a.user);
  }
  return a.answer;
}

int MQZD_mqzd_dirsel(int32_t*, void* descriptor) {
  qzidm::WindowAnswer a;
  if (!take("MQZD_mqzd_dirsel", a)) return 0;
  if (a.answer == 1 && descriptor != nullptr) put_text(descriptor, 1, 1025, a.directory);
  return a.answer;
}

int MQZD_mqzd_filesel(int mode, char* directory, char* file) {
  qzidm::WindowAnswer a;
  // logged: the mode and the two texts the window opens on (each read
  // within its 260 bytes; a null text logged empty)
  if (!take("MQZD_mqzd_filesel", a,
            {std::to_string(mode), directory == nullptr ? std::string() : text_at(directory, 0, 260),
             file == nullptr ? std::string() : text_at(file, 0, 260)}))
    return 0;
  if (a.answer == 1 && directory != nullptr && file != nullptr) {
    put_text(directory, 0, 260, a.directory);
    put_text(file, 0, 260, a.file);
  }
  return a.answer;
}

}  // extern "C"
