// Writes the seeds of the model-repair fuzz target that hold the data
// compaction's boundary layouts, each a sound model (the target's own test,
// model_input.h, says so before a seed is written): a record at the data
// array's very end, one zero data word before a record (the record moves
// down by exactly one word) in the middle and before the last record, two
// zero words before a record (a free pair), and empty models (no element at
// all, and the model-header element and a view alone).
//
//   make_model_repair_seeds FOLDER    (fuzz/model_repair/corpus)
//
// The models are built through the model interface as the tests build
// them; the generator is built with the fuzz preset (target
// make_model_repair_seeds, not part of qz_fuzz) and run by hand when the
// layouts or the target's input change. Workload: a few models of a few
// elements.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_model.h"
#include "model_input.h"
#include "support/qz_model.h"

namespace {

// The arrays and ends of a model, as the target's raw-array input holds
// them.
struct Layout {
  std::vector<std::int32_t> header, data;  // header words (whole slots) and data words
  std::int32_t free_head = 1;             // MODEL word 3
};

Layout layout_of(int model) {
  const qz::ModelSlot& s = *MD.slot(model);
  Layout l;
  l.header.assign(s.header_block, s.header_block + (MODEL.word(4) - 1));
  l.data.assign(s.data_block, s.data_block + (MODEL.word(2) - 1));
  l.free_head = MODEL.word(3);
  return l;
}

// The target's input of a layout (flags 0: the raw arrays, strict mode,
// header compaction mode 2).
std::vector<std::uint8_t> input_of(const Layout& l) {
  const std::int32_t slots = static_cast<std::int32_t>(l.header.size() / 12);
  const std::int32_t words = static_cast<std::int32_t>(l.data.size());
  if (slots > 64 || words > 4096 || l.header.size() % 12 != 0) {
    std::fprintf(stderr, "a layout of %d slots and %d words does not fit the target's input\n", slots, words);
    std::exit(1);
  }
  std::vector<std::uint8_t> in = {0, static_cast<std::uint8_t>(slots), static_cast<std::uint8_t>(words & 0xff),
                                  static_cast<std::uint8_t>(words >> 8)};
  auto put = [&](std::int32_t v) {
    for (int b = 0; b < 4; ++b) in.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * b)));
  };
  for (std::int32_t w : l.header) put(w);
  for (std::int32_t w : l.data) put(w);
  put(words + 1);
  put(l.free_head);
  put(12 * slots + 1 + 24);  // the target folds word 4 back to the header end
  return in;
}

// The data index of the n-th record of the layout (from 0), walking the
// lengths from index 1.
std::int32_t nth_record(const Layout& l, int n) {
  std::int32_t at = 1;
  for (int i = 0; i < n; ++i) at += l.data[static_cast<std::size_t>(at - 1)];
  return at;
}

// The layout with `count` zero words put before the record at data index
// `at`: the records from it on move up, and every header word naming one
// of them follows.
Layout with_zero_words(Layout l, std::int32_t at, int count) {
  l.data.insert(l.data.begin() + (at - 1), static_cast<std::size_t>(count), 0);
  for (std::size_t e = 0; e + 12 <= l.header.size(); e += 12)
    for (int w = 6; w <= 9; ++w)
      if (l.header[e + static_cast<std::size_t>(w)] >= at) l.header[e + static_cast<std::size_t>(w)] += count;
  return l;
}

// Writes one seed after the target's own test found it sound.
void write_seed(const std::string& folder, const std::string& name, const Layout& l) {
  const std::vector<std::uint8_t> in = input_of(l);
  qz::test::reset_process_state();
  const int model = qz::fuzz::open_array_model(in.data(), in.size());
  if (!qz::fuzz::sound(model)) {
    std::fprintf(stderr, "%s: the layout is not sound\n", name.c_str());
    for (const std::string& p : qz::test::check_loaded_model(model)) std::fprintf(stderr, "  %s\n", p.c_str());
    std::exit(1);
  }
  const std::string path = folder + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(in.data(), 1, in.size(), f) != in.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    std::exit(1);
  }
  std::printf("%s: %zu slots, %zu data words\n", path.c_str(), l.header.size() / 12, l.data.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_model_repair_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];

  // No element at all.
  qz::test::reset_process_state();
  const int bare = C_mltmi_miopen(12, 16);
  if (bare <= 0 || C_mltmi_micrnt(bare) != 0 || C_mltmi_miactv(bare) != 0) return 1;
  write_seed(folder, "boundary_empty_model.bin", layout_of(bare));

  // The model-header element and a view alone.
  write_seed(folder, "boundary_model_header_and_view.bin", layout_of(qz::fuzz::fresh_model()));

  // Three lines: the last line's record ends the data array.
  const int model = qz::fuzz::fresh_model();
  qz::test::ModelBuilder build(model);
  build.line(0, 0, 10, 0);
  build.line(10, 0, 10, 5);
  build.line(10, 5, 0, 5);
  const Layout lines = layout_of(model);
  write_seed(folder, "boundary_record_at_the_array_end.bin", lines);

  // Records 0 and 1 are the model header's and the view's; 2 to 4 the lines'.
  write_seed(folder, "boundary_one_zero_word_before_a_record.bin", with_zero_words(lines, nth_record(lines, 3), 1));
  write_seed(folder, "boundary_one_zero_word_before_the_last_record.bin",
             with_zero_words(lines, nth_record(lines, 4), 1));
  write_seed(folder, "boundary_two_zero_words_before_a_record.bin", with_zero_words(lines, nth_record(lines, 3), 2));
  return 0;
}
