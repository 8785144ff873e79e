// Fuzz target of the privilege checks on a damaged privilege file: the
// storage side's lookups (C_rpr_fnuid, fngrp, fnusr, fnprv, ckprv, ckpr2,
// ckgrp) and the drawing resources' checks built on them (C_drm_chkprv1,
// chkprv2, getprv, drmchk), each with fuzzed user, group and drawing
// names, on a fuzzed file. The oracle is a plain reading of the same file,
// written here from the file's layout: every lookup must answer what that
// reading answers, and no check may grant what it does not. An operation
// is checked between the native volumes and, so that the two single checks
// and the codes they are told apart by are judged too, between a native
// volume and a counterpart one (its registered login known to its host,
// whose store holds a group and user folder for each place of the input),
// both ways, and against a counterpart volume without a registered login.
//
// Input: the query text and the plain privilege file, split as
// fuzz_input.h splits files (scrambled here, as the generator stores it, so
// that the fuzzer works on the structure). The query text's first line is
// "UID|PASSWORD[|P]" (P: a privilege volume answers for the native
// volumes); each further line (at most four) is "KIND|GROUP|USER" with
// KIND a digit: one place, checked on its own and as the source of an
// operation (6 + KIND mod 4) whose target is the next line's place.
//
// Workload: files of a few kilobytes; a few dozen lookups per input, each
// reading the file anew.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzincl_qzfile.h"
#include "qznet.h"
#include "qzprvfile.h"

namespace {

// ---- the plain reading ----
//
// The file: a 128-byte header ("QZ/V PRIVILEGE TABLE", the mode '1' or '2'
// at byte 20, the number of user records at byte 24, 0 in mode 1), the
// master record (kind 'A'), then the user records (kind 'D'), and nothing
// after them. A record: its length (this field included), user ID (8),
// password (8), kind, a zero byte, the number of groups (2); each group its
// name (4), eight part-number fields of a length (2) and a name (2), the
// number of users (2) and per user its name (6) and privilege mask (4).
// Numbers are stored most significant byte first, texts blank-padded. A
// file that breaks any of this is damaged and lets no one in.

struct PlainUser {
  std::string name;   // 6 bytes as stored
  std::uint32_t mask; // privilege mask
};
struct PlainGroup {
  std::string name;                 // 4 bytes as stored
  std::array<std::int32_t, 8> lengths;  // part-number field lengths
  std::array<char, 16> codes;       // their names, two bytes each
  std::vector<PlainUser> users;
};
struct PlainRecord {
  std::string uid, password;  // 8 bytes each as stored
  std::vector<PlainGroup> groups;
};
struct PlainFile {
  char mode = 0;
  PlainRecord master;
  std::vector<PlainRecord> users;
};

std::uint32_t be(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

std::optional<PlainRecord> plain_record(std::string_view f, std::size_t& at, char kind) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(f.data());
  if (f.size() - at < 24) return std::nullopt;
  const std::size_t length = be(b + at, 4);
  if (length < 24 || length > f.size() - at) return std::nullopt;
  const std::size_t end = at + length;
  PlainRecord r;
  r.uid = std::string(f.substr(at + 4, 8));
  r.password = std::string(f.substr(at + 12, 8));
  if (f[at + 20] != kind) return std::nullopt;
  const std::uint32_t groups = be(b + at + 22, 2);
  std::size_t p = at + 24;
  for (std::uint32_t g = 0; g < groups; ++g) {
    if (end - p < 38) return std::nullopt;
    PlainGroup group;
    group.name = std::string(f.substr(p, 4));
    for (int k = 0; k < 8; ++k) {
      group.lengths[k] = static_cast<std::int32_t>(be(b + p + 4 + 4 * k, 2));
      group.codes[2 * k] = f[p + 6 + 4 * k];
      group.codes[2 * k + 1] = f[p + 7 + 4 * k];
    }
    const std::uint32_t users = be(b + p + 36, 2);
    p += 38;
    if ((end - p) / 10 < users) return std::nullopt;
    for (std::uint32_t u = 0; u < users; ++u, p += 10) group.users.push_back({std::string(f.substr(p, 6)), be(b + p + 6, 4)});
    r.groups.push_back(std::move(group));
  }
  if (p != end) return std::nullopt;
  at = end;
  return r;
}

std::optional<PlainFile> plain_file(std::string_view f) {
  if (f.size() < 128 || f.substr(0, 20) != "QZ/V PRIVILEGE TABLE") return std::nullopt;
  PlainFile file;
  file.mode = f[20];
  const std::uint32_t users = be(reinterpret_cast<const std::uint8_t*>(f.data()) + 24, 4);
  if ((file.mode != '1' && file.mode != '2') || (file.mode == '1' && users != 0)) return std::nullopt;
  std::size_t at = 128;
  auto master = plain_record(f, at, 'A');
  if (!master) return std::nullopt;
  file.master = std::move(*master);
  for (std::uint32_t i = 0; i < users; ++i) {
    auto r = plain_record(f, at, 'D');
    if (!r) return std::nullopt;
    file.users.push_back(std::move(*r));
  }
  if (at != f.size()) return std::nullopt;
  return file;
}

// A name as the lookups take it: its first `width` characters (to a zero
// byte), blank-padded to the field's width.
std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.find('\0'), width)));
  s.resize(width, ' ');
  return s;
}

// What the plain reading answers for one place: the lookup's code (0 found,
// 4 login refused, 6 no group, 7 no user, 9 damaged) and what it found.
struct Answer {
  int code = 9;
  const PlainGroup* group = nullptr;
  const PlainUser* user = nullptr;
};

// level 0: the login, 1: its group, 2: the group's user.
Answer plain_place(const std::optional<PlainFile>& f, std::string_view uid, std::string_view password,
                   std::string_view group, std::string_view user, int level) {
  Answer a;
  if (!f) return a;
  const PlainRecord* rec = nullptr;
  if (f->mode == '1') {
    rec = &f->master;
  } else {
    const std::string id = padded(uid, 8), pw = padded(password, 8);
    if (f->master.uid == id && f->master.password == pw) rec = &f->master;
    for (std::size_t i = 0; rec == nullptr && i < f->users.size(); ++i)
      if (f->users[i].uid == id && f->users[i].password == pw) rec = &f->users[i];
  }
  a.code = 4;
  if (rec == nullptr) return a;
  a.code = 0;
  if (level == 0) return a;
  const std::string g = padded(group, 4), u = padded(user, 6);
  for (const PlainGroup& x : rec->groups)
    if (a.group == nullptr && x.name == g) a.group = &x;
  a.code = 6;
  if (a.group == nullptr) return a;
  a.code = 0;
  if (level == 1) return a;
  for (const PlainUser& x : a.group->users)
    if (a.user == nullptr && x.name == u) a.user = &x;
  a.code = a.user == nullptr ? 7 : 0;
  return a;
}

// Privilege kind 1 to 4 (UA, ADD, UP, DEL): granted when its key is A. UA
// governs access as a whole, so no kind is granted without UA = A (the
// generator leaves such users out of a user record).
bool plain_grants(std::uint32_t mask, int kind) {
  return (mask & (1u << 31)) != 0 && (mask & (1u << (33 - 2 * kind))) != 0;
}

// The answer of a privilege check of one kind.
int plain_check(const std::optional<PlainFile>& f, std::string_view uid, std::string_view password, int kind,
                std::string_view group, std::string_view user) {
  if (kind < 1 || kind > 4) return 1;
  const Answer a = plain_place(f, uid, password, group, user, 2);
  if (a.code != 0) return a.code;
  return plain_grants(a.user->mask, kind) ? 0 : 8;
}

// ---- the places ----

constexpr int kDriveVolume = 1;  // native, drive-style host PSRV, its drive F
constexpr int kSlashVolume = 2;  // native, slash-style host PUSR, path part "vol1"
constexpr int kCounterpartVolume = 3;  // counterpart host PJV, login JLOGIN registered
constexpr int kUnregisteredVolume = 4;  // counterpart host PJV, no login registered

// A name that may become a folder of the store.
bool folder_name(std::string_view n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (unsigned char c : n)
    if (c <= 0x20 || c >= 0x7f || c == '/' || c == '\\') return false;
  return true;
}

// The host folders that hold a privilege file: drive F's QZHOME (PSRV),
// the slash host's "/QZHOME" and its path part's "vol1/QZHOME" (the
// privilege volume's).
struct Stores {
  std::string drive_root, slash_root;
  std::string counterpart_root;  // the counterpart host's store
};

const Stores& stores() {
  static const Stores s = [] {
    Stores r;
    r.drive_root = qz::fuzz::scratch_root();
    r.slash_root = r.drive_root + "/u";
    namespace fs = std::filesystem;
    fs::create_directories(r.drive_root + "/QZHOME");
    fs::create_directories(r.slash_root + "/QZHOME");
    fs::create_directories(r.slash_root + "/vol1/QZHOME");
    qznet::HostConfig d;
    d.name = "PSRV";
    d.home_drive = 'F';
    qznet::set_host(d);
    qznet::HostConfig u;
    u.name = "PUSR";
    u.style = qznet::Style::slash;
    u.root = r.slash_root;
    qznet::set_host(u);
    r.counterpart_root = r.drive_root + "/jv";
    fs::create_directories(r.counterpart_root);
    qznet::HostConfig j;
    j.name = "PJV";
    j.style = qznet::Style::counterpart;
    j.root = r.counterpart_root;
    qznet::set_host(j);
    if (!qznet::register_login("PJV", "JLOGIN", "JPASS")) std::abort();
    const std::vector<qzidm::Volume> volumes = {
        {kDriveVolume, 2, 0, 2, 0, "D", "PSRV", "F:", "", "", "", ""},
        {kSlashVolume, 1, 0, 1, 0, "U", "PUSR", "vol1", "", "", "", ""},
        {kCounterpartVolume, 8, 0, 0, 1, "J", "PJV", "", "JLOGIN", "JPASS", "", ""},
        {kUnregisteredVolume, 8, 0, 0, 0, "K", "PJV", "", "", "", "", ""},
    };
    const std::string table = r.drive_root + "/VOLUMES";
    if (!qzidm::write_volume_file(table, volumes) || !qzidm::load_volume_file(table)) std::abort();
    return r;
  }();
  return s;
}

void write_whole(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// One place of the query text.
struct Place {
  int kind = 0;
  std::string group, user;
};

std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0;;) {
    const std::size_t next = s.find(by, at);
    out.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}

// A name of the query text as a C string (up to its first zero byte).
std::string text(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

// ---- the checks ----

struct Query {
  std::string uid, password;
  const std::optional<PlainFile>* file;
};

void expect(int got, int want, const char* what, const Place& p) {
  if (got != want)
    qz::fuzz::finding("%s kind %d on \"%s\",\"%s\": %d where the file's plain reading gives %d", what, p.kind,
                      p.group.c_str(), p.user.c_str(), got, want);
}

// The lookups of one place on the drive-style host, each against the plain
// reading.
void check_lookups(const Query& q, const Place& p) {
  const char* id = q.uid.c_str();
  const char* pw = q.password.c_str();
  const auto& f = *q.file;
  expect(C_rpr_fnuid("PSRV", "", id, pw, ""), plain_place(f, q.uid, q.password, "", "", 0).code, "C_rpr_fnuid", p);
  expect(C_rpr_fngrp("PSRV", "", id, pw, p.group.c_str()), plain_place(f, q.uid, q.password, p.group, "", 1).code,
         "C_rpr_fngrp", p);
  const Answer a = plain_place(f, q.uid, q.password, p.group, p.user, 2);
  expect(C_rpr_fnusr("PSRV", "", id, pw, p.group.c_str(), p.user.c_str()), a.code, "C_rpr_fnusr", p);
  expect(C_rpr_ckprv("PSRV", "", id, pw, p.kind, p.group.c_str(), p.user.c_str()),
         plain_check(f, q.uid, q.password, p.kind, p.group, p.user), "C_rpr_ckprv", p);

  std::array<std::int32_t, 12> values;
  values.fill(-5);
  expect(C_rpr_fnprv("PSRV", "", id, pw, p.group.c_str(), p.user.c_str(), values.data()), a.code, "C_rpr_fnprv", p);
  for (int k = 0; k < 12; ++k) {
    const std::uint32_t mask = a.code == 0 ? a.user->mask : 0;
    const int want = a.code != 0 ? -5 : (mask >> (31 - 2 * k)) & 1 ? 2 : (mask >> (30 - 2 * k)) & 1 ? 1 : 0;
    if (values[k] != want) qz::fuzz::finding("C_rpr_fnprv value %d is %d, the plain reading %d", k, values[k], want);
  }

  std::array<std::int32_t, 8> lengths;
  std::array<char, 16> codes;
  lengths.fill(-5);
  codes.fill('#');
  const int g = C_rpr_ckgrp("PSRV", "", id, pw, p.group.c_str(), lengths.data(), codes.data());
  const Answer ga = plain_place(f, q.uid, q.password, p.group, "", 1);
  expect(g, ga.code == 9 ? -2 : ga.code == 4 ? -1 : ga.code == 6 ? -6 : 0, "C_rpr_ckgrp", p);
  if (g == 0 && (lengths != ga.group->lengths || codes != ga.group->codes))
    qz::fuzz::finding("C_rpr_ckgrp gave other part-number fields than the file holds");
  if (g != 0 && (lengths[0] != -5 || codes[0] != '#')) qz::fuzz::finding("a refused C_rpr_ckgrp wrote its outputs");
}

// The drawing resources' checks of one place on `volume`, native: the
// lookup's codes unchanged (kind 0: the first failing of user ID, group
// and user).
void check_drm(const Query& q, const Place& p, int volume) {
  const auto& f = *q.file;
  const int known = plain_place(f, q.uid, q.password, p.group, p.user, 2).code;
  const int want = p.kind == 0 ? known : plain_check(f, q.uid, q.password, p.kind, p.group, p.user);
  expect(C_drm_chkprv1(p.kind, volume, p.group.c_str(), p.user.c_str()), want, "C_drm_chkprv1", p);
  // Asked again: a granted check answers from the cache, the same.
  expect(C_drm_chkprv1(p.kind, volume, p.group.c_str(), p.user.c_str()), want, "C_drm_chkprv1 (again)", p);

  std::array<std::int32_t, 12> values;
  values.fill(-5);
  const Answer a = plain_place(f, q.uid, q.password, p.group, p.user, 2);
  expect(C_drm_getprv(volume, p.group.c_str(), p.user.c_str(), values.data()), a.code, "C_drm_getprv", p);
  if (a.code == 0 && values[0] != (plain_grants(a.user->mask, 1) ? 2 : (a.user->mask >> 30) & 1 ? 1 : 0))
    qz::fuzz::finding("C_drm_getprv gave UA %d", values[0]);

  std::int32_t flags = -1;
  char password[9];
  const int r = C_drm_drmchk(0, volume, p.group.c_str(), p.user.c_str(), "FUZZDWG", &flags, password);
  const bool may_start = plain_check(f, q.uid, q.password, 1, p.group, p.user) == 0;
  if (!may_start && r != 20 && r != 90)
    qz::fuzz::finding("C_drm_drmchk answered %d on a place the plain reading refuses", r);
  if (may_start && r == 90) qz::fuzz::finding("C_drm_drmchk refused a place the plain reading grants");
}

// A name as the counterpart store takes it: its first `width` characters,
// trailing blanks dropped.
std::string store_name(const std::string& n, std::size_t width) {
  std::string s = n.substr(0, width);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A name the counterpart store may hold as a folder: not empty, "." or
// "..", no control byte, slash or backslash.
bool store_safe(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (unsigned char c : n)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

// The answer of a single check on the counterpart volume: its login is
// registered, so a place is granted when the store holds its group's and
// user's folders (real folders, no links), else refused with -8.
int counterpart_check(const Place& p) {
  const std::string g = store_name(p.group, 4), u = store_name(p.user, 6);
  if (!store_safe(g) || !store_safe(u)) return -8;
  std::error_code ec;
  const auto dir = [&](const std::string& path) { return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::directory; };
  const std::string group_dir = stores().counterpart_root + "/" + g;
  return dir(group_dir) && dir(group_dir + "/" + u) ? 0 : -8;
}

// An operation from place s to place t, both native.
void check_operation(const Query& q, const Place& s, const Place& t, int source_volume, int target_volume) {
  const int operation = 6 + s.kind % 4;
  const int source_kind = (operation == 6 || operation == 7) ? 1 : 4;
  const int target_kind = (operation == 6 || operation == 8) ? 2 : 3;
  const auto& f = *q.file;
  int want = plain_check(f, q.uid, q.password, source_kind, s.group, s.user);
  if (want == 0) want = plain_check(f, q.uid, q.password, target_kind, t.group, t.user);
  const char* id = q.uid.c_str();
  const char* pw = q.password.c_str();
  expect(C_rpr_ckpr2("PSRV", "", id, pw, operation, s.group.c_str(), s.user.c_str(), "PSRV", "", t.group.c_str(),
                     t.user.c_str()),
         want, "C_rpr_ckpr2", s);
  expect(C_drm_chkprv2(operation, source_volume, s.group.c_str(), s.user.c_str(), target_volume, t.group.c_str(),
                       t.user.c_str()),
         want, "C_drm_chkprv2", s);
}

// The same operation between the native drive volume and a counterpart
// one: each place is judged by a single check of its own, the source's
// first, and the codes tell the two apart: a source's code as it is, a
// target's negative ones five lower (-8 refused: -13), a volume without a
// registered login -16 as the source and -17 as the target. One pair of
// four per place, by its line (`pair`: native to counterpart, counterpart
// to native, to and from the volume without a login), so that an input of
// four places meets each and costs about what the native checks cost.
void check_mixed_operation(const Query& q, const Place& s, const Place& t, int pair) {
  const int operation = 6 + s.kind % 4;
  const int source_kind = (operation == 6 || operation == 7) ? 1 : 4;
  const int target_kind = (operation == 6 || operation == 8) ? 2 : 3;
  const auto& f = *q.file;
  auto two = [&](int source, int target, int want, const char* what) {
    expect(C_drm_chkprv2(operation, source, s.group.c_str(), s.user.c_str(), target, t.group.c_str(), t.user.c_str()),
           want, what, s);
  };
  switch (pair % 4) {
    case 0: {
      const int source = plain_check(f, q.uid, q.password, source_kind, s.group, s.user);
      const int target = counterpart_check(t);
      two(kDriveVolume, kCounterpartVolume, source != 0 ? source : target == 0 ? 0 : target - 5,
          "C_drm_chkprv2 (native to counterpart)");
      break;
    }
    case 1: {
      const int source = counterpart_check(s);
      two(kCounterpartVolume, kDriveVolume,
          source != 0 ? source : plain_check(f, q.uid, q.password, target_kind, t.group, t.user),
          "C_drm_chkprv2 (counterpart to native)");
      break;
    }
    case 2: {
      const int source = plain_check(f, q.uid, q.password, source_kind, s.group, s.user);
      two(kDriveVolume, kUnregisteredVolume, source != 0 ? source : -17,
          "C_drm_chkprv2 (to a counterpart volume without a login)");
      break;
    }
    default:
      two(kUnregisteredVolume, kDriveVolume, -16, "C_drm_chkprv2 (from a counterpart volume without a login)");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Stores& where = stores();
  const std::uint8_t* p = data;
  const auto files = qz::fuzz::split_files(p, data + size, 2);
  const std::string_view query_text(reinterpret_cast<const char*>(files[0].data()), files[0].size());
  const std::string_view plain(reinterpret_cast<const char*>(files[1].data()), files[1].size());

  const std::optional<PlainFile> file = plain_file(plain);
  std::vector<unsigned char> stored(files[1].begin(), files[1].end());
  qzprv_scramble(stored.data(), stored.size());
  write_whole(where.drive_root + "/QZHOME/PRPRPRPR.PR4", stored);
  write_whole(where.slash_root + "/QZHOME/PRPRPRPR.PR4", stored);
  write_whole(where.slash_root + "/vol1/QZHOME/PRPRPRPR.PR4", stored);

  const auto lines = split(query_text, '\n');
  const auto login = split(lines[0], '|');
  Query q;
  q.uid = text(login[0]);
  q.password = login.size() > 1 ? text(login[1]) : "";
  q.file = &file;
  std::vector<Place> places;
  for (std::size_t i = 1; i < lines.size() && places.size() < 4; ++i) {
    const auto fields = split(lines[i], '|');
    Place place;
    // A digit is the kind it names; any other first byte still gives a
    // kind 0 to 9, so that mutated lines keep reaching the checks.
    const unsigned char k = fields[0].empty() ? '0' : static_cast<unsigned char>(fields[0][0]);
    place.kind = k >= '0' && k <= '9' ? k - '0' : k % 10;
    place.group = fields.size() > 1 ? text(fields[1]) : "";
    place.user = fields.size() > 2 ? text(fields[2]) : "";
    places.push_back(std::move(place));
  }

  // The login of the drawing resources (the user settings keep 8 bytes
  // each); a fresh login empties the cache of granted checks.
  C_drm_cfinit();
  C_drm_cfsuid(q.uid.c_str());
  C_drm_cfspsw(q.password.c_str());
  C_drm_dirchk_term();
  q.uid = q.uid.substr(0, 8);
  q.password = q.password.substr(0, 8);
  qz::qzfile::set_privilege_volume(login.size() > 2 && login[2] == "P" ? kSlashVolume : 0);

  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& place = places[i];
    // The place's folders, so that the existence check reaches the store.
    if (folder_name(place.group) && folder_name(place.user)) {
      std::error_code ignored;
      std::filesystem::create_directories(where.drive_root + "/" + place.group + "/" + place.user, ignored);
      std::filesystem::create_directories(where.slash_root + "/vol1/" + place.group + "/" + place.user, ignored);
    }
    const std::string cg = store_name(place.group, 4), cu = store_name(place.user, 6);
    if (folder_name(cg) && folder_name(cu)) {
      std::error_code ignored;
      std::filesystem::create_directories(where.counterpart_root + "/" + cg + "/" + cu, ignored);
    }
    check_lookups(q, place);
    check_drm(q, place, i % 2 == 0 ? kDriveVolume : kSlashVolume);
    const Place& target = places[(i + 1) % places.size()];
    check_operation(q, place, target, kDriveVolume, i % 2 == 0 ? kSlashVolume : kDriveVolume);
    check_mixed_operation(q, place, target, static_cast<int>(i));
  }
  // The caches and both stand-ins' call logs emptied again, so that an
  // input leaves no memory behind (libFuzzer runs its leak check after any
  // input that does, and a log that grows makes every scan longer).
  C_drm_chkprv1_term();
  C_drm_dirchk_term();
  C_drm_cfinit();
  qznet::clear_calls();
  qzidm::clear_calls();
  return 0;
}
