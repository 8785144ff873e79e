// Fuzz target of the host program's second read of a script file: a
// scenario's load reads and checks each run's script file and keeps its
// mark (qz::host::load_scenario); the run reads the file again and plays
// it only when it is what the load checked (qz::host::run_loaded). Between
// the two the file is left alone or changed in one of the ways a user or
// another program changes a file. The oracle is what the change did: the
// load takes the file exactly when its text reads as a sound script; the
// run is refused ("script s.script changed since the scenario was read",
// exit code 2, before the run's call) exactly when the file was removed,
// has other bytes, its time moved or another file took its name; else the
// run's call is made.
//
// Input: byte 0 chooses the change (mod 5): 0 the file rewritten in place
// with the second text, its modification time put back; 1 left alone;
// 2 rewritten with the second text, its time one second on; 3 the second
// text written beside it with the same time and renamed over it; 4 the
// file removed. Then the script as loaded and the second text, split as
// fuzz_input.h splits files.
//
// Workload: scripts of a few hundred bytes; one load and one run of one
// call per input, in a scratch folder of the process.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "host/host.h"
#include "host/scenario.h"
#include "host/script_reader.h"
#include "support/qz_fixture.h"

namespace {

namespace fs = std::filesystem;

enum class Change { in_place_same_time, none, time_moved, renamed_over, removed };

void put(const fs::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

constexpr std::string_view kScenario = "call C_mltmi_micrnt 1 script s.script\n";
constexpr std::string_view kRefusal = ":1: script s.script changed since the scenario was read";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const fs::path dir = [] {
    const fs::path d = fs::path(qz::fuzz::scratch_root()) / "reread";
    fs::create_directories(d);
    return d;
  }();
  const auto change = static_cast<Change>(data[0] % 5);
  const std::uint8_t* p = data + 1;
  const auto files = qz::fuzz::split_files(p, data + size, 2);
  const std::string_view loaded_text(reinterpret_cast<const char*>(files[0].data()), files[0].size());
  const std::string_view second(reinterpret_cast<const char*>(files[1].data()), files[1].size());
  const fs::path script = dir / "s.script";
  const fs::path beside = dir / "beside.script";
  std::error_code ec;
  fs::remove(beside, ec);
  put(script, loaded_text);

  qz::test::reset_process_state();
  std::ostringstream transcript, errors;
  qz::host::LoadedScenario loaded;
  const std::string source = (dir / "s.scn").string();
  const int load = qz::host::load_scenario(qz::host::read_scenario(kScenario), source, loaded, errors);
  const bool sound = qz::host::read_script(loaded_text, 1, qz::host::Quoting::parsed).ok();
  if ((load == qz::host::kHostOk) != sound)
    qz::fuzz::finding("the load %s a script that reads %s: %s", load == qz::host::kHostOk ? "took" : "refused",
                      sound ? "soundly" : "with a fault", errors.str().c_str());
  if (load != qz::host::kHostOk) return 0;

  const auto time = fs::last_write_time(script);
  bool changed = true;
  switch (change) {
    case Change::in_place_same_time:
      put(script, second);
      fs::last_write_time(script, time);
      changed = second != loaded_text;
      break;
    case Change::none:
      changed = false;
      break;
    case Change::time_moved:
      put(script, second);
      fs::last_write_time(script, time + std::chrono::seconds(1));
      break;
    case Change::renamed_over:
      put(beside, second);
      fs::last_write_time(beside, time);
      fs::rename(beside, script);
      break;
    case Change::removed:
      fs::remove(script);
      break;
  }

  qz::host::HostOutputs outputs;
  outputs.transcript = &transcript;
  const int status = qz::host::run_loaded(loaded, outputs, errors);
  const bool refused = errors.str().starts_with(source + std::string(kRefusal));
  const bool called = transcript.str().find("call 1 C_mltmi_micrnt (line 1)") != std::string::npos;
  if (changed && (!refused || status != qz::host::kHostBadInput || called))
    qz::fuzz::finding("a script changed in way %d was %s (status %d): %s", static_cast<int>(change),
                      called ? "played" : "not refused", status, errors.str().c_str());
  if (!changed && (refused || !called))
    qz::fuzz::finding("an unchanged script was refused (status %d): %s", status, errors.str().c_str());
  qz::test::reset_process_state();
  return 0;
}
