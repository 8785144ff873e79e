// Fuzz target of the host program's readers: each input is read as a
// scenario, as a model description and as a script of user actions. None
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
#include <sstream>
#include <string_view>

#include "host/model_text.h"
#include "host/model_view.h"
#include "host/scenario.h"
#include "host/script_reader.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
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
