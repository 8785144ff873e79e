// The host program's run of a scenario (see host.h): inputs, settings,
// libraries, the lookup of the names to call, model, runs under the run
// checks with the settings between them, transcript and outputs.
//
// Workload: one scenario per process; a few runs of a few dozen steps.
#include "host.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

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

// The buffer of one argument passed by address, zeroed, 8-byte aligned.
using Buffer = std::array<std::int64_t, kArgumentBytes / 8>;
static_assert(sizeof(Buffer) == kArgumentBytes);

// Calls `fn` with the arguments as the function's own types take them: a
// whole number by value (int), a double by value (double) or the address of
// the argument's buffer. Each shape of up to kMaxCallArguments arguments is
// a type of its own, so the call matches what a C function of that shape
// expects.
template <class... Done>
int call_with(void* fn, const std::vector<CallArgument>& args, std::vector<Buffer>& buffers, Done... done) {
  constexpr std::size_t k = sizeof...(Done);
  if (k == args.size()) return reinterpret_cast<int (*)(Done...)>(fn)(done...);
  if constexpr (k < kMaxCallArguments) {
    const CallArgument& a = args[k];
    if (a.by_address()) return call_with(fn, args, buffers, done..., static_cast<void*>(buffers[k].data()));
    if (a.kind == CallArgument::Kind::real) return call_with(fn, args, buffers, done..., a.real);
    return call_with(fn, args, buffers, done..., static_cast<int>(a.value));
  }
  return 0;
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

void write_transcript(const ScenarioRun& r, std::size_t number, const RunRecord& run, std::ostream& o) {
  // A service call's result is not shown: many service calls return nothing.
  o << (r.service ? "call " : "run ") << number << " " << r.name << " (line " << r.line << ")";
  if (!r.service) o << ": returned " << run.returned;
  o << "\n";
  for (const auto& m : run.messages) {
    if (m.kind == "clrlin") {
      o << "  clear line " << m.number << "\n";
      continue;
    }
    if (m.kind == "clrfld") {
      o << "  clear field " << m.number << "\n";
      continue;
    }
    if (m.kind == "mmdisp") {
      o << "  show pending messages\n";
      continue;
    }
    if (m.kind == "msgbox") {
      o << "  message box " << m.number << " block " << m.block << " styles";
      for (int v : m.ints) o << " " << v;
      o << " answered " << m.answer << "\n";
      continue;
    }
    o << "  message " << m.number << " block " << m.block;
    if (!m.ints.empty() || !m.reals.empty() || !m.text.empty()) o << " values";
    for (int v : m.ints) o << " " << v;
    for (double v : m.reals) o << " " << plain(v);
    if (!m.text.empty()) o << " \"" << m.text << "\"";
    o << "\n";
  }
  for (const auto& c : run.named("DLM_menu_setid")) {
    if (!c.ints.empty()) o << "  menu " << c.ints[0] << " shown\n";
  }
  for (std::size_t i = 0; i < run.waits.size(); ++i) {
    const auto& w = run.waits[i];
    o << "  wait " << i << " mask " << hex(w.mask) << (w.armed ? " armed" : "") << " event " << w.event;
    if (w.line != 0) o << " (script line " << w.line << ")";
    o << "\n";
  }
  for (const auto& p : run.previews) {
    o << "  preview in wait " << p.wait << " event " << p.event << " at " << plain(p.x) << " " << plain(p.y)
      << " result " << p.result;
    for (const auto& e : p.elements) o << " " << element_name(e);
    o << "\n";
  }
  if (run.exhausted) o << "  the script ran out\n";
  for (const auto& f : run.faults) o << "  fault: " << f << "\n";
  for (const auto& p : run.problems) o << "  problem: " << p << "\n";
  o << (run.sound() ? "  passed\n" : "  FAILED\n");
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
    for (const auto& [line, path] : s_.libraries) {
      void* handle = dlopen(resolve(path).c_str(), RTLD_NOW | RTLD_GLOBAL);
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
    int status = kHostOk;
    std::size_t next = 0;  // next setting to apply
    for (std::size_t i = 0; i < s_.runs.size() && status == kHostOk; ++i) {
      // Every run starts with the menus as a host leaves them at its start.
      qz::dlm::clear_menu_selections();
      status = settings_before(i, next);
      if (status == kHostOk) status = run_one(s_.runs[i], i + 1, functions[i], l_.scripts[i], l_.selections[i]);
    }
    if (status == kHostOk) status = settings_before(s_.runs.size(), next);
    if (out_.dump) write_dump(model_, *out_.dump, DumpOptions{out_.records});
    if (out_.svg) write_svg(model_, *out_.svg);
    return status;
  }

 private:
  std::string resolve(const std::string& path) const {
    const std::filesystem::path p(path);
    return (p.is_absolute() || dir_.empty() ? p : dir_ / p).string();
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
    bool allowed = false;
    for (const link_map* m : loaded_) allowed = allowed || m == map;
    const std::string file = map->l_name != nullptr ? std::filesystem::path(map->l_name).filename().string() : "";
    for (const std::string& lib : project_libraries()) allowed = allowed || (!file.empty() && file == lib);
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
    if (out_.transcript && !built.names.empty()) {
      *out_.transcript << "model " << model_ << ":";
      for (const auto& [name, e] : built.names) *out_.transcript << " " << name << "=" << element_name(e);
      *out_.transcript << "\n";
    }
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
    RunOptions options;
    options.expect_return = r.expect;
    options.service = r.service;
    options.remover = [](const ElementPointer& e) { take_out_preview(e); };
    options.alive = [](const ElementPointer& e) {
      int status = 1;
      C_mgqry_ptrchk(&e, &status);
      return status == 0;
    };
    // Each argument passed by address gets a zeroed buffer of its own, its
    // value in front.
    std::vector<Buffer> buffers(r.args.size(), Buffer{});
    for (std::size_t k = 0; k < r.args.size(); ++k) {
      const CallArgument& a = r.args[k];
      auto* front = reinterpret_cast<unsigned char*>(buffers[k].data());
      if (a.kind == CallArgument::Kind::cell) std::memcpy(front, &a.value, sizeof a.value);
      if (a.kind == CallArgument::Kind::real_cell) std::memcpy(front, &a.real, sizeof a.real);
      if (a.kind == CallArgument::Kind::element) {
        const ElementPointer e = a.name.empty() ? a.element : names_.at(a.name);
        std::memcpy(front, &e, sizeof e);
      }
    }
    std::function<int()> entry;
    if (r.service) {
      entry = [&] { return call_with(fn, r.args, buffers); };
    } else {
      entry = [fn] { return reinterpret_cast<int (*)()>(fn)(); };
    }
    put_selections(selections);
    RunRecord run = run_checked(entry, std::move(script), options);
    if (!selections.empty()) check_selections_used(run);
    if (out_.transcript) {
      write_transcript(r, number, run, *out_.transcript);
      for (std::size_t k = 0; k < r.args.size(); ++k) {
        const CallArgument& a = r.args[k];
        if (!a.by_address()) continue;
        const auto* front = reinterpret_cast<const unsigned char*>(buffers[k].data());
        *out_.transcript << "  argument " << k + 1 << " holds ";
        if (a.kind == CallArgument::Kind::cell) {
          std::int32_t v;
          std::memcpy(&v, front, sizeof v);
          *out_.transcript << v << "\n";
        } else if (a.kind == CallArgument::Kind::real_cell) {
          double v;
          std::memcpy(&v, front, sizeof v);
          *out_.transcript << plain(v) << "\n";
        } else {
          ElementPointer e;
          std::memcpy(&e, front, sizeof e);
          *out_.transcript << element_name(e) << "\n";
        }
      }
    }
    if (run.sound()) return kHostOk;
    for (const auto& f : run.faults) err_ << source_ << ":" << r.line << ": " << r.name << ": fault: " << f << "\n";
    for (const auto& p : run.problems) err_ << source_ << ":" << r.line << ": " << r.name << ": " << p << "\n";
    return kHostRunFailed;
  }

  const LoadedScenario& l_;
  const Scenario& s_;
  std::string source_;
  HostOutputs out_;
  std::ostream& err_;
  std::filesystem::path dir_;
  std::vector<link_map*> loaded_;  // the libraries the scenario loaded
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
