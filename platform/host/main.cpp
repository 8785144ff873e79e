// qzhost: the stand-in of the host drafting program. Runs a scenario file
// (host settings, a model, module entries and service calls with scripts of
// user actions; format in scenario.h) and writes the transcript, the model
// dump and an SVG picture of the model, each to a file or to standard output.
//
//   qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE]
//
// FILE "-" is standard output. Without any output option the transcript
// goes to standard output. Exit status: 0 every run passed its checks, 1 a
// run failed one (reported on standard error), 2 a bad command line,
// scenario, model description, script or library.
//
// Workload: one scenario per process.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "host.h"

namespace {

constexpr const char* kUsage = "usage: qzhost SCENARIO [--transcript FILE] [--dump FILE] [--svg FILE]\n";

// An output stream: standard output for "-", else the file (kept open).
std::ostream* open_output(const std::string& path, std::unique_ptr<std::ofstream>& keep) {
  if (path == "-") return &std::cout;
  keep = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  return *keep ? keep.get() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario;
  std::string paths[3];  // transcript, dump, svg
  bool any = false;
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
  std::unique_ptr<std::ofstream> files[3];
  std::ostream* streams[3] = {nullptr, nullptr, nullptr};
  for (int k = 0; k < 3; ++k) {
    if (paths[k].empty()) continue;
    streams[k] = open_output(paths[k], files[k]);
    if (streams[k] == nullptr) {
      std::cerr << "qzhost: cannot write " << paths[k] << "\n";
      return qz::host::kHostBadInput;
    }
  }
  const int status = qz::host::run_scenario_file(scenario, {streams[0], streams[1], streams[2]}, std::cerr);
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
