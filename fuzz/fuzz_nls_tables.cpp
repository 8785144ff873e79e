// Fuzzes the text and binary table readers of national language support:
// code tables, stroke pairs, user code table, user conversion tables and
// user code pairs, each on the input as its file.
#include <cstdint>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz::nls::fonts;
  const std::string path = qz::fuzz::write_file("QZNLS/TABLE.DAT", data, size);
  read_code_table(path);
  read_stroke_pairs(path);
  read_user_code_table(path);
  Bytes tables[2];
  read_user_tables(path, path, tables);
  read_user_pairs(path);
  return 0;
}
