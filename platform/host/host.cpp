// The host program's run of a scenario (see host.h): inputs, settings,
// libraries (loaded under the checks of load_checks.h), the lookup of the
// names to call, model, runs under the run checks with the settings
// between them, each call guarded (guarded_calls.h), and the transcript
// (transcript.h), dump and picture written to the outputs the caller gave.
// Where the outputs go and who owns them is the caller's (main.cpp, and
// supervisor.h for the split into a supervisor and a runner).
//
// Workload: one scenario per process; mostly a few runs of a few dozen
// steps, at most kMaxRuns runs of kMaxScriptSteps steps, one run's script
// and records held at a time.
#include "host.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "filed_drawings.h"
#include "guarded_calls.h"
#include "load_checks.h"
#include "model_view.h"
#include "process_ends.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"
#include "text_lines.h"
#include "transcript.h"
#include "winkrnl.h"

namespace qz::host {
namespace {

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
    std::set<std::string, std::less<>> project_names;
    for (const link_map* m : project_) {
      for (std::string& name : defined_names(m->l_ld, m->l_addr)) project_names.insert(std::move(name));
    }
    for (const auto& [line, path] : s_.libraries) {
      const std::string file = resolve(path);
      // A library the process holds already (the C library, one of the
      // project's), or a copy of one under another name, would count as the
      // scenario's own: refused. What dlopen returned is what is checked, so
      // that a file swapped meanwhile is seen as what was loaded.
      const std::vector<HeldObject> before = held_objects();
      // The library's load-time code is a call into it like any other.
      sigset_t mask;
      sigprocmask(SIG_SETMASK, nullptr, &mask);
      void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
      after_library_call(mask);
      if (handle == nullptr) {
        const char* e = dlerror();
        return bad(source_, line, std::string("cannot load ") + path + ": " + (e ? e : "unknown error"));
      }
      link_map* map = nullptr;
      if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        dlclose(handle);
        return bad(source_, line, "cannot load " + path + ": the loaded object cannot be told");
      }
      if (const std::string why = not_own(map, before, project_names); !why.empty()) {
        dlclose(handle);
        return bad(source_, line, "cannot load " + path + ": " + why);
      }
      // What the library brought in with it (its DT_NEEDED, and theirs)
      // passes the same checks: a copy of a project library that arrives
      // so is no library of the scenario's own either.
      if (const std::string why = brought_in(map, before, project_names); !why.empty()) {
        dlclose(handle);
        return bad(source_, line, "cannot load " + path + ": " + why);
      }
      loaded_.push_back(map);
    }
    std::vector<const link_map*> own = project_;
    own.insert(own.end(), loaded_.begin(), loaded_.end());
    note_project_code(own);
    std::vector<void*> functions;
    for (const ScenarioRun& r : s_.runs) {
      std::string why;
      void* fn = lookup(r.name, why);
      if (fn == nullptr) return bad(source_, r.line, why);
      functions.push_back(fn);
    }
    if (s_.place) {
      if (const std::string why = place_.make(*s_.place); !why.empty()) return bad(source_, s_.place->line, "place: " + why);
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
      // The run's script file, read again and held for this run alone.
      ScriptRead file;
      status = read_again(i, file);
      const bool from_file = l_.script_files[i].has_value();
      // Every run starts with the menus as a host leaves them at its start.
      qz::dlm::clear_menu_selections();
      if (status == kHostOk) status = settings_before(i, next);
      if (status == kHostOk) {
        const ScenarioRun& r = s_.runs[i];
        status = run_one(r, i + 1, functions[i], from_file ? file.script : r.script,
                         from_file ? file.selections : r.selections);
      }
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
    // A writer that crashed left its output cut: the caller keeps that
    // output's earlier file (HostOutputs::crashed), and the transcript says
    // so before its last verdict.
    std::string crashed;
    for (const auto& w : outputs) {
      if (w.o == nullptr) continue;
      const std::string writing = source_ + ": writing " + w.what + " of the model";
      const Guarded g = named_if_thrown(writing, [&] { return run_guarded([&] { w.write(*w.o); }, writing); });
      if (g.signal != 0) {
        err_ << source_ << ": writing " << w.what << " of the model crashed with " << signal_text(g.signal) << "\n";
        crashed += std::string("writing ") + w.what + " crashed with " + signal_text(g.signal) + "\n";
        if (out_.crashed) out_.crashed(*w.o);
        status = std::max(status, kHostRunFailed);
      }
    }
    if (!crashed.empty() && out_.transcript) *out_.transcript << crashed << "  FAILED\n";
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
        case Setting::Kind::display:
          apply_display(s);
          break;
        case Setting::Kind::file:
          if (const int status = file(s); status != kHostOk) return status;
          break;
      }
    }
    return kHostOk;
  }

  // Reads the script file of run `run` (0-based) again into `out`, when it
  // has one: it must be what the load checked (the same mark), else the
  // run is refused.
  int read_again(std::size_t run, ScriptRead& out) {
    const std::optional<CheckedScript>& checked = l_.script_files[run];
    if (!checked) return kHostOk;
    const ScenarioRun& r = s_.runs[run];
    ScriptFileMark now;
    out = read_script_file(checked->path, &now);
    if (out.ok() && now == checked->mark) return kHostOk;
    // A file that can no longer be read says why.
    const std::string why = out.error_line == 0 && !out.error.empty() ? ": " + out.error : std::string();
    out = {};
    return bad(source_, r.line, "script " + r.script_path + " changed since the scenario was read" + why);
  }

  // Files the drawing of a file line at the place, guarded as a call; its
  // line in the transcript says what was filed, or what failed.
  int file(const Setting& s) {
    const FiledDrawing& d = s.drawing;
    const std::string what = "file " + d.name + " (line " + std::to_string(s.line) + ")";
    double units = 0.0;
    if (const SettingsBlock* b = find_settings_block("UNITS")) {
      unsigned char bytes[8];
      if (b->get(0, bytes)) std::memcpy(&units, bytes, 8);
    }
    std::string why;
    const Guarded g = named_if_thrown(source_ + ":" + std::to_string(s.line) + ": " + what, [&] {
      return run_guarded([&] { why = place_.file(d, units, model_); }, source_ + ":" + std::to_string(s.line) + ": " + what);
    });
    if (g.signal != 0) why = "it crashed with " + signal_text(g.signal);
    if (out_.transcript) {
      *out_.transcript << what << "\n";
      if (why.empty()) {
        *out_.transcript << "  filed" << (d.overlay ? " as an overlay of " + std::to_string(d.members.size()) + " members and " +
                                                          std::to_string(d.sets.size()) + " status sets"
                                                    : std::string())
                         << "\n  passed\n";
      } else {
        *out_.transcript << "  " << why << "\n  FAILED\n";
      }
    }
    if (why.empty()) return kHostOk;
    err_ << source_ << ":" << s.line << ": " << what << ": " << why << "\n";
    return kHostRunFailed;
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

  // Plays run `r` (number `number`, function `fn`) with `script` and its
  // selection answers and writes its transcript; the stand-in's records
  // and its copy of the script are let go before it returns. Result:
  // kHostOk when it passed, else kHostRunFailed (said on `err_`).
  int run_one(const ScenarioRun& r, std::size_t number, void* fn, const qz::dlm::Script& script,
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
          source_ + ":" + std::to_string(r.line) + ": " + what, &cells);
      return returned;
    };
    put_selections(selections);
    // The stand-in plays a copy of its own; `script` stays for the transcript.
    // An exception out of the call ends the run, named after the call.
    RunRecord run = named_if_thrown(source_ + ":" + std::to_string(r.line) + ": " + what,
                                    [&] { return run_checked(entry, script, options); });
    if (!selections.empty()) check_selections_used(run);
    // A null pointer the call gave the model interface where it takes an
    // address is a fault of the call, whatever status the refusal gave it.
    std::vector<std::string> null_faults;
    for (const qz::vmi1::NullRefusal& n : qz::vmi1::take_null_refusals()) {
      null_faults.push_back(n.call + " refused a null pointer as its argument " + n.argument);
    }
    run.faults.insert(run.faults.end(), null_faults.begin(), null_faults.end());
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
      write_dialogue(run, script, o);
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
      for (const auto& f : null_faults) o << "  fault: " << f << "\n";
      for (const auto& p : run.problems) o << "  problem: " << p << "\n";
      o << (run.sound() && crash.empty() ? "  passed\n" : "  FAILED\n");
    }
    // The transcript is written: the stand-in's copy of the script goes too.
    qz::dlm::set_script({});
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
  ScratchPlace place_;  // the place line's scratch volume, removed with the host
};

}  // namespace

int load_scenario(Scenario scenario, const std::string& source, LoadedScenario& out, std::ostream& errors) {
  out = LoadedScenario{};
  if (!scenario.ok()) {
    errors << source << ":" << scenario.error_line << ": " << scenario.error << "\n";
    return kHostBadInput;
  }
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
  // Each script file is read and checked whole, then let go: its run reads
  // it again, so that no more than one run's script is held at a time.
  for (const ScenarioRun& r : scenario.runs) {
    if (r.script_path.empty()) {
      out.script_files.emplace_back();
      continue;
    }
    const std::string file = resolve(r.script_path);
    out.inputs.push_back(file);
    CheckedScript checked;
    if (const ScriptRead read = read_script_file(file, &checked.mark); !read.ok()) {
      return bad(r.script_path, read.error_line, read.error);
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    checked.path = ec ? file : absolute.string();
    out.script_files.emplace_back(std::move(checked));
  }
  for (const auto& [line, path] : scenario.libraries) out.inputs.push_back(resolve(path));
  out.scenario = std::move(scenario);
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
