// Fuzz target of the conversion front end's readers of outside input: the
// counterpart drawing form that the counterpart host sends, and the batch
// parameter file and command text of a conversion. No input may crash,
// hang or touch memory outside a buffer; a counterpart drawing that is
// taken must convert back to one that is taken again, with the same older
// format file.
//
// Input: byte 0 selects. Even: the rest is a counterpart drawing, converted
// to the older format and back. Odd: bytes 1-2 (little-endian) the length
// of the batch file, cut to what follows; then its bytes; the rest is the
// exchange file of a counterpart-to-native conversion run by the started
// front end with a fixed command text.
//
// Workload: inputs of a few kilobytes; one conversion per input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "qzdftr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    const std::span<const unsigned char> cp(data + 1, size - 1);
    const auto older = qz::dftr::older_of(cp);
    if (!older) return 0;
    const auto again = qz::dftr::counterpart_of(*older);
    if (!again) std::abort();
    const auto older2 = qz::dftr::older_of(*again);
    if (!older2 || *older2 != *older) std::abort();
    return 0;
  }
  if (size < 3) return 0;
  qz::fuzz::scratch_root();
  qz::dftr::reset();
  DFIF_dfif_dflodfre(1);
  DFIF_dfif_spawn("7001");
  std::size_t at = 3;
  const std::size_t n = std::min<std::size_t>(data[1] | (data[2] << 8), size - at);
  const std::string batch = qz::fuzz::write_file("QZHOME/BATCH.XXX", data + at, n);
  at += n;
  qz::fuzz::write_file("QZHOME/X.XXX", data + at, size - at);
  const std::string command = "  DFBAT=" + batch +
                              " EXT=QZ2R  TMPDWG=F:\\QZHOME\\OUT.XXX DFMSG=F:\\QZHOME\\DFMSG.LST"
                              " DFMSG2=F:\\QZHOME\\DFMSG2.LST ID=FUZZ";
  int32_t status = 0;
  DFIF_dfif_execute(0, command.c_str(), "", "7001", &status);
  return 0;
}
