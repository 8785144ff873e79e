// Reader of the host program's scenario files (format in scenario.h) and
// the table of common blocks by name. A line walk with one open block at a
// time (an inline model or script), whose lines are collected and read by
// the model or script reader with the scenario's line numbers.
//
// Workload: scenarios of a few dozen lines.
#include "scenario.h"

#include <limits>

#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzincl_nls.h"
#include "qzincl_text.h"
#include "text_lines.h"

namespace qz::host {
namespace {

#define QZ_HOST_BLOCK(name, words) {#name, reinterpret_cast<unsigned char*>(name.w), sizeof(name.w)},

std::vector<CommonBlock> all_blocks() {
  return {QZ_COMMON_BLOCKS(QZ_HOST_BLOCK) QZ_HOST_BLOCK(TXTCM, 19) QZ_HOST_BLOCK(TXTDF, 19)
              QZ_HOST_BLOCK(NLSUCD, 9156) QZ_HOST_BLOCK(NLSFIL, 335) QZ_HOST_BLOCK(NLSFL2, 2)
                  QZ_HOST_BLOCK(NLSSPM, 90) QZ_HOST_BLOCK(DMDTA, 128) QZ_HOST_BLOCK(DMDEF, 112)
                      QZ_HOST_BLOCK(DMSPC, 88) QZ_HOST_BLOCK(DMTXT, 373) QZ_HOST_BLOCK(DMCM2, 9)
                          QZ_HOST_BLOCK(DMQCK, 4)};
}
#undef QZ_HOST_BLOCK

bool is_identifier(std::string_view s) {
  if (s.empty() || s.size() > 255) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return !(s[0] >= '0' && s[0] <= '9');
}

bool to_size(std::string_view s, std::size_t& v) {
  int i = 0;
  if (!to_int(s, i) || i < 0) return false;
  v = static_cast<std::size_t>(i);
  return true;
}

class Reader {
 public:
  explicit Reader(Scenario& out) : out_(out) {}

  std::string line(int number, std::string_view text) {
    const Words w = split(text);
    if (block_ != Block::none) {
      const bool closes = w.size() == 1 && w.w[0] == (block_ == Block::model ? "endmodel" : "endrun");
      if (!closes) {
        block_text_.append(text).append("\n");
        return {};
      }
      return close_block();
    }
    if (w.w.empty() || w.w[0].front() == '#') return {};
    const std::string_view d = w.w[0];
    if (d == "codepage") return codepage(w);
    if (d == "drives") return drives(number, text, w);
    if (d == "units") {
      double v = 0.0;
      if (w.size() != 2 || !to_real(w.w[1], v)) return "units needs VALUE";
      if (!(v > 0.0)) return "the units value must be above 0";
      out_.units = v;
      return {};
    }
    if (d == "common") return common(number, text, w);
    if (d == "load") {
      if (w.size() < 2) return "load needs PATH";
      out_.libraries.emplace_back(number, w.rest(text, 1));
      return {};
    }
    if (d == "model") return model(number, text, w);
    if (d == "run" || d == "call") return run(number, w, d == "call");
    if (d == "endmodel" || d == "endrun") return quote(d) + " without a block to end";
    return "unknown directive " + quote(d) +
           "; expected codepage, drives, units, common, load, model, run or call";
  }

  // After the last line: an open block is a fault of the line that opened it.
  int unclosed(std::string& why) const {
    if (block_ == Block::none) return 0;
    why = block_ == Block::model ? "model block without its endmodel line" : "run without its endrun line";
    return block_line_;
  }

 private:
  enum class Block { none, model, run };

  std::string codepage(const Words& w) {
    int oem = 0, ansi = 1252;
    if (w.size() < 2 || w.size() > 3 || !to_int(w.w[1], oem) || (w.size() == 3 && !to_int(w.w[2], ansi))) {
      return "codepage needs OEM [ANSI]";
    }
    if (oem < 1 || oem > 65535 || ansi < 1 || ansi > 65535) return "a code page lies in 1 to 65535";
    if (out_.oem_code_page) return "codepage given twice";
    out_.oem_code_page = static_cast<std::uint32_t>(oem);
    out_.ansi_code_page = static_cast<std::uint32_t>(ansi);
    return {};
  }

  std::string drives(int number, std::string_view text, const Words& w) {
    if (w.size() < 2) return "drives needs ENTRY[;ENTRY...]";
    const std::string all = w.rest(text, 1);
    std::size_t pos = 0;
    while (pos <= all.size()) {
      const std::size_t semi = all.find(';', pos);
      std::string entry = all.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
      while (!entry.empty() && is_blank(entry.back())) entry.pop_back();
      while (!entry.empty() && is_blank(entry.front())) entry.erase(0, 1);
      if (!entry.empty()) {
        if (entry.size() < 3 || entry[1] != '=') return "drive entry " + quote(entry) + "; expected L=/host/dir[,attribute...]";
        out_.drives.emplace_back(number, entry);
      }
      if (semi == std::string::npos) break;
      pos = semi + 1;
    }
    return {};
  }

  std::string common(int number, std::string_view text, const Words& w) {
    static const char* form = "common needs BLOCK word|byte|real|text OFFSET VALUE";
    if (w.size() < 4) return form;
    CommonField f;
    f.line = number;
    f.block = std::string(w.w[1]);
    const auto block = find_common_block(f.block);
    if (!block) return "no common block named " + quote(w.w[1]);
    const std::string_view kind = w.w[2];
    if (!to_size(w.w[3], f.offset)) return "bad offset " + quote(w.w[3]) + "; expected a whole number from 0";
    std::size_t bytes = 0, at = f.offset;
    if (kind == "word" || kind == "byte") {
      f.kind = kind == "word" ? CommonField::Kind::word : CommonField::Kind::byte;
      int v = 0;
      if (w.size() != 5 || !to_int(w.w[4], v)) return std::string(form) + " (a whole number)";
      if (kind == "byte" && (v < 0 || v > 255)) return "a byte value lies in 0 to 255";
      f.value = v;
      bytes = kind == "word" ? 4 : 1;
      if (kind == "word") at = f.offset * 4;
    } else if (kind == "real") {
      f.kind = CommonField::Kind::real;
      if (w.size() != 5 || !to_real(w.w[4], f.real)) return std::string(form) + " (a number)";
      bytes = 8;
    } else if (kind == "text") {
      f.kind = CommonField::Kind::text;
      f.text = w.rest(text, 4);
      bytes = f.text.size();
    } else {
      return "bad field kind " + quote(kind) + "; expected word, byte, real or text";
    }
    if (f.offset > block->size || at > block->size || bytes > block->size - at) {
      return "the field lies outside block " + f.block + " (" + std::to_string(block->size) + " bytes)";
    }
    out_.fields.push_back(std::move(f));
    return {};
  }

  std::string model(int number, std::string_view text, const Words& w) {
    if (out_.model_line != 0) return "model given twice (first on line " + std::to_string(out_.model_line) + ")";
    out_.model_line = number;
    if (w.size() >= 2) {
      out_.model_path = w.rest(text, 1);
      return {};
    }
    open_block(Block::model, number);
    return {};
  }

  std::string run(int number, const Words& w, bool service) {
    const char* form = service ? "call NAME [ARG...] [script PATH]" : "run ENTRY [expect R] [script PATH]";
    if (out_.runs.size() >= kMaxRuns) return "more than " + std::to_string(kMaxRuns) + " runs";
    if (w.size() < 2) return std::string(form);
    if (!is_identifier(w.w[1])) return "bad function name " + quote(w.w[1]) + "; expected " + form;
    ScenarioRun r;
    r.line = number;
    r.service = service;
    r.name = std::string(w.w[1]);
    std::size_t k = 2;
    while (k < w.size()) {
      const std::string_view word = w.w[k];
      if (word == "script") {
        if (k + 2 != w.size()) return "script needs one PATH at the end of the line";
        r.script_path = std::string(w.w[k + 1]);
        k += 2;
      } else if (!service && word == "expect") {
        if (k + 1 >= w.size() || !to_int(w.w[k + 1], r.expect)) return "expect needs a whole number";
        k += 2;
      } else if (service) {
        CallArgument a;
        std::string_view v = word;
        if (!v.empty() && v.front() == '&') {
          a.by_address = true;
          v.remove_prefix(1);
        }
        int x = 0;
        if (!to_int(v, x)) return "bad argument " + quote(word) + "; expected a whole number or &N";
        a.value = x;
        if (r.args.size() >= kMaxCallArguments) return "more than " + std::to_string(kMaxCallArguments) + " arguments";
        r.args.push_back(a);
        ++k;
      } else {
        return "unknown word " + quote(word) + "; expected " + form;
      }
    }
    out_.runs.push_back(std::move(r));
    if (!service && out_.runs.back().script_path.empty()) open_block(Block::run, number);
    return {};
  }

  void open_block(Block b, int number) {
    block_ = b;
    block_line_ = number;
    block_text_.clear();
  }

  std::string close_block() {
    const int first = block_line_ + 1;
    const Block b = block_;
    block_ = Block::none;
    if (b == Block::model) {
      out_.model = read_model_text(block_text_, first);
      if (!out_.model.ok()) {
        fault_line_ = out_.model.error_line;
        return "model: " + out_.model.error;
      }
      return {};
    }
    ScriptRead s = read_script(block_text_, first);
    if (!s.ok()) {
      fault_line_ = s.error_line;
      return "script: " + s.error;
    }
    out_.runs.back().script = std::move(s.script);
    out_.runs.back().selections = std::move(s.selections);
    return {};
  }

 public:
  // The line a fault of a closed block belongs to (0: the current line).
  int fault_line_ = 0;

 private:
  Scenario& out_;
  Block block_ = Block::none;
  int block_line_ = 0;
  std::string block_text_;
};

}  // namespace

std::optional<CommonBlock> find_common_block(std::string_view name) {
  static const std::vector<CommonBlock> blocks = all_blocks();
  for (const CommonBlock& b : blocks) {
    if (name == b.name) return b;
  }
  return std::nullopt;
}

Scenario read_scenario(std::string_view text) {
  Scenario out;
  Reader reader(out);
  std::string why;
  int bad = walk_lines(text, [&](int number, std::string_view line) { return reader.line(number, line); }, why);
  if (bad != 0 && reader.fault_line_ != 0) bad = reader.fault_line_;
  if (bad == 0) bad = reader.unclosed(why);
  if (bad != 0) {
    Scenario failed;
    failed.error_line = bad;
    failed.error = std::move(why);
    return failed;
  }
  return out;
}

}  // namespace qz::host
