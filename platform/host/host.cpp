// The host program's run of a scenario (see host.h): settings, libraries,
// name lookup, model, runs under the run checks, transcript and outputs.
//
// Workload: one scenario per process; a few runs of a few dozen steps.
#include "host.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "model_view.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzvmi1.h"
#include "run_checks.h"
#include "text_lines.h"
#include "winkrnl.h"

namespace qz::host {
namespace {

using Cells = std::array<std::int32_t, kMaxCallArguments>;

// Calls `fn` with the arguments as the function's own types take them: a
// whole number by value (int) or the address of a cell (int32_t*). Each
// shape of up to kMaxCallArguments arguments is a type of its own, so the
// call matches what a C function of that shape expects.
template <class... Done>
int call_with(void* fn, const std::vector<CallArgument>& args, Cells& cells, Done... done) {
  constexpr std::size_t k = sizeof...(Done);
  if (k == args.size()) return reinterpret_cast<int (*)(Done...)>(fn)(done...);
  if constexpr (k < kMaxCallArguments) {
    if (args[k].by_address) return call_with(fn, args, cells, done..., &cells[k]);
    return call_with(fn, args, cells, done..., static_cast<int>(args[k].value));
  }
  return 0;
}

std::string hex(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
  return buf;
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

class Host {
 public:
  Host(const Scenario& s, const std::string& source, const HostOutputs& out, std::ostream& err)
      : s_(s), source_(source), out_(out), err_(err) {
    dir_ = std::filesystem::path(source).parent_path();
  }

  int run() {
    // National language support keeps the first language it finds: the code
    // pages go in before anything else.
    if (s_.oem_code_page) qzk::set_code_pages(*s_.oem_code_page, s_.ansi_code_page.value_or(1252));
    for (const auto& [line, entry] : s_.drives) {
      if (qzk::load_drives(entry) != 1) return bad(source_, line, "drive entry " + quote(entry, 200) + " was refused");
    }
    for (const auto& [line, path] : s_.libraries) {
      if (dlopen(resolve(path).c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        const char* e = dlerror();
        return bad(source_, line, std::string("cannot load ") + path + ": " + (e ? e : "unknown error"));
      }
    }
    std::vector<void*> functions;
    std::vector<qz::dlm::Script> scripts;
    std::vector<std::vector<qzidm::WindowAnswer>> selections;
    for (const ScenarioRun& r : s_.runs) {
      dlerror();
      void* fn = dlsym(RTLD_DEFAULT, r.name.c_str());
      if (fn == nullptr) return bad(source_, r.line, "no loaded library exports " + r.name);
      functions.push_back(fn);
      if (r.script_path.empty()) {
        scripts.push_back(r.script);
        selections.push_back(r.selections);
        continue;
      }
      ScriptRead read = read_script_file(resolve(r.script_path));
      if (!read.ok()) return bad(r.script_path, read.error_line, read.error);
      scripts.push_back(std::move(read.script));
      selections.push_back(std::move(read.selections));
    }
    if (const int status = build(); status != kHostOk) return status;
    apply_settings();
    int status = kHostOk;
    for (std::size_t i = 0; i < s_.runs.size() && status == kHostOk; ++i) {
      status = run_one(s_.runs[i], i + 1, functions[i], std::move(scripts[i]), selections[i]);
    }
    if (out_.dump) write_dump(model_, *out_.dump);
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

  int build() {
    model_ = C_mltmi_miopen(12, 16);
    if (model_ <= 0 || C_mltmi_micrnt(model_) != 0 || C_mltmi_miactv(model_) != 0) {
      return bad(source_, s_.model_line, "no model could be opened");
    }
    ModelRead from_file;
    const ModelRead* read = &s_.model;
    std::string file = source_;
    if (!s_.model_path.empty()) {
      std::string text, why;
      file = s_.model_path;
      if (!read_file(resolve(s_.model_path), kMaxModelBytes, text, why)) return bad(source_, s_.model_line, why);
      from_file = read_model_text(text);
      if (!from_file.ok()) return bad(file, from_file.error_line, "model: " + from_file.error);
      read = &from_file;
    }
    const ModelBuilt built = build_model(*read, model_);
    if (!built.ok()) return bad(file, built.error_line, "model: " + built.error);
    if (out_.transcript && !built.names.empty()) {
      *out_.transcript << "model " << model_ << ":";
      for (const auto& [name, e] : built.names) *out_.transcript << " " << name << "=" << element_name(e);
      *out_.transcript << "\n";
    }
    return kHostOk;
  }

  void apply_settings() {
    if (s_.units) {
      UNITS.set_real(0, *s_.units);
      UNITS.set_real(8, *s_.units / 25400.0);
    }
    for (const CommonField& f : s_.fields) {
      const auto b = find_common_block(f.block);
      if (!b) continue;  // the reader only lets known blocks through
      switch (f.kind) {
        case CommonField::Kind::word: {
          const auto v = static_cast<std::int32_t>(f.value);
          std::memcpy(b->bytes + 4 * f.offset, &v, 4);
          break;
        }
        case CommonField::Kind::byte:
          b->bytes[f.offset] = static_cast<unsigned char>(f.value);
          break;
        case CommonField::Kind::real:
          std::memcpy(b->bytes + f.offset, &f.real, 8);
          break;
        case CommonField::Kind::text:
          if (!f.text.empty()) std::memcpy(b->bytes + f.offset, f.text.data(), f.text.size());
          break;
      }
    }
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
    Cells cells{};
    for (std::size_t k = 0; k < r.args.size(); ++k) cells[k] = r.args[k].value;
    std::function<int()> entry;
    if (r.service) {
      entry = [&] { return call_with(fn, r.args, cells); };
    } else {
      entry = [fn] { return reinterpret_cast<int (*)()>(fn)(); };
    }
    put_selections(selections);
    RunRecord run = run_checked(entry, std::move(script), options);
    if (!selections.empty()) check_selections_used(run);
    if (out_.transcript) {
      write_transcript(r, number, run, *out_.transcript);
      for (std::size_t k = 0; k < r.args.size(); ++k) {
        if (r.args[k].by_address) *out_.transcript << "  argument " << k + 1 << " holds " << cells[k] << "\n";
      }
    }
    if (run.sound()) return kHostOk;
    for (const auto& f : run.faults) err_ << source_ << ":" << r.line << ": " << r.name << ": fault: " << f << "\n";
    for (const auto& p : run.problems) err_ << source_ << ":" << r.line << ": " << r.name << ": " << p << "\n";
    return kHostRunFailed;
  }

  const Scenario& s_;
  std::string source_;
  HostOutputs out_;
  std::ostream& err_;
  std::filesystem::path dir_;
  int model_ = 0;
};

}  // namespace

int run_scenario(const Scenario& scenario, const std::string& source, const HostOutputs& outputs,
                 std::ostream& errors) {
  if (!scenario.ok()) {
    errors << source << ":" << scenario.error_line << ": " << scenario.error << "\n";
    return kHostBadInput;
  }
  return Host(scenario, source, outputs, errors).run();
}

int run_scenario_file(const std::string& path, const HostOutputs& outputs, std::ostream& errors) {
  std::string text, why;
  if (!read_file(path, kMaxScenarioBytes, text, why)) {
    errors << path << ":0: " << why << "\n";
    return kHostBadInput;
  }
  return run_scenario(read_scenario(text), path, outputs, errors);
}

}  // namespace qz::host
