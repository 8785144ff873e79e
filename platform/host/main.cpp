// qzhost: the stand-in of the host drafting program. Runs a scenario file
// (host settings, a model, module entries and service calls with scripts of
// user actions; format in scenario.h) and writes the transcript, the model
// dump and an SVG picture of the model, each to a file or to standard output.
//
//   qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]
//
// FILE "-" is standard output. Without any output option the transcript
// goes to standard output. --records adds the raw words and reals of every
// record to the dump. Every input (the scenario, its model description, its
// scripts, the libraries it loads) is read or found before any output is
// opened, and an output that names one of them is refused: a run never
// empties its own scenario. Exit status: 0 every run passed its checks, 1 a
// run failed one (reported on standard error), 2 a bad command line,
// scenario, model description, script, library or output.
//
// Workload: one scenario per process.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "host.h"

namespace {

constexpr const char* kUsage = "usage: qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE] [--records]\n";

// An output stream: standard output for "-", else the file (kept open).
std::ostream* open_output(const std::string& path, std::unique_ptr<std::ofstream>& keep) {
  if (path == "-") return &std::cout;
  keep = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  return *keep ? keep.get() : nullptr;
}

// True when the output path names the file of an input (the same file by
// any name, a link included).
bool names_an_input(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(output, input, ec) && !ec) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario;
  std::string paths[3];  // transcript, dump, svg
  bool any = false, records = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    int which = a == "--transcript" ? 0 : a == "--dump" ? 1 : a == "--svg" ? 2 : -1;
    if (which >= 0) {
      if (i + 1 >= argc || !paths[which].empty()) {
        std::cerr << kUsage;
        return qz::host::kHostBadInput;
      }
      paths[which] = argv[++i];
      any = true;
    } else if (a == "--records" && !records) {
      records = true;
    } else if (scenario.empty() && !a.empty() && a.front() != '-') {
      scenario = a;
    } else {
      std::cerr << kUsage;
      return qz::host::kHostBadInput;
    }
  }
  if (scenario.empty()) {
    std::cerr << kUsage;
    return qz::host::kHostBadInput;
  }
  if (!any) paths[0] = "-";
  qz::host::LoadedScenario loaded;
  if (const int status = qz::host::load_scenario_file(scenario, loaded, std::cerr); status != qz::host::kHostOk) {
    return status;
  }
  std::unique_ptr<std::ofstream> files[3];
  std::ostream* streams[3] = {nullptr, nullptr, nullptr};
  for (int k = 0; k < 3; ++k) {
    if (paths[k].empty()) continue;
    if (paths[k] != "-" && names_an_input(paths[k], loaded.inputs)) {
      std::cerr << "qzhost: " << paths[k] << " is an input of the scenario; it is not written\n";
      return qz::host::kHostBadInput;
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (paths[k].empty()) continue;
    streams[k] = open_output(paths[k], files[k]);
    if (streams[k] == nullptr) {
      std::cerr << "qzhost: cannot write " << paths[k] << "\n";
      return qz::host::kHostBadInput;
    }
  }
  qz::host::HostOutputs outputs{streams[0], streams[1], streams[2], records};
  const int status = qz::host::run_loaded(loaded, outputs, std::cerr);
  for (auto* s : streams) {
    if (s != nullptr) s->flush();
  }
  for (int k = 0; k < 3; ++k) {
    if (files[k] && !*files[k]) {
      std::cerr << "qzhost: writing " << paths[k] << " failed\n";
      return qz::host::kHostBadInput;
    }
  }
  return status;
}
