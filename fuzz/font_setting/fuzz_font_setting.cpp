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
// Workload: settings of a few dozen bytes; one initialisation per input.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qz::test::set_oem_code_page(qz::test::kJapaneseCp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, qz::nlsfil::kFontSettingLength));
  Installation inst;
  write_indexed(inst);
  inst.drive.write("FONT/OFS.FNT", offset_font({{7 * 188 + 94, {0x05, 0x9A}}}));
  inst.drive.write("QZNLS/QZOFSUSR.FNT", offset_font({{0, {0x0F, 0x9F}}}, 4 * 188));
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
  return 0;
}
