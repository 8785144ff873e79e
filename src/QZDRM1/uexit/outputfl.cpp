// Drawing information output file: the text file that describes a filed
// drawing (where it lies, who made it, its dates, flags and size, its
// overlay member facts and its parts) for the program of the file-after
// exit. "OUTPUT=" names the file (a stem in numbered mode), "MODE=" says
// whether it is appended to or written as numbered files ".001" to ".999",
// and the information item list selects the lines.
//
// While the information output mode is on, only an overlay drawing begins
// a new file; every other drawing filed after it adds a member section to
// that file.
//
// The values are drawing texts (names, directories, model text, part
// names and descriptions) that may come from a shared store: an item is
// written as one line or left out, never as more.
//
// Workload: one file of a few dozen lines per filing; the member list is
// read once or twice per call.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "QZDRM1/internal/exit_drawing.h"
#include "QZDRM1/internal/uexit_lines.h"
#include "QZDRM1/internal/uexit_seam.h"
#include "parts1_nesting.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "sysrt.h"
#include "sysrt_files.h"

namespace {

constexpr std::size_t kValueMax = 256;  // longest value the file holds
constexpr std::size_t kPathMax = 256;   // longest output path (the stem 4 less)
constexpr int kPartInstance = 3410, kPartElement = 2003;

int g_output_mode = 0;  // information output mode (C_uexit_memoutmd)
int g_create_num = 0;   // number of the current numbered file, 1 .. 999

// The facts of the directory service about the drawing (the fields of its
// DrawingInfoRecord that the file shows).
struct Info {
  int32_t flags = 0;   // word 16: 1 overlay, 2 plot, 4 raster
  int32_t access = 0;  // word 17: 1 "RW", else "PW"
  int32_t kind = 0;    // word 19: 1, 2, 4, 8 or 16
  int32_t size = 0;    // word 21: size value (0 when the service gave none)
  std::string user_id; // bytes 223-231 (empty when the service gave none)
};

// What one call knows about its drawing.
struct FiledDrawing {
  int model = 0;        // model number
  int volume = 0;       // volume id
  bool os = false;      // operating-system-directory volume
  std::string group;    // group field
  std::string user;     // user or directory field
  std::string name;     // drawing name field (20 characters, blank-filled)
  std::string host;     // host name, at most 32 characters
  std::string part;     // volume path part, at most 4 characters (empty on OS volumes)
  Info info;
};

std::string text_of(const char* text, std::size_t max) {
  if (text == nullptr) return {};
  std::size_t n = 0;
  while (n < max && text[n] != '\0') ++n;
  return std::string(text, n);
}

int32_t word_at(const char* bytes, std::size_t offset) {
  int32_t w = 0;
  std::memcpy(&w, bytes + offset, sizeof w);
  return w;
}

// The name cut at its first blank with the OS extension in that place.
std::string with_os_extension(const std::string& text) {
  return text.substr(0, text.find(' ')) + C_drm_cfgext_os();
}

// Fills the directory facts of the drawing (C_uexit_outputfl_info).
Info outputfl_info(const FiledDrawing& d) {
  Info info;
  if (!d.os) {
    std::array<char, 48> query{};
    query[0] = static_cast<char>(d.volume);
    d.group.copy(&query[1], 4);
    d.user.copy(&query[6], 6);
    d.name.copy(&query[13], 21);
    std::array<char, IDM_ENTRY_SIZE> record{};
    if (IDM_idm_model_info(query.data(), record.data()) == 0) return info;
    info.flags = word_at(record.data(), 64);
    info.access = word_at(record.data(), 68);
    info.kind = word_at(record.data(), 76);
    info.size = word_at(record.data(), 84);
    info.user_id = text_of(&record[223], 8);
    return info;
  }
  std::array<char, 1076> query{};
  query[0] = static_cast<char>(d.volume);
  d.user.copy(&query[1], 1024);
  with_os_extension(d.name).copy(&query[1026], 49);
  std::array<char, IDM_C_ENTRY_SIZE> answer{};
  if (IDM_idm_cmodel_info(query.data(), answer.data()) == 0) return info;
  info.flags = word_at(answer.data(), 1076);
  info.access = word_at(answer.data(), 1080);
  info.kind = word_at(answer.data(), 1088);
  info.size = word_at(answer.data(), 1096);
  info.user_id = text_of(&answer[1235], 8);
  return info;
}

// The full path of the drawing's file (C_uexit_outputfl_path); empty when
// the store gives no file name.
std::string outputfl_path(const FiledDrawing& d) {
  if (d.os) {
    std::string path = d.user;
    const char sep = path.size() > 1 && path[1] == ':' ? '\\' : '/';
    if (path.empty() || path.back() != sep) path += sep;
    return with_os_extension(path + d.name);
  }
  std::array<char, 64> file{};
  if (C_dwg_gtfnm(d.host.c_str(), d.part.c_str(), d.group.c_str(), d.user.c_str(), d.name.c_str(), file.data()) != 0)
    return {};
  file.back() = '\0';
  if (d.part.size() > 1 && d.part[1] == ':') {
    std::string value = d.part + "\\QZHOME\\" + d.group + "\\";
    std::array<char, 8> control{};
    control[0] = d.part[0];
    control[1] = '0';
    C_dwg_sctlmd(d.host.c_str(), control.data());
    return control[2] == '1' ? value + file.data() : value + d.user + "\\" + file.data();
  }
  return "/" + d.part + "/QZHOME/" + d.group + "/" + d.user + "/" + file.data();
}

// Creation (which 0) or update (1) stamp: year, month, day, hour, minute
// (C_uexit_outputfl_date); empty when the drawing log has no such entry.
std::string outputfl_date(int model, int which) {
  std::array<char, 8> uid{};
  std::array<char, 8> time{};    // "HHMM", 4 bytes used
  std::array<char, 16> date{};   // "YYYYDDD ", 8 bytes used
  std::array<char, 4> attributes{};
  if (C_mltmi_drmlog(0, model, which, uid.data(), time.data(), date.data(), attributes.data()) != 0) return {};
  // An entry never written holds no digits.
  for (std::size_t i = 0; i < 7; ++i) {
    if (date[i] < '0' || date[i] > '9') return {};
  }
  int month = 0, day = 0;
  C_tool2_drmday(date.data() + 2, &month, &day);
  std::array<char, 32> out{};
  std::snprintf(out.data(), out.size(), "%.4s%02d%02d%.4s", date.data(), month, day, time.data());
  return out.data();
}

// The model text (items 8 and 24).
std::string outputfl_model_text(int model) {
  C_mltmi_micrnt(model);
  std::array<char, 101> text{};
  if (C_meqry_qrymdtxt() != 0) {
    C_meqry_retmdtxt(text.data());
  } else {
    C_mltmi_drmtxt(0, model, text.data());
  }
  return text_of(text.data(), 100);
}

// The attribute (C_uexit_outputfl_attr, items 14 and 27).
std::string outputfl_attr(const Info& info) {
  std::string a = info.access == 1 ? "RW" : "PW";
  switch (info.kind) {
    case 1: return a + ",2S";
    case 2: return a + ",2D";
    case 4: return a + ",23";
    case 8: return a + ",";
    case 16: return a + ",SD";
    default: return a;
  }
}

// The size: directory size value, element count, data size
// (C_uexit_outputfl_size, items 15 and 28).
std::string outputfl_size(const FiledDrawing& d) {
  C_mltmi_micrnt(d.model);
  long count = 0;
  if (MODEL.word(3) == MODEL.word(4)) {
    count = (static_cast<long>(MODEL.word(4)) - 1) / 12;
  } else {
    int n = 0, m = 0;
    C_mgqry_chkrest(&n, &m);
    count = static_cast<long>(MODEL.word(18)) / 12 - n;
  }
  const long data = static_cast<long>(MODEL.word(2)) - 1;
  std::array<char, 48> out{};
  std::snprintf(out.data(), out.size(), "%ld,%ld,%ld", static_cast<long>(d.info.size), count, data);
  return out.data();
}

bool selected(int item) { return C_uexit_common2(2, item) == 1; }

// A byte below 0x20 or 0x7F; the bytes of double-byte characters lie above.
bool is_control(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// Lines go to the open file until one write fails; the first failure's
// result is kept.
class Writer {
 public:
  explicit Writer(SysFile* f) : file_(f) {}
  bool ok() const { return result_ == 0; }
  int result() const { return result_; }
  // Writes a line; `fixed` replaces a failed write's own result.
  bool put(const std::string& line, int fixed = 0) {
    if (!ok()) return false;
    const std::string cut = line.substr(0, 1023);
    const int r = SYS_file_putln(file_, cut.c_str());
    if (r != 0) result_ = fixed != 0 ? fixed : r;
    return ok();
  }
  // "KEY=value", the value read up to its first zero byte. A value longer
  // than the file holds, or one holding a control character, leaves its
  // line out: drawing texts come from outside, and a line feed or carriage
  // return in one would let it write lines of its own (a second path line,
  // say) that the exit program takes for the file's.
  bool item(std::string_view key, std::string_view value, int fixed = 0) {
    value = value.substr(0, value.find('\0'));
    if (value.size() > kValueMax || std::any_of(value.begin(), value.end(), is_control)) return ok();
    return put(std::string(key) + "=" + std::string(value), fixed);
  }
  bool number(std::string_view key, long value, int fixed = 0) {
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%ld", value);
    return put(std::string(key) + "=" + text.data(), fixed);
  }

 private:
  SysFile* file_;
  int result_ = 0;
};

bool yes_no(int32_t flags, int bit) { return (flags & bit) != 0; }

// One selected drawing item (1 .. 15) or member item (21 .. 28, 33) whose
// value is that of the drawing itself.
void write_drawing_item(Writer& w, int item, const FiledDrawing& d) {
  switch (item) {
    case 1: w.item("DWG_VOL", d.part); break;
    case 2: w.item("DWG_GROUP", d.group); break;
    case 3: w.item("DWG_USER", d.user); break;
    case 4: w.item("DWG_ID", d.name); break;
    case 5: w.item("DWG_HOSTNAME", d.host); break;
    case 6: w.item("DWG_TRUEPATH", outputfl_path(d)); break;
    case 7: w.item("DWG_USERID", d.info.user_id); break;
    case 8: w.item("DWG_MODELTEXT", outputfl_model_text(d.model)); break;
    case 9: w.item("DWG_CRDATE", outputfl_date(d.model, 0)); break;
    case 10: w.item("DWG_UPDATE", outputfl_date(d.model, 1)); break;
    case 11: w.item("DWG_PLOT", yes_no(d.info.flags, 2) ? "YES" : "NO"); break;
    case 12: w.item("DWG_RASTER", yes_no(d.info.flags, 4) ? "YES" : "NO"); break;
    case 13: w.item("DWG_OVERLAY", yes_no(d.info.flags, 1) ? "YES" : "NO"); break;
    case 14: w.item("DWG_ATTRIBUTE", outputfl_attr(d.info)); break;
    case 15: w.item("DWG_SIZE", outputfl_size(d)); break;
    case 22: w.item("MEM_ID", d.name); break;
    case 23: w.item("MEM_TRUEPATH", outputfl_path(d)); break;
    case 24: w.item("MEM_MODELTEXT", outputfl_model_text(d.model)); break;
    case 25: w.item("MEM_CRDATE", outputfl_date(d.model, 0)); break;
    case 26: w.item("MEM_UPDATE", outputfl_date(d.model, 1)); break;
    case 27: w.item("MEM_ATTRIBUTE", outputfl_attr(d.info)); break;
    case 28: w.item("MEN_SIZE", outputfl_size(d)); break;
    case 33: w.item("MEM_RASTER", yes_no(d.info.flags, 4) ? "YES" : "NO"); break;
    default: break;
  }
}

int load_state(int member) { return FKOVY2.word(qz::ovy2::load_state(member)); }

// The items of a member entry: 21, 29 .. 32, 34, 35. `following` gives the
// status of a member that follows the drawing (not loaded).
void write_entry_item(Writer& w, int item, int member, const OvMemberEntry& e, bool following) {
  switch (item) {
    case 21: w.number("MEM_NO", member); break;
    case 22: w.item("MEM_ID", std::string(e.name, sizeof e.name)); break;
    case 29: {
      const int state = load_state(member);
      const char* s = state == 2 ? "PURGE" : "NOT-ALLOC";
      if (!following && state == 1) s = e.status == 1 ? "ACTIVE" : "INACTIVE";
      w.item("MEM_STATUS", s);
      break;
    }
    case 30: w.number("MEM_PRIORITY", e.priority); break;
    case 31: w.item("MEM_SHO", e.show == 1 ? "SHO" : "NOSHO"); break;
    case 32: w.item("MEM_PLOT", e.plot == 1 ? "PLOT" : "NOPLOT"); break;
    case 34: {
      const long c = e.colour < 0 ? -static_cast<long>(e.colour) : e.colour;
      w.number("MEM_COLOR", c == 1000 ? 0 : c);
      break;
    }
    case 35: w.item("MEM_COLORMODE", e.colour < 0 ? "OFF" : "ON"); break;
    default: break;
  }
}

// The member list of the current overlay drawing.
struct Members {
  int count = 0;
  std::array<OvMemberEntry, 200> entries{};
  void fetch() {
    count = 0;
    if (C_ovut2_ovlyget(&count, entries.data()) != 0) count = 0;
    if (count < 0) count = 0;
    if (count > 200) count = 200;
  }
  const OvMemberEntry* entry(int member) const {
    return member >= 1 && member <= count ? &entries[static_cast<std::size_t>(member - 1)] : nullptr;
  }
};

// The member number of the drawing: the first member of that name, else
// the count plus 1.
int member_number(const Members& m, const FiledDrawing& d) {
  for (int n = 1; n <= m.count; ++n) {
    const OvMemberEntry& e = m.entries[static_cast<std::size_t>(n - 1)];
    if (d.os) {
      if (text_of(e.name, sizeof e.name) == text_of(d.name.c_str(), 21)) return n;
    } else {
      std::array<char, 21> a{}, b{};
      std::memcpy(a.data(), e.name, sizeof e.name);
      a[20] = static_cast<char>(e.reserved[0]);
      d.name.copy(b.data(), 21);
      if (a == b) return n;
    }
  }
  return m.count + 1;
}

// The lines of one part element (C_uexit_outputfl_parts).
void outputfl_parts(Writer& w, const ElementPointer& part, const PartsListRecord& node) {
  if (C_mgqry_getgt(&part) != kPartElement) return;
  const int sub = C_mgqry_getsgt(&part);
  for (int item = 41; item <= 47 && w.ok(); ++item) {
    if (!selected(item)) continue;
    switch (item) {
      case 41: {
        std::string name;
        if (sub == 30) {
          std::array<char, 60> ref{};
          C_parts_gtrefidx(&part, ref.data());
          name = text_of(&ref[12], 20);
        } else {
          std::array<char, 20> id{};
          C_parts_gtpartid(3, &part, id.data());
          name = text_of(id.data(), 16) + text_of(&id[16], 4);
        }
        w.item("PARTS_NAME", name, 4);
        break;
      }
      case 42: {
        const char* kind = sub == 10 ? "L" : sub == 20 ? "LP" : sub == 11 ? "G" : sub == 21 ? "GP" : "R";
        w.item("PARTS_KIND", kind, 4);
        break;
      }
      case 43:
        if (sub != 30) w.number("PARTS_CHILD", node.spare[0], 4);
        break;
      case 44:
        if (sub == 10 || sub == 20) w.number("PARTS_LEVEL", node.spare[1], 4);
        break;
      case 45:
        if (sub == 30) {
          std::array<char, 60> ref{};
          C_parts_gtrefidx(&part, ref.data());
          const int32_t gl = std::clamp(word_at(ref.data(), 52), 0, 4);
          const int32_t ul = std::clamp(word_at(ref.data(), 56), 0, 8);
          w.item("PARTS_GRPUSR", std::string(ref.data(), static_cast<std::size_t>(gl)) + "," +
                                     std::string(&ref[4], static_cast<std::size_t>(ul)), 4);
        }
        break;
      case 46:
        if (sub != 30) {
          std::array<char, 260> desc{};
          C_parts_gtdesc(1, &part, desc.data());
          w.item("PARTS_DESCRIPTION", text_of(&desc[4], 256), 4);
        }
        break;
      case 47:
        if (sub == 11 || sub == 21) {
          std::array<char, 8> lib{};
          C_parts_gtlibnam(&part, lib.data());
          w.item("PARTS_LIB", std::string(lib.data(), lib.size()), 4);
        }
        break;
      default: break;
    }
  }
}

// The parts section: every part instance of the drawing's model.
void write_parts(Writer& w, int model) {
  C_parts_gtnestp2(4, model, 0);
  bool header = false;
  for (const PartsListRecord* node = C_parts_gethead(0); node != nullptr && node->index != 0 && w.ok();
       node = node->next) {
    const ElementPointer inst{model, node->index};
    if (C_mgqry_getgt(&inst) != kPartInstance) continue;
    if (!header && !w.put("PARTS INFORMATION", 4)) return;
    header = true;
    outputfl_parts(w, ElementPointer{model, C_meqry_getpaptr(&inst)}, *node);
  }
}

bool any_in(int first, int last) {
  for (int i = first; i <= last; ++i)
    if (selected(i)) return true;
  return false;
}

constexpr std::array<int, 8> kFollowingItems = {21, 22, 29, 30, 31, 32, 34, 35};

// The header line "QZ FILE INFORMATION yyyymmddhhmmsscc" (C_uexit_outputfl_infohead).
bool outputfl_infohead(Writer& w) {
  std::array<int, 6> now{};
  SYS_env_date(0, now.data());
  const int t = SYS_env_time();
  const int hundredths = ((t % 1000) + 1000) % 1000 / 10;
  std::array<char, 64> stamp{};
  std::snprintf(stamp.data(), stamp.size(), "%d%02d%02d%02d%02d%02d%02d", now[0], now[1], now[2], now[3], now[4],
                now[5], hundredths);
  std::array<char, 96> line{};
  std::snprintf(line.data(), line.size(), "%s%s", "QZ FILE INFORMATION ", stamp.data());
  return w.put(line.data(), 4);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_uexit_memoutmd(int op) {
  if (op == 1) g_output_mode = 1;
  if (op == 4) g_output_mode = 0;
  return op == 2 ? g_output_mode : 0;
}

QZ_EXTERN_C QZ_API int C_uexit_outputfl(UserExitDrawing drawing, char* file_name) {
  char* output = nullptr;
  if (C_uexit_common(2, 3, nullptr, &output) != 1 || output == nullptr) return 9;
  FiledDrawing d;
  d.model = drawing.model;
  d.volume = static_cast<unsigned char>(drawing.volume);
  d.os = IDM_idm_vvtbl_vvtype(d.volume, 4) == 4;
  d.group = qz::drm::record_field(drawing.group);
  d.user = qz::drm::record_field(drawing.user);
  d.name = qz::drm::record_field(drawing.name);
  d.info = outputfl_info(d);
  d.host = text_of(IDM_idm_vvtbl_vvname(d.volume, 1), 32);
  if (!d.os) d.part = text_of(IDM_idm_vvtbl_vvname(d.volume, 2), 4);

  const bool begins = g_output_mode == 0 || (d.info.flags & 1) != 0;
  int mode = 0;
  C_uexit_common(2, 2, &mode, nullptr);
  const std::string stem = output;
  std::string path = stem;
  const char* open_mode = "a";
  if (mode == qz::drm::kAppend) {
    if (stem.size() > kPathMax) return 9;
  } else {
    if (stem.find('.') != std::string::npos || stem.size() > kPathMax - 4) return 9;
    if (begins && ++g_create_num >= 1000) g_create_num = 1;
    std::array<char, 8> suffix{};
    std::snprintf(suffix.data(), suffix.size(), ".%03d", g_create_num % 1000);
    path += suffix.data();
    open_mode = begins ? "w" : "a";
  }
  SysFile* file = SYS_file_open(path.c_str(), open_mode, 3);
  if (file == nullptr) return 2;
  if (file_name != nullptr) std::memcpy(file_name, path.c_str(), path.size() + 1);

  Writer w(file);
  Members members;
  int member = 0;
  if (begins) {
    outputfl_infohead(w);
  } else {
    members.fetch();
    member = member_number(members, d);
  }
  if (w.ok() && begins && any_in(d.os ? 4 : 1, 15)) {
    if (w.put("DWG INFORMATION"))
      for (int item = d.os ? 4 : 1; item <= 15 && w.ok(); ++item)
        if (selected(item)) write_drawing_item(w, item, d);
  }
  if (w.ok() && !begins && any_in(21, 35)) {
    const OvMemberEntry* e = members.entry(member);
    if (w.put("MEM INFORMATION"))
      for (int item = 21; item <= 35 && w.ok(); ++item) {
        if (!selected(item)) continue;
        const bool from_entry = item == 21 || (item >= 29 && item <= 32) || item == 34 || item == 35;
        if (!from_entry) {
          write_drawing_item(w, item, d);
        } else if (item == 21) {
          w.number("MEM_NO", member);
        } else if (e != nullptr) {
          // a drawing that is not in the member list has no entry to show
          write_entry_item(w, item, member, *e, false);
        }
      }
  }
  if (w.ok() && any_in(41, 47)) write_parts(w, d.model);
  if (w.ok() && g_output_mode == 1 &&
      std::any_of(kFollowingItems.begin(), kFollowingItems.end(), selected)) {
    if (begins) {
      members.fetch();
      member = 0;
    }
    for (int next = member + 1; next <= members.count && load_state(next) != 1 && w.ok(); ++next) {
      if (!w.put("MEM INFORMATION")) break;
      for (int item : kFollowingItems)
        if (selected(item) && w.ok()) write_entry_item(w, item, next, *members.entry(next), true);
    }
  }
  C_parts_clrarea(1);
  C_parts_clrarea(2);
  const int closed = SYS_file_close(file);
  return closed != 0 ? 3 : w.result();
}

// Only a test program defines the seam; in the host it has no address.
#pragma weak C_uexit_test_seam

namespace {

// The stores of both user-exit files and of this file as at load.
void reset_to_load_state() {
  qz::drm::reset_uexit_definitions();
  g_output_mode = 0;
  g_create_num = 0;
}

[[maybe_unused]] const bool g_seam_offered = [] {
  if (&C_uexit_test_seam != nullptr) C_uexit_test_seam(&reset_to_load_state);
  return true;
}();

}  // namespace
