// Raster data of a stored drawing: the raster library keeps a drawing's
// images in application-data record kRasterRecord beside the drawing and in
// the model's work file while it is open. Reading copies the record into
// the work file, writing copies the work file into the record.
//
// Workload: one call per drawing call or filing; images of some megabytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "qz2r01.h"
#include "qz_outside.h"
#include "qznet.h"

namespace {

// A storage result of 100 or more is a warning: the step succeeded.
bool failed(int r) { return r != 0 && r < 100; }

// The name the record is kept under: the drawing name without its
// trailing blanks (on directory volumes the raster library keeps its record
// beside a file of that name; reading and writing agree).
std::string file_name(int kind, const char* name) {
  (void)kind;
  std::string n(name != nullptr ? name : "");
  if (n.size() > 20) n.resize(20);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

int open_record(int kind, const char* host, const char* path, const char* group, const char* user,
                const std::string& file, int access, int length, int32_t* handle) {
  return kind == 2 ? C_apl_c_opnapd(host, user, file.c_str(), qz::raster::kRasterRecord, access, 0, length, handle)
                   : C_apl_opnapd(host, path, group, user, file.c_str(), qz::raster::kRasterRecord, access, 0,
                                  length, handle);
}

}  // namespace

extern "C" int C_raster_rstrread(int kind, int model, const char* host, const char* path, const char* group,
                                 const char* user, const char* name) {
  const int forced = qz::outside::call("C_raster_rstrread", {kind, model}, -1);
  if (forced != -1) return forced;
  if (kind != 0 && kind != 2) return 0;  // a counterpart work file holds no records
  const std::string file = file_name(kind, name);
  int32_t info[2] = {};
  const int q = kind == 2 ? C_apl_c_getcmi(host, user, file.c_str(), qz::raster::kRasterRecord, info)
                          : C_apl_getcmi(host, path, group, user, file.c_str(), qz::raster::kRasterRecord, info);
  if (q == 2) return 0;  // no raster data
  if (failed(q) || info[0] < 0) return 1;
  int32_t handle = 0;
  if (failed(open_record(kind, host, path, group, user, file, 1, 0, &handle))) return 1;
  std::string bytes(static_cast<std::size_t>(info[0]), '\0');
  int32_t got = 0;
  const int r = info[0] > 0 ? C_apl_redapd(handle, bytes.data(), info[0], &got) : 0;
  int32_t status = 0;
  C_apl_clsapd(handle, &status);
  if (failed(r) || got != info[0]) return 1;
  return qz::raster::make_work_file(model, bytes) ? 0 : 1;
}

extern "C" int C_raster_rstrwrit(int kind, int model, const char* host, const char* path, const char* group,
                                 const char* user, const char* name) {
  const int forced = qz::outside::call("C_raster_rstrwrit", {kind, model}, -1);
  if (forced != -1) return forced;
  if (kind != 0 && kind != 2) return 0;
  const std::string work = qz::raster::work_file(model);
  std::error_code ec;
  if (work.empty() || !std::filesystem::is_regular_file(work, ec)) return 0;  // no raster data
  std::ifstream in(work, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.eof() && in.fail()) return 1;
  const std::string file = file_name(kind, name);
  int32_t handle = 0;
  if (failed(open_record(kind, host, path, group, user, file, 2, static_cast<int>(bytes.size()), &handle))) return 1;
  const int w = bytes.empty() ? 0 : C_apl_wrtapd(handle, bytes.data(), static_cast<int>(bytes.size()));
  int32_t status = 0;
  const int c = C_apl_clsapd(handle, &status);
  return failed(w) || failed(c) ? 1 : 0;
}
