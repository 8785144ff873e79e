// Fuzz target of the font start-up setting of national language support:
// each input is the setting text ("type,path" or just a path, 240 bytes at
// most, up to its first zero byte), with which a Japanese installation
// initialises. The installation holds the system font, the code tables, an
// offset font at N:\FONT\OFS.FNT (with its user-area file) and an indexed
// font set at N:\FONT\IDX.
//
// Oracle, the setting's rules: without a comma the text is the path of the
// default type (the indexed font); with one, the first three characters
// before it (either case) name the type and the text after it, leading
// blanks dropped, is the path; an unknown name takes the default type and
// its default file. The initialisation always succeeds (the system font
// and the code tables are there); the user's font is the offset font only
// when the setting names that type, the indexed font only when it names
// the default type or none; a setting that names either prepared font
// exactly opens it; every stroke request answers points or a documented
// code.
//
// The installation does not depend on the input and the library only reads
// it, so its files are written once per process (making them, the system
// font's offset table of some 18,000 codes above all, took most of an
// input's time); the drive and its files are removed when the process ends
// normally and kept, and named, after a finding. What an input can change
// is put back before each one: the common blocks (among them the font
// setting) and the dialogue's record are reset and the drive letters and
// the system font's path set again, as a new installation sets them; after
// each input the installation's files are checked to be as they were
// written (the same files, sizes and modification times), so that no input
// sees what an earlier one left.
//
// Workload: settings of a few dozen bytes; one initialisation per input.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "QZNLS/nls_installation_files.h"
#include "fuzz_input.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace {

using qz::fuzz::finding;
using namespace qz::test::nlsfiles;

// The setting as its rules read it: type 0 for an unknown name.
struct Parsed {
  int type = 2;
  std::string path;
};

Parsed parse(std::string text) {
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  Parsed p;
  const auto comma = text.find(',');
  if (comma == std::string::npos) {
    p.path = text;
    return p;
  }
  std::string name = text.substr(0, std::min<std::size_t>(comma, 3));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char* names[] = {"VEC", "IDX", "OFS", "SEG", "SGC"};
  p.type = 0;
  for (int i = 0; i < 5; ++i)
    if (comma >= 3 && name == names[i]) p.type = i + 1;
  p.path = text.substr(comma + 1);
  p.path.erase(0, p.path.find_first_not_of(' ') == std::string::npos ? p.path.size() : p.path.find_first_not_of(' '));
  return p;
}

// An indexed font set holding strokes for 0x889F (VKX 0xB0A1).
void write_indexed(const Installation& inst) {
  const Bytes record = ix_record(ix_strokes({{{0, 0}, {23, 23}}, {{0, 23}, {23, 0}}}));
  for (const char* h : {"H15", "H19"}) inst.drive.write(std::string("FONT/IDX/N00K") + h + ".FNH", Bytes(128, 'H'));
  inst.drive.write("FONT/IDX/N00KI01.FNI",
                   ix_index({IxSegment{1, 0xB0A1, 0xB0FE, static_cast<std::uint32_t>(record.size()), {{1, 0}}, 94}}));
  inst.drive.write("FONT/IDX/N00KI15.FNI", ix_index({IxSegment{15, 0x80A1, 0x80FE, 0, {}, 94}}));
  inst.drive.write("FONT/IDX/N00KI19.FNI", ix_index({IxSegment{16, 0, 0xFF, 0, {}, 256}}));
  inst.drive.write("FONT/IDX/N00KD01.FND", record);
}

// Every file below the installation's root by its path: inode, size and
// modification time.
using Listing = std::map<std::string, std::tuple<ino_t, off_t, long, long>>;
Listing listing(const Installation& inst) {
  Listing out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(inst.drive.host(""), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) finding("%s cannot be looked at", it->path().c_str());
    out[it->path().string()] = {st.st_ino, st.st_size, static_cast<long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
  }
  if (ec) finding("the installation's folder cannot be listed: %s", ec.message().c_str());
  return out;
}

// The installation of every input, written once, and the listing of its
// files as written.
struct Prepared {
  Installation inst;
  Listing files;
  std::string root = inst.drive.host("");
  Prepared() {
    // A finding keeps the folder (the process ends without removing it);
    // it is named, as the scratch folders of the other targets are.
    qz::fuzz::kept_scratch = root.c_str();
    std::fprintf(stderr, "fuzz scratch folder: %s (kept when the run ends in a finding)\n", root.c_str());
    write_indexed(inst);
    inst.drive.write("FONT/OFS.FNT", offset_font({{7 * 188 + 94, {0x05, 0x9A}}}));
    inst.drive.write("QZNLS/QZOFSUSR.FNT", offset_font({{0, {0x0F, 0x9F}}}, 4 * 188));
    files = listing(inst);
  }
};

// The installation with the state of a new one: common blocks and the
// dialogue's record reset, the drive letters and the system font's path
// set as the installation's constructor sets them.
const Prepared& fresh_installation() {
  static Prepared prepared;
  qz::reset_nls_blocks();
  qz::dlm::reset();
  prepared.inst.drive.point_settings();
  set_field(qz::nlsfil::kSystemFontPath, qz::nlsfil::kSystemFontPathLength, prepared.inst.drive.path(kSysFont));
  return prepared;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qz::test::set_oem_code_page(qz::test::kJapaneseCp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, qz::nlsfil::kFontSettingLength));
  const Prepared& prepared = fresh_installation();
  auto field = NLSFIL.bytes(qz::nlsfil::kFontSetting, qz::nlsfil::kFontSettingLength);
  std::fill(field.begin(), field.end(), 0);
  std::copy(text.begin(), text.end(), field.begin());

  if (const int r = NLS_ninit_SystemInitialize(); r != 0) finding("initialisation gives %d", r);
  const Parsed p = parse(text);
  const int state = NLS_strk_GetFontPointer()->state;
  if (state != -1 && state != 1 && state != 2 && state != 3) finding("user font state %d", state);
  if (state == 3 && p.type != 3) finding("the offset font opened for a setting of type %d", p.type);
  if (state == 2 && p.type != 2) finding("the indexed font opened for a setting of type %d", p.type);
  if (p.type == 3 && p.path == "N:\\FONT\\OFS.FNT" && state != 3) finding("the offset font named is not opened");
  if (p.type == 2 && p.path == "N:\\FONT\\IDX" && state != 2) finding("the indexed font named is not opened");
  std::vector<NlsStrokePoint> points(NLS_STROKE_POINTS_MAX);
  for (int c : {travel(0x889F), travel(0x8140), travel(0xF040), single('A'), single(' ')}) {
    const int r = NLS_strk_GetStrokeData(c, points.data());
    if (r != -12 && r != -1003 && r != -1004 && (r < 0 || r > NLS_STROKE_POINTS_MAX)) finding("strokes give %d", r);
  }
  if (listing(prepared.inst) != prepared.files) finding("the installation's files were changed");
  return 0;
}
