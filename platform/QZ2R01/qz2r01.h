// Stand-in for the host's raster library: the raster data of drawings. While
// a drawing with raster images is open, the library keeps the model's
// images in a work file of its own, one per model, in its work directory;
// this stand-in keeps only that file and deletes it on request, and tells
// which element is a model's raster image (as a test declares it).
#pragma once

#include "qztypes.h"

#include <string>
#include <vector>

extern "C" {
// Deletes the raster work file of `model` (the file named by
// qz::raster::work_file). Result 0 deleted; 1 there is none (no work
// directory set, a model number outside 1 to kMaxModel, or no such file);
// 2 the file is there but could not be removed.
int C_raster_delworkfile(int model);
}

namespace qz::raster {
// The directory the work files go in; "" (the load-time state) means none.
void set_work_directory(const std::string& directory);
// Path of the work file of `model` ("<directory>/rstr<model>.wrk"); "" when
// no directory is set or the model number is outside 1 to kMaxModel. Only
// the configured directory and the model number make up the path.
std::string work_file(int model);
// Writes the work file of `model` with `bytes` of raster data, as reading a
// drawing's raster data does. True when written.
bool make_work_file(int model, const std::string& bytes);
// Models whose work file C_raster_delworkfile deleted, in call order.
std::vector<int> deleted();
// Back to the load-time state (no directory, nothing recorded); files are
// left alone.
void reset();
}  // namespace qz::raster

// ---- raster data presence ----
extern "C" {
// The raster image of the current model: 0 when the model holds raster
// data, *raster := its raster element; else 1 and *raster := the current
// model with index 0. A result a test sets with
// qz::outside::set_answer("C_raster_gtptr", n) is answered instead (the
// element written stays the model's own). A null address is refused
// (result 1, nothing written).
int C_raster_gtptr(ElementPointer* raster);
}
namespace qz::raster {
// Makes `raster` the raster image of its model (the element the library
// keeps the model's raster data in); index 0 takes the model's image away.
// reset() forgets every image.
void set_image(const ElementPointer& raster);
}  // namespace qz::raster

// ---- raster data of a stored drawing ----
// The images of a stored drawing lie in its application-data record
// kRasterRecord. Kinds are the drawing-file volume kinds (0 native, 1
// counterpart work file: no records, nothing done, 2 operating-system
// directory: the record is kept beside the name without trailing blanks). Each call
// is recorded in the outside-call log ("C_raster_rstrread kind model"); a
// result a test sets with qz::outside::set_answer is answered instead,
// without any work.
namespace qz::raster {
inline constexpr int kRasterRecord = 7001;
}
extern "C" {
// Copies the record of the drawing `name` into the work file of `model`.
// 0 copied, or no record; 1 the record or the work file could not be read
// or written.
int C_raster_rstrread(int kind, int model, const char* host, const char* path, const char* group,
                      const char* user, const char* name);
// Copies the work file of `model` into the record of the drawing `name`.
// 0 copied, or the model has no work file; 1 the record could not be
// written.
int C_raster_rstrwrit(int kind, int model, const char* host, const char* path, const char* group,
                      const char* user, const char* name);
}
