// The host program's run of a scenario (see host.h): inputs, settings,
// libraries, the lookup of the names to call, model, runs under the run
// checks with the settings between them, transcript and outputs; the
// guarded argument cells and the catching of a fault inside a call.
//
// Workload: one scenario per process; a few runs of a few dozen steps.
#include "host.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>

#include "model_view.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"
#include "text_lines.h"
#include "winkrnl.h"

#ifndef QZHOST_LIBRARIES
#error "QZHOST_LIBRARIES must name the file names of the libraries a scenario may call"
#endif

namespace qz::host {
namespace {

// An inaccessible range of addresses, [begin, end).
struct Range {
  std::uintptr_t begin = 0, end = 0;
  bool holds(std::uintptr_t a) const { return a >= begin && a < end; }
};

// The buffers of the arguments passed by address: each a mapping of its
// own, kArgumentBytes zeroed and 8-byte (page) aligned, with an
// inaccessible page right before and right after it, so that a callee that
// reaches past either end faults at once instead of writing into the heap
// or the next argument.
class ArgumentCells {
 public:
  // The cells of the arguments that are passed by address; ok() is false
  // when a mapping could not be made.
  explicit ArgumentCells(const std::vector<CallArgument>& args) : maps_(args.size()) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t cell_pages = (kArgumentBytes + page - 1) / page;
    for (std::size_t k = 0; k < args.size(); ++k) {
      if (!args[k].by_address()) continue;
      Map& m = maps_[k];
      m.size = (cell_pages + 2) * page;
      void* base = mmap(nullptr, m.size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (base == MAP_FAILED) {
        m.size = 0;
        ok_ = false;
        continue;
      }
      m.base = static_cast<unsigned char*>(base);
      if (mprotect(m.base + page, cell_pages * page, PROT_READ | PROT_WRITE) != 0) ok_ = false;
      // The cell ends where the page after it begins.
      m.cell = m.base + page + cell_pages * page - kArgumentBytes;
      const auto b = reinterpret_cast<std::uintptr_t>(m.base);
      m.before = {b, b + page};
      m.after = {b + (cell_pages + 1) * page, b + m.size};
    }
  }
  ~ArgumentCells() {
    for (const Map& m : maps_) {
      if (m.base != nullptr) munmap(m.base, m.size);
    }
  }
  ArgumentCells(const ArgumentCells&) = delete;
  ArgumentCells& operator=(const ArgumentCells&) = delete;

  bool ok() const { return ok_; }
  // The cell of argument k (0-based); nullptr for one passed by value.
  unsigned char* cell(std::size_t k) const { return maps_[k].cell; }
  // The guard pages before and after the cell of argument k (empty ranges
  // for one passed by value).
  Range before(std::size_t k) const { return maps_[k].before; }
  Range after(std::size_t k) const { return maps_[k].after; }
  std::size_t size() const { return maps_.size(); }

 private:
  struct Map {
    unsigned char* base = nullptr;  // the mapping: guard page, cell pages, guard page
    std::size_t size = 0;           // its length in bytes
    unsigned char* cell = nullptr;  // the argument's kArgumentBytes
    Range before, after;            // the guard pages
  };
  std::vector<Map> maps_;
  bool ok_ = true;
};

// Calls `fn` with the arguments as the function's own types take them: a
// whole number by value (int), a double by value (double) or the address of
// the argument's cell. Each shape of up to kMaxCallArguments arguments is
// a type of its own, so the call matches what a C function of that shape
// expects.
template <class... Done>
int call_with(void* fn, const std::vector<CallArgument>& args, const ArgumentCells& cells, Done... done) {
  constexpr std::size_t k = sizeof...(Done);
  if (k == args.size()) return reinterpret_cast<int (*)(Done...)>(fn)(done...);
  if constexpr (k < kMaxCallArguments) {
    const CallArgument& a = args[k];
    if (a.by_address()) return call_with(fn, args, cells, done..., static_cast<void*>(cells.cell(k)));
    if (a.kind == CallArgument::Kind::real) return call_with(fn, args, cells, done..., a.real);
    return call_with(fn, args, cells, done..., static_cast<int>(a.value));
  }
  return 0;
}

// ---- faults inside a call ----
//
// A call runs with handlers of the fault signals installed; a fault jumps
// back out of the call to the guard, which reports the signal and, for a
// fault on a guard page, the argument whose cell it lies beside. The
// process goes on from there: the transcript, dump and picture are written
// with what was gathered. One guarded region at a time.

constexpr std::array<int, 5> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler, which runs on a stack of its own (a call that ran
// out of stack faults on the guard of its own stack).
constexpr std::size_t kHandlerStackBytes = 128 * 1024;

// Read by the handler: the guard pages of the cells of the call running.
struct GuardedCells {
  std::array<Range, kMaxCallArguments> before{}, after{};
  std::size_t count = 0;
};
GuardedCells g_cells;
sigjmp_buf g_jump;
volatile std::sig_atomic_t g_signal = 0;     // the signal that ended the region, 0 none
volatile std::sig_atomic_t g_argument = -1;  // the argument whose guard page it hit (0-based), -1 none
volatile std::sig_atomic_t g_before = 0;     // 1: the page before the cell, 0: after it

extern "C" void on_fault(int signal, siginfo_t* info, void*) {
  g_signal = signal;
  if ((signal == SIGSEGV || signal == SIGBUS) && info != nullptr) {
    const auto a = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (std::size_t k = 0; k < g_cells.count; ++k) {
      if (g_cells.before[k].holds(a) || g_cells.after[k].holds(a)) {
        g_argument = static_cast<std::sig_atomic_t>(k);
        g_before = g_cells.before[k].holds(a) ? 1 : 0;
      }
    }
  }
  siglongjmp(g_jump, 1);
}

// How a guarded region ended.
struct Guarded {
  int signal = 0;        // the fault signal that ended it, 0 when it ran to its end
  int argument = -1;     // the argument (0-based) whose guard page the fault hit, -1 none
  bool before = false;   // that page lies before the cell
};

// Runs `fn` with the fault handlers installed (the cells' guard pages
// named to them); a fault ends it where it happened.
Guarded run_guarded(const std::function<void()>& fn, const ArgumentCells* cells = nullptr) {
  static std::array<unsigned char, kHandlerStackBytes> handler_stack;
  g_cells = GuardedCells{};
  if (cells != nullptr) {
    g_cells.count = std::min(cells->size(), kMaxCallArguments);
    for (std::size_t k = 0; k < g_cells.count; ++k) {
      g_cells.before[k] = cells->before(k);
      g_cells.after[k] = cells->after(k);
    }
  }
  g_signal = 0;
  g_argument = -1;
  g_before = 0;
  stack_t stack{}, old_stack{};
  stack.ss_sp = handler_stack.data();
  stack.ss_size = handler_stack.size();
  sigaltstack(&stack, &old_stack);
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  std::array<struct sigaction, kFaultSignals.size()> old{};
  for (std::size_t i = 0; i < kFaultSignals.size(); ++i) sigaction(kFaultSignals[i], &action, &old[i]);
  if (sigsetjmp(g_jump, 1) == 0) fn();
  for (std::size_t i = 0; i < kFaultSignals.size(); ++i) sigaction(kFaultSignals[i], &old[i], nullptr);
  sigaltstack(&old_stack, nullptr);
  g_cells = GuardedCells{};
  return {g_signal, g_argument, g_before != 0};
}

// "signal 11 (Segmentation fault)".
std::string signal_text(int signal) {
  const char* name = strsignal(signal);
  return "signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

std::string hex(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
  return buf;
}

// Printable ASCII as it stands, '"' and '\' escaped, other bytes as \xNN.
std::string escaped(std::span<const unsigned char> bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// A text in the transcript (a keyed text, a message's text value): escaped
// as above, in double quotes.
std::string in_quotes(std::string_view text) {
  return "\"" + escaped({reinterpret_cast<const unsigned char*>(text.data()), text.size()}) + "\"";
}

// The name of an EventCode in the transcript.
std::string event_name(int event) {
  switch (event) {
    case 1: return "pick";
    case 2: return "indicate";
    case 3: return "key-in";
    case 4: return "confirm";
    case 5: return "menu";
    case 6: return "end";
    case 10: return "pop-up";
    default: return "event " + std::to_string(event);
  }
}

void write_message(const qz::dlm::Message& m, std::ostream& o) {
  if (m.kind == "clrlin") {
    o << "  clear line " << m.number << "\n";
  } else if (m.kind == "clrfld") {
    o << "  clear field " << m.number << "\n";
  } else if (m.kind == "mmdisp") {
    o << "  show pending messages\n";
  } else if (m.kind == "msgbox") {
    o << "  message box " << m.number << " block " << m.block << " styles";
    for (int v : m.ints) o << " " << v;
    o << " answered " << m.answer << "\n";
  } else {
    o << "  message " << m.number << " block " << m.block;
    if (!m.ints.empty() || !m.reals.empty() || !m.text.empty()) o << " values";
    for (int v : m.ints) o << " " << v;
    for (double v : m.reals) o << " " << plain(v);
    if (!m.text.empty()) o << " " << in_quotes(m.text);
    o << "\n";
  }
}

// What an answer was, after its event's name: the element picked and where
// (and the element under the pick, the part, when the step gives them),
// the position indicated, the text keyed (or that the key-in was
// cancelled), the menu and item chosen, the pop-up window's event.
std::string answer_content(const qz::dlm::Step& a) {
  using qz::dlm::StepKind;
  std::string s;
  switch (a.kind) {
    case StepKind::pick:
      s = " " + element_name(a.element) + " at " + plain(a.x) + " " + plain(a.y);
      if (a.second.index != 0) s += " second " + element_name(a.second);
      if (a.part.index != 0) s += " part " + element_name(a.part);
      break;
    case StepKind::indicate:
      s = " at " + plain(a.x) + " " + plain(a.y);
      break;
    case StepKind::key:
      s = a.cancelled ? std::string(" cancelled") : " " + in_quotes(a.text);
      break;
    case StepKind::menu:
      s = " item " + std::to_string(a.b) + " of column " + std::to_string(a.a);
      if (a.menu != 0) s += " in menu " + std::to_string(a.menu);
      break;
    case StepKind::popup:
      s = " window " + std::to_string(a.a) + " object " + std::to_string(a.b) + " type " + std::to_string(a.c);
      if (a.detail && *a.detail != a.c) s += " detail " + std::to_string(*a.detail);
      if (a.d != 0) s += " entry " + std::to_string(a.d);
      if (!a.text.empty()) s += " text " + in_quotes(a.text);
      break;
    default:
      break;
  }
  return s;
}

// A wait with its mask and what answered it, the step taken from the
// script the run played.
void write_wait(std::size_t number, const qz::dlm::Wait& w, const qz::dlm::Script& played, std::ostream& o) {
  o << "  wait " << number << " mask " << hex(w.mask) << (w.armed ? " armed" : "") << " answered by "
    << event_name(w.event);
  if (w.refused) o << ", its step refused";
  if (w.unscripted) o << ", no step left";
  if (w.step && *w.step < played.size()) o << answer_content(played[*w.step]);
  if (w.line != 0) o << " (script line " << w.line << ")";
  o << "\n";
}

void write_preview(const qz::dlm::PreviewCall& p, std::ostream& o) {
  o << "  preview in wait " << p.wait << (p.event == 2 ? " move to " : " hover at ") << plain(p.x) << " "
    << plain(p.y) << " result " << p.result;
  for (const auto& e : p.elements) o << " " << element_name(e);
  o << "\n";
}

// The dialogue of a run in time order: the prompts and other messages with
// their block and number, each menu shown, each wait with its mask and the
// answer (from `played`, the run's script), each preview, each fault of
// the stand-in.
void write_dialogue(const RunRecord& run, const qz::dlm::Script& played, std::ostream& o) {
  using Kind = qz::dlm::JournalEntry::Kind;
  for (const qz::dlm::JournalEntry& e : run.journal) {
    switch (e.kind) {
      case Kind::message:
        if (e.index < run.messages.size()) write_message(run.messages[e.index], o);
        break;
      case Kind::menu:
        if (e.index < run.calls.size() && !run.calls[e.index].ints.empty()) {
          o << "  menu " << run.calls[e.index].ints[0] << " shown\n";
        }
        break;
      case Kind::wait:
        if (e.index < run.waits.size()) write_wait(e.index, run.waits[e.index], played, o);
        break;
      case Kind::preview:
        if (e.index < run.previews.size()) write_preview(run.previews[e.index], o);
        break;
      case Kind::fault:
        if (e.index < run.faults.size()) o << "  fault: " << run.faults[e.index] << "\n";
        break;
    }
  }
}

// The file names of the libraries whose functions a scenario may call
// besides its own: the deliverables and the platform stand-ins.
std::vector<std::string> project_libraries() {
  std::vector<std::string> out;
  const std::string_view all = QZHOST_LIBRARIES;
  std::size_t pos = 0;
  while (pos <= all.size()) {
    const std::size_t comma = all.find(',', pos);
    const std::string_view one = all.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (!one.empty()) out.emplace_back(one);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return out;
}

class Host {
 public:
  Host(const LoadedScenario& l, const HostOutputs& out, std::ostream& err)
      : l_(l), s_(l.scenario), source_(l.source), out_(out), err_(err) {
    dir_ = std::filesystem::path(source_).parent_path();
  }

  int run() {
    // National language support keeps the first language it finds: the code
    // pages go in before anything else.
    if (s_.oem_code_page) qzk::set_code_pages(*s_.oem_code_page, s_.ansi_code_page.value_or(1252));
    for (const auto& [line, entry] : s_.drives) {
      if (qzk::load_drives(entry) != 1) return bad(source_, line, "drive entry " + quote(entry, 200) + " was refused");
    }
    project_ = project_maps();
    for (const auto& [line, path] : s_.libraries) {
      const std::string file = resolve(path);
      // A library the process holds already (the C library, one of the
      // project's) would count as the scenario's own: refused.
      if (void* held = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD); held != nullptr) {
        dlclose(held);
        return bad(source_, line, "cannot load " + path + ": the process holds it already; load names a library of the scenario's own");
      }
      void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
      if (handle == nullptr) {
        const char* e = dlerror();
        return bad(source_, line, std::string("cannot load ") + path + ": " + (e ? e : "unknown error"));
      }
      link_map* map = nullptr;
      if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) loaded_.push_back(map);
    }
    std::vector<void*> functions;
    for (const ScenarioRun& r : s_.runs) {
      std::string why;
      void* fn = lookup(r.name, why);
      if (fn == nullptr) return bad(source_, r.line, why);
      functions.push_back(fn);
    }
    if (const int status = build(); status != kHostOk) return status;
    if (const int status = resolve_elements(); status != kHostOk) return status;
    // Every check is passed: the outputs are opened now.
    if (out_.open && !out_.open(out_)) return kHostBadInput;
    if (out_.transcript && !names_.empty()) {
      *out_.transcript << "model " << model_ << ":";
      for (const auto& [name, e] : names_) *out_.transcript << " " << name << "=" << element_name(e);
      *out_.transcript << "\n";
    }
    int status = kHostOk;
    std::size_t next = 0;  // next setting to apply
    for (std::size_t i = 0; i < s_.runs.size() && status == kHostOk; ++i) {
      // Every run starts with the menus as a host leaves them at its start.
      qz::dlm::clear_menu_selections();
      status = settings_before(i, next);
      if (status == kHostOk) status = run_one(s_.runs[i], i + 1, functions[i], l_.scripts[i], l_.selections[i]);
    }
    if (status == kHostOk) status = settings_before(s_.runs.size(), next);
    // A run that faulted may have left the model damaged: the dump and the
    // picture are guarded as the calls are.
    const struct {
      std::ostream* o;
      const char* what;
      std::function<void(std::ostream&)> write;
    } outputs[] = {{out_.dump, "the dump", [&](std::ostream& o) { write_dump(model_, o, DumpOptions{out_.records}); }},
                   {out_.svg, "the picture", [&](std::ostream& o) { write_svg(model_, o); }}};
    for (const auto& w : outputs) {
      if (w.o == nullptr) continue;
      const Guarded g = run_guarded([&] { w.write(*w.o); });
      if (g.signal != 0) {
        err_ << source_ << ": writing " << w.what << " of the model crashed with " << signal_text(g.signal) << "\n";
        status = std::max(status, kHostRunFailed);
      }
    }
    return status;
  }

 private:
  // A library path of the scenario as dlopen takes it: a relative one from
  // the scenario's folder, made absolute, so that it is never looked up in
  // the system's library path.
  std::string resolve(const std::string& path) const {
    const std::filesystem::path p(path);
    const std::filesystem::path full = p.is_absolute() || dir_.empty() ? p : dir_ / p;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(full, ec);
    return (ec ? full : absolute).string();
  }

  // The objects of the project's libraries (the deliverables and the
  // platform stand-ins) that the process holds.
  static std::vector<const link_map*> project_maps() {
    std::vector<const link_map*> out;
    for (const std::string& lib : project_libraries()) {
      void* h = dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD);
      if (h == nullptr) continue;
      link_map* map = nullptr;
      if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) out.push_back(map);
      dlclose(h);
    }
    return out;
  }

  int bad(const std::string& file, int line, const std::string& what) {
    err_ << file << ":" << line << ": " << what << "\n";
    return kHostBadInput;
  }

  // The function `name` binds to, when an allowed library defines it as a
  // function; nullptr with the reason otherwise.
  void* lookup(const std::string& name, std::string& why) const {
    dlerror();
    void* fn = dlsym(RTLD_DEFAULT, name.c_str());
    if (fn == nullptr) {
      why = "no loaded library exports " + name;
      return nullptr;
    }
    Dl_info info{};
    ElfW(Sym)* sym = nullptr;
    link_map* map = nullptr;
    if (dladdr1(fn, &info, reinterpret_cast<void**>(&sym), RTLD_DL_SYMENT) == 0 || sym == nullptr ||
        dladdr1(fn, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr) {
      why = name + " is no function of a library the scenario may call";
      return nullptr;
    }
    const unsigned type = ELF64_ST_TYPE(sym->st_info);
    static_assert(sizeof(void*) == 8, "the symbol type is read as of a 64-bit object");
    // The object that defines the symbol itself must be one of the
    // project's or one the scenario loaded.
    bool allowed = false;
    for (const link_map* m : loaded_) allowed = allowed || m == map;
    for (const link_map* m : project_) allowed = allowed || m == map;
    if (!allowed || (type != STT_FUNC && type != STT_GNU_IFUNC)) {
      why = name + " is no function of the project's libraries, the platform stand-ins or a loaded library";
      return nullptr;
    }
    return fn;
  }

  int build() {
    model_ = C_mltmi_miopen(12, 16);
    if (model_ <= 0 || C_mltmi_micrnt(model_) != 0 || C_mltmi_miactv(model_) != 0) {
      return bad(source_, s_.model_line, "no model could be opened");
    }
    const ModelBuilt built = build_model(l_.model, model_);
    if (!built.ok()) return bad(l_.model_file, built.error_line, "model: " + built.error);
    names_ = built.names;
    return kHostOk;
  }

  // Every @NAME argument names an element of the model.
  int resolve_elements() {
    for (const ScenarioRun& r : s_.runs) {
      for (const CallArgument& a : r.args) {
        if (a.kind == CallArgument::Kind::element && !a.name.empty() && names_.count(a.name) == 0) {
          return bad(source_, r.line, "no element named " + quote(a.name) + " in the model");
        }
      }
    }
    return kHostOk;
  }

  // Applies the settings lines that come before run `run` (after the last
  // run for s_.runs.size()), from setting `next` on.
  int settings_before(std::size_t run, std::size_t& next) {
    for (; next < s_.settings.size() && s_.settings[next].before_run == run; ++next) {
      const Setting& s = s_.settings[next];
      switch (s.kind) {
        case Setting::Kind::menu:
          qz::dlm::select_item(s.menu, s.column, s.item);
          break;
        case Setting::Kind::windows:
          if (out_.transcript) {
            *out_.transcript << "show windows (line " << s.line << ")\n";
            write_windows(model_, *out_.transcript);
          }
          break;
        case Setting::Kind::field:
          if (!put(s.field)) return missing(s);
          break;
        case Setting::Kind::show:
          if (!show(s.field)) return missing(s);
          break;
      }
    }
    return kHostOk;
  }

  int missing(const Setting& s) { return bad(source_, s.line, "block " + s.field.block + " is not there (its library is not loaded)"); }

  bool put(const CommonField& f) const {
    const SettingsBlock* b = find_settings_block(f.block);
    if (b == nullptr) return false;  // the reader only lets known blocks through
    switch (f.kind) {
      case CommonField::Kind::word: {
        const auto v = static_cast<std::int32_t>(f.value);
        unsigned char bytes[4];
        std::memcpy(bytes, &v, 4);
        return b->put(4 * f.offset, bytes);
      }
      case CommonField::Kind::byte: {
        const unsigned char v = static_cast<unsigned char>(f.value);
        return b->put(f.offset, std::span<const unsigned char>(&v, 1));
      }
      case CommonField::Kind::real: {
        unsigned char bytes[8];
        std::memcpy(bytes, &f.real, 8);
        return b->put(f.offset, bytes);
      }
      case CommonField::Kind::text:
        return b->put(f.offset, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(f.text.data()),
                                                               f.text.size()));
    }
    return false;
  }

  // Writes the field to the transcript: "show BLOCK KIND N = VALUE", one
  // line a value.
  bool show(const CommonField& f) const {
    const SettingsBlock* b = find_settings_block(f.block);
    if (b == nullptr) return false;
    std::ostream* o = out_.transcript;
    const std::string head = "show " + f.block + " ";
    if (f.kind == CommonField::Kind::text) {
      const std::size_t most = f.count != 0 ? f.count : std::min(kMaxShownBytes, b->size - f.offset);
      std::vector<unsigned char> bytes(most);
      if (!b->get(f.offset, bytes)) return false;
      if (f.count == 0) {
        const auto zero = std::find(bytes.begin(), bytes.end(), 0);
        bytes.erase(zero, bytes.end());
      }
      if (o) *o << head << "text " << f.offset << " = \"" << escaped(bytes) << "\"\n";
      return true;
    }
    for (std::size_t k = 0; k < f.count; ++k) {
      if (f.kind == CommonField::Kind::word) {
        unsigned char bytes[4];
        if (!b->get(4 * (f.offset + k), bytes)) return false;
        std::int32_t v;
        std::memcpy(&v, bytes, 4);
        if (o) *o << head << "word " << f.offset + k << " = " << v << "\n";
      } else if (f.kind == CommonField::Kind::byte) {
        unsigned char v = 0;
        if (!b->get(f.offset + k, std::span<unsigned char>(&v, 1))) return false;
        if (o) *o << head << "byte " << f.offset + k << " = " << static_cast<int>(v) << "\n";
      } else {
        unsigned char bytes[8];
        if (!b->get(f.offset + 8 * k, bytes)) return false;
        double v;
        std::memcpy(&v, bytes, 8);
        if (o) *o << head << "real " << f.offset + 8 * k << " = " << plain(v) << "\n";
      }
    }
    return true;
  }

  int run_one(const ScenarioRun& r, std::size_t number, void* fn, qz::dlm::Script script,
              const std::vector<qzidm::WindowAnswer>& selections) {
    const std::string what =
        std::string(r.service ? "call " : "run ") + std::to_string(number) + " " + r.name + " (line " + std::to_string(r.line) + ")";
    RunOptions options;
    options.service = r.service;
    if (r.service) {
      // A call gets a run's script checks; its result only when the
      // scenario names one, since many services return nothing.
      options.service_script = true;
      options.service_return = r.expect;
    } else {
      options.expect_return = r.expect.value_or(1);
    }
    options.remover = [](const ElementPointer& e) { take_out_preview(e); };
    options.alive = [](const ElementPointer& e) {
      int status = 1;
      C_mgqry_ptrchk(&e, &status);
      return status == 0;
    };
    // Each argument passed by address gets a zeroed cell of its own, its
    // value in front.
    const ArgumentCells cells(r.args);
    if (!cells.ok()) {
      err_ << source_ << ":" << r.line << ": " << what << ": no memory for its argument cells\n";
      return kHostRunFailed;
    }
    for (std::size_t k = 0; k < r.args.size(); ++k) {
      const CallArgument& a = r.args[k];
      unsigned char* front = cells.cell(k);
      if (a.kind == CallArgument::Kind::cell) std::memcpy(front, &a.value, sizeof a.value);
      if (a.kind == CallArgument::Kind::real_cell) std::memcpy(front, &a.real, sizeof a.real);
      if (a.kind == CallArgument::Kind::element) {
        const ElementPointer e = a.name.empty() ? a.element : names_.at(a.name);
        std::memcpy(front, &e, sizeof e);
      }
    }
    // The call runs guarded; a fault ends it and is reported below.
    Guarded guarded;
    const std::function<int()> entry = [&] {
      int returned = 0;
      guarded = run_guarded(
          [&] {
            returned = r.service ? call_with(fn, r.args, cells) : reinterpret_cast<int (*)()>(fn)();
          },
          &cells);
      return returned;
    };
    put_selections(selections);
    RunRecord run = run_checked(entry, std::move(script), options);
    if (!selections.empty()) check_selections_used(run);
    // The record holds what the transcript and the checks need: the
    // stand-in's own records go, so that memory does not grow from run to run.
    qz::dlm::clear_records();
    // After a fault the call's result and the script it did not finish say
    // nothing more: the fault is what failed.
    std::string crash;
    if (guarded.signal != 0) {
      run.problems.clear();
      if (guarded.argument >= 0) {
        crash = "argument " + std::to_string(guarded.argument + 1) + " of " + what +
                (guarded.before ? " reached before the start of its " : " overflowed its ") +
                std::to_string(kArgumentBytes) + " bytes";
      } else {
        crash = what + " crashed with " + signal_text(guarded.signal);
      }
    }
    if (out_.transcript) {
      std::ostream& o = *out_.transcript;
      o << what << "\n";
      write_dialogue(run, l_.scripts[number - 1], o);  // the script the run played
      if (guarded.signal == 0 && (!r.service || r.expect)) o << "  returned " << run.returned << "\n";
      for (std::size_t k = 0; k < r.args.size(); ++k) {
        const CallArgument& a = r.args[k];
        if (!a.by_address()) continue;
        const unsigned char* front = cells.cell(k);
        o << "  argument " << k + 1 << " holds ";
        if (a.kind == CallArgument::Kind::cell) {
          std::int32_t v;
          std::memcpy(&v, front, sizeof v);
          o << v << "\n";
        } else if (a.kind == CallArgument::Kind::real_cell) {
          double v;
          std::memcpy(&v, front, sizeof v);
          o << plain(v) << "\n";
        } else {
          ElementPointer e;
          std::memcpy(&e, front, sizeof e);
          o << element_name(e) << "\n";
        }
      }
      if (!crash.empty()) o << "  " << crash << "\n";
      for (const auto& p : run.problems) o << "  problem: " << p << "\n";
      o << (run.sound() && crash.empty() ? "  passed\n" : "  FAILED\n");
    }
    if (run.sound() && crash.empty()) return kHostOk;
    for (const auto& f : run.faults) err_ << source_ << ":" << r.line << ": " << r.name << ": fault: " << f << "\n";
    for (const auto& p : run.problems) err_ << source_ << ":" << r.line << ": " << r.name << ": " << p << "\n";
    if (!crash.empty()) err_ << source_ << ":" << r.line << ": " << crash << "\n";
    return kHostRunFailed;
  }

  const LoadedScenario& l_;
  const Scenario& s_;
  std::string source_;
  HostOutputs out_;
  std::ostream& err_;
  std::filesystem::path dir_;
  std::vector<link_map*> loaded_;         // the libraries the scenario loaded
  std::vector<const link_map*> project_;  // the project's libraries in the process
  std::map<std::string, ElementPointer> names_;
  int model_ = 0;
};

}  // namespace

int load_scenario(const Scenario& scenario, const std::string& source, LoadedScenario& out, std::ostream& errors) {
  out = LoadedScenario{};
  if (!scenario.ok()) {
    errors << source << ":" << scenario.error_line << ": " << scenario.error << "\n";
    return kHostBadInput;
  }
  out.scenario = scenario;
  out.source = source;
  out.inputs.push_back(source);
  const std::filesystem::path dir = std::filesystem::path(source).parent_path();
  const auto resolve = [&](const std::string& path) {
    const std::filesystem::path p(path);
    return (p.is_absolute() || dir.empty() ? p : dir / p).string();
  };
  const auto bad = [&](const std::string& file, int line, const std::string& what) {
    errors << file << ":" << line << ": " << what << "\n";
    return kHostBadInput;
  };
  out.model_file = source;
  out.model = scenario.model;
  if (!scenario.model_path.empty()) {
    std::string text, why;
    out.model_file = scenario.model_path;
    out.inputs.push_back(resolve(scenario.model_path));
    if (!read_file(resolve(scenario.model_path), kMaxModelBytes, text, why)) {
      return bad(source, scenario.model_line, why);
    }
    out.model = read_model_text(text, 1, Quoting::parsed);
    if (!out.model.ok()) return bad(out.model_file, out.model.error_line, "model: " + out.model.error);
  }
  for (const ScenarioRun& r : scenario.runs) {
    if (r.script_path.empty()) {
      out.scripts.push_back(r.script);
      out.selections.push_back(r.selections);
      continue;
    }
    out.inputs.push_back(resolve(r.script_path));
    ScriptRead read = read_script_file(resolve(r.script_path));
    if (!read.ok()) return bad(r.script_path, read.error_line, read.error);
    out.scripts.push_back(std::move(read.script));
    out.selections.push_back(std::move(read.selections));
  }
  for (const auto& [line, path] : scenario.libraries) out.inputs.push_back(resolve(path));
  return kHostOk;
}

int load_scenario_file(const std::string& path, LoadedScenario& out, std::ostream& errors) {
  std::string text, why;
  if (!read_file(path, kMaxScenarioBytes, text, why)) {
    errors << path << ":0: " << why << "\n";
    return kHostBadInput;
  }
  return load_scenario(read_scenario(text), path, out, errors);
}

int run_loaded(const LoadedScenario& loaded, const HostOutputs& outputs, std::ostream& errors) {
  return Host(loaded, outputs, errors).run();
}

int run_scenario(const Scenario& scenario, const std::string& source, const HostOutputs& outputs,
                 std::ostream& errors) {
  LoadedScenario loaded;
  if (const int status = load_scenario(scenario, source, loaded, errors); status != kHostOk) return status;
  return run_loaded(loaded, outputs, errors);
}

int run_scenario_file(const std::string& path, const HostOutputs& outputs, std::ostream& errors) {
  LoadedScenario loaded;
  if (const int status = load_scenario_file(path, loaded, errors); status != kHostOk) return status;
  return run_loaded(loaded, outputs, errors);
}

}  // namespace qz::host
