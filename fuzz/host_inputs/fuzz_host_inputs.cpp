// Fuzz target of the host program's readers: each input is a file that the
// bounded file reader reads, and the text read is read as a scenario, as a
// model description and as a script of user actions. The file reader must
// give the file's bytes exactly when they fit its limit and refuse, with a
// reason and no text, one byte over it or a directory. None of the readers
// may crash, hang or read outside the input; a fault must name a line; and
// a description that reads soundly is built into a fresh model, dumped
// (with its raw records and saved windows) and drawn (the model interface
// may refuse a step, with its line).
//
// Input: the text itself (any bytes).
//
// Workload: inputs of a few kilobytes; one model per input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_files.h"

#include "host/model_text.h"
#include "host/model_view.h"
#include "host/scenario.h"
#include "host/script_reader.h"
#include "host/text_lines.h"
#include "support/qz_fixture.h"

namespace {

void must(bool ok) {
  if (!ok) std::abort();
}

void build_and_show(const qz::host::ModelRead& read) {
  qz::test::reset_process_state();
  const int model = C_mltmi_miopen(12, 16);
  must(model > 0 && C_mltmi_micrnt(model) == 0 && C_mltmi_miactv(model) == 0);
  const auto built = qz::host::build_model(read, model);
  must(built.ok() || built.error_line > 0);
  std::ostringstream o;
  qz::host::write_dump(model, o, {.records = true});
  qz::host::write_windows(model, o);
  qz::host::write_svg(model, o);
}

// The file reader on the input as a file: whole at the limit of its size
// and above, refused one byte under it and for a directory.
std::string read_back(const std::uint8_t* data, std::size_t size) {
  qz::fuzz::write_file("HOST/INPUT.TXT", data, size);
  const std::string path = qz::fuzz::scratch_root() + "/HOST/INPUT.TXT";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text, why;
  for (const std::size_t limit : {size, size + 1, qz::host::kMaxScriptBytes}) {
    must(qz::host::read_file(path, limit, text, why) && text == bytes);
  }
  if (size > 0) {
    why.clear();
    must(!qz::host::read_file(path, size - 1, text, why) && text.empty() && !why.empty());
  }
  why.clear();
  must(!qz::host::read_file(qz::fuzz::scratch_root() + "/HOST", size + 1, text, why) && text.empty() && !why.empty());
  must(qz::host::read_file(path, size, text, why));
  // The script reader of a file agrees with the reader of its text.
  const auto from_file = qz::host::read_script_file(path);
  const auto from_text = qz::host::read_script(text, 1, qz::host::Quoting::parsed);
  must(from_file.ok() == from_text.ok() && from_file.error_line == from_text.error_line);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string read = read_back(data, size);
  const std::string_view text(read);
  const auto scenario = qz::host::read_scenario(text);
  must(scenario.ok() || scenario.error_line > 0);
  if (scenario.ok() && !scenario.model.steps.empty()) build_and_show(scenario.model);
  const auto model = qz::host::read_model_text(text);
  must(model.ok() || model.error_line > 0);
  if (model.ok()) build_and_show(model);
  const auto script = qz::host::read_script(text);
  must(script.ok() || script.error_line > 0);
  return 0;
}
