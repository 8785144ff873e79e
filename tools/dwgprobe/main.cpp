// dwgprobe: loads a drawing file through the drawing file reader, for
// developers looking at a file from outside.
//
//   dwgprobe load IN OUT [--rec5001 F] [--rec5002 F] [--limits H D]
//
// The file IN becomes the drawing file of an operating-system-directory
// volume on a temporary drive (with F as its application-data record 5001
// or 5002 when given); --limits sets the configured initial sizes (MIMG1
// words 1005 and 1006) to H and D header and data words, the large flag
// staying off. The program prints "result N" for the load (kind 2), then
// "log TEXT" for each line the load handed to the debug output (the reason
// of a refused drawing); when the load gave 0 it files the model again
// under the same drawing name (plain, C_dwio_misave), copies the stored file
// to OUT and prints "saved N" (N the writer's result; OUT is written only
// for 0); after closing the loaded model it prints "open_models N". It exits
// 0 when it reached the end, whatever the load and the save gave; 2 for a
// wrong command line or an unreadable input.
//
// Workload: one drawing per run.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qzdrm1.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "winkrnl.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::fprintf(stderr, "usage: dwgprobe load IN OUT [--rec5001 F] [--rec5002 F] [--limits H D]\n");
  return 2;
}

bool copy_in(const std::string& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  std::ofstream out(to, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool parse_int(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}

// The temporary drive, in the temporary folder (TMPDIR, else /tmp),
// removed at exit.
struct TemporaryDrive {
  fs::path root;
  TemporaryDrive() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::string tmpl = ((ec ? fs::path("/tmp") : base) / "dwgprobe_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) root = tmpl;
  }
  ~TemporaryDrive() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[1], "load") != 0) return usage();
  const std::string in = argv[2];
  const std::string out = argv[3];
  std::string rec5001, rec5002;
  int limit_h = -1, limit_d = -1;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rec5001" && i + 1 < argc) rec5001 = argv[++i];
    else if (a == "--rec5002" && i + 1 < argc) rec5002 = argv[++i];
    else if (a == "--limits" && i + 2 < argc) {
      if (!parse_int(argv[i + 1], limit_h) || !parse_int(argv[i + 2], limit_d)) return usage();
      i += 2;
    } else {
      return usage();
    }
  }

  const TemporaryDrive drive;
  if (drive.root.empty()) return 2;
  const fs::path dir = drive.root / "DWG";
  fs::create_directories(dir);
  qzk::DriveConfig d;
  d.letter = 'T';
  d.root = drive.root.string();
  qzk::map_drive(d);
  C_drm_cfsext_os("");
  char name[21] = "PROBE               ";
  char file[QZ_DWIO_FILE_NAME] = {};
  C_dwio_exosnm(1, name, file);
  if (!copy_in(in, dir / file)) return usage();
  if (!rec5001.empty() && !copy_in(rec5001, dir / (std::string(file) + ".R5001"))) return usage();
  if (!rec5002.empty() && !copy_in(rec5002, dir / (std::string(file) + ".R5002"))) return usage();

  // The program's own drawing type code, as the host sets it.
  std::int32_t type = 0;
  std::memcpy(&type, "30\0\0", 4);
  MDINF2.word(1) = type;
  if (limit_h >= 0 || limit_d >= 0) {
    MIMG1.word(1005) = limit_h;
    MIMG1.word(1006) = limit_d;
  }

  std::int32_t model = 0;
  const int result = C_dwio_miload(2, 0, "QZLOCAL", "", "", "T:\\DWG", name, &model);
  std::printf("result %d\n", result);
  for (const std::string& line : qzk::debug_output()) std::printf("log %s\n", line.c_str());
  if (result == 0 && model > 0) {
    const int saved = C_dwio_misave(2, 0, model, "QZLOCAL", "", "", "T:\\DWG", name);
    std::error_code ec;
    if (saved == 0) fs::copy_file(dir / file, out, fs::copy_options::overwrite_existing, ec);
    std::printf("saved %d\n", saved == 0 && ec ? 65 : saved);
    C_mltmi_miclos(model);
  }
  std::printf("open_models %d\n", MD.open_models());
  return 0;
}
