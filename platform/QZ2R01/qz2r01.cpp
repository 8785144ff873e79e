// Raster library stand-in: the per-model raster work files.
#include "qz2r01.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "qzincl.h"

namespace {
std::string g_directory;
// Only removals that succeeded are added, so results 1 and 2 of C_raster_delworkfile leave no
// trace here.
std::vector<int> g_deleted;
}  // namespace

extern "C" int C_raster_delworkfile(int model) {
  const std::string path = qz::raster::work_file(model);
  if (path.empty()) return 1;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 1;
  // remove also gives false, without an error, when the file vanished after the check above. That
  // case returns 2 too, and the model is not recorded.
  if (!std::filesystem::remove(path, ec) || ec) return 2;
  g_deleted.push_back(model);
  return 0;
}

namespace qz::raster {
void set_work_directory(const std::string& directory) { g_directory = directory; }

std::string work_file(int model) {
  if (g_directory.empty() || model < 1 || model > qz::kMaxModel) return {};
  return (std::filesystem::path(g_directory) / ("rstr" + std::to_string(model) + ".wrk")).string();
}

bool make_work_file(int model, const std::string& bytes) {
  const std::string path = work_file(model);
  if (path.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open puts the stream in its fail state, so the write does nothing and the result is
  // false. Empty bytes still create an empty file.
  return static_cast<bool>(out);
}

std::vector<int> deleted() { return g_deleted; }

void forget_images();  // raster_gtptr.cpp

void reset() {
  g_directory.clear();
  g_deleted.clear();
  forget_images();
}
}  // namespace qz::raster
