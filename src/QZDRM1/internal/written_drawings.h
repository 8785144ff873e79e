// What the drawing writer last wrote for each model, so that a
// verification right after filing checks the file against the sizes that
// were written rather than against the model as filing has put it back
// (not exported).
//
// Workload: one record per filing, one lookup per verification.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qz::dwio {

// One written drawing file.
struct WrittenDrawing {
  int kind = 0;                 // volume kind of the write (0 native, 2 directory)
  std::string host, path, group, user;  // its place, as the writer was given it
  std::string file;             // the file name the writer opened
  std::int64_t total = 0;       // header word 0: the plain layout's total length
  std::int32_t parameters = 0;  // header word 1
  std::int32_t header_end = 0;  // MODEL word 4 at the write
  std::int32_t data_end = 0;    // MODEL word 2 at the write
  bool compressed = false;      // arrays in records 5001 and 5002
};

// Records the last successful write of model m; forget(m) drops it.
void remember_written(int m, const WrittenDrawing& w);
void forget_written(int m);
// The record of model m when it names the same place and file, else none.
std::optional<WrittenDrawing> written_for(int m, int kind, const std::string& host, const std::string& path,
                                          const std::string& group, const std::string& user,
                                          const std::string& file);

}  // namespace qz::dwio
