// Drawing-storage stand-in: privilege lookups in the privilege file that
// qzprvgen writes (PRPRPRPR.PR4 in the host's QZHOME), and on counterpart
// hosts in their registered logins and drawing lists.
//
// Workload: one small file (at most a few hundred kilobytes) read per
// lookup; the file is read anew each time, so a new file takes effect at
// once.
#include <cstring>

#include "qznet_store.h"
#include "qzprvfile.h"

using namespace qznet::detail;

namespace qznet {

namespace {

// A bounds-checked reader of the unscrambled bytes.
class Reader {
 public:
  // The reader only views the bytes. The buffer behind the span must outlive it and must not be
  // resized while it is in use.
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool take(std::size_t n, const unsigned char*& out) {
    // Since at_ never passes the end, this subtraction cannot wrap, whereas at_ + n could for a
    // huge n. A refused take leaves the position where it was.
    if (n > bytes_.size() - at_) return false;
    out = bytes_.data() + at_;
    at_ += n;
    return true;
  }
  // Numbers are stored high byte first, so the bytes 00 00 00 48 (hex) read as 72. On a short
  // buffer v keeps its old value.
  bool u32(uint32_t& v) {
    const unsigned char* p = nullptr;
    if (!take(4, p)) return false;
    v = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
        (static_cast<uint32_t>(p[2]) << 8) | p[3];
    return true;
  }
  // Two bytes widened to 32 bits, so 01 02 reads as 258 and the result can never exceed 65535.
  bool u16(uint32_t& v) {
    const unsigned char* p = nullptr;
    if (!take(2, p)) return false;
    v = (static_cast<uint32_t>(p[0]) << 8) | p[1];
    return true;
  }
  std::size_t at() const { return at_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  // Invariant: at most bytes_.size(); take relies on it.
  std::size_t at_ = 0;
};

// A blank-padded name field without its padding. Only blanks pad: a zero
// byte is part of the name (a damaged one, which no asked name matches).
std::string trimmed(const unsigned char* p, std::size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  // A field of blanks alone becomes an empty string.
  return std::string(reinterpret_cast<const char*>(p), n);
}

// One record (master or user) at the reader's position, its length field
// checked against its groups.
bool parse_record(Reader& r, char kind, PrivilegeRecord& rec) {
  // The length field counts its own four bytes, so the record is measured from before it.
  const std::size_t start = r.at();
  uint32_t length = 0, groups = 0;
  const unsigned char* p = nullptr;
  // The length must cover at least the fixed head (4 + 8 + 8 + 2 + 2 = 24 bytes) and must not
  // reach past the end of the file.
  if (!r.u32(length) || length < QZPRV_RECORD_HEAD || length > r.size() - start) return false;
  if (!r.take(8, p)) return false;
  // Login and password keep their padding, because login_record compares them with texts padded to
  // the same eight characters. Group and user names are trimmed instead.
  rec.uid.assign(reinterpret_cast<const char*>(p), 8);
  if (!r.take(8, p)) return false;
  rec.password.assign(reinterpret_cast<const char*>(p), 8);
  // Two bytes are taken but only the first is compared; the writer puts a zero in the second.
  if (!r.take(2, p) || p[0] != static_cast<unsigned char>(kind)) return false;
  rec.kind = kind;
  if (!r.u16(groups)) return false;
  // The count comes from the file and is not used to reserve memory: a count that is too large
  // ends at the first read that fails. The caller drops the half-filled record then.
  for (uint32_t g = 0; g < groups; ++g) {
    PrivilegeGroup group;
    if (!r.take(4, p)) return false;
    group.name = trimmed(p, 4);
    // Each of the eight fields takes four bytes, a length and a two-character code. With its name
    // and user count a group is therefore 4 + 32 + 2 = 38 bytes, and each user adds 6 + 4 = 10.
    for (int f = 0; f < 8; ++f) {
      uint32_t len = 0;
      if (!r.u16(len) || !r.take(2, p)) return false;
      group.lengths[f] = static_cast<int32_t>(len);
      group.codes[2 * f] = static_cast<char>(p[0]);
      group.codes[2 * f + 1] = static_cast<char>(p[1]);
    }
    uint32_t users = 0;
    if (!r.u16(users)) return false;
    for (uint32_t u = 0; u < users; ++u) {
      PrivilegeUser user;
      if (!r.take(6, p)) return false;
      user.name = trimmed(p, 6);
      if (!r.u32(user.mask)) return false;
      group.users.push_back(std::move(user));
    }
    // Reads are bounded by the file and not by the record, so a group could run on into the next
    // record. This stops at the first group that does.
    if (r.at() - start > length) return false;
    rec.groups.push_back(std::move(group));
  }
  // The length must match exactly, so unused bytes inside a record are refused too. One group with
  // one user gives 24 + 38 + 10 = 72.
  return r.at() - start == length;
}

}  // namespace

// Unscrambles a copy, checks the header, then reads the master record and the user records in file
// order. A failed check yields no table at all, never a partial one.
std::optional<PrivilegeTable> parse_privilege_file(std::span<const unsigned char> stored) {
  // Must come first: the header reads below rely on these bytes being there.
  if (stored.size() < QZPRV_HEADER_SIZE) return std::nullopt;
  // Unscrambling works in place, and the caller's bytes are read-only.
  std::vector<unsigned char> bytes(stored.begin(), stored.end());
  qzprv_unscramble(bytes.data(), bytes.size());
  if (std::memcmp(bytes.data(), QZPRV_MAGIC, QZPRV_MAGIC_LEN) != 0) return std::nullopt;
  PrivilegeTable table;
  table.mode = static_cast<char>(bytes[QZPRV_OFF_MODE]);
  if (table.mode != '1' && table.mode != '2') return std::nullopt;
  Reader head(bytes);
  const unsigned char* p = nullptr;
  uint32_t users = 0;
  // Skips to the user count. The result needs no test as long as the offset lies inside the
  // header, whose size was checked above.
  head.take(QZPRV_OFF_NUSERS, p);
  if (!head.u32(users)) return std::nullopt;
  // A reader of its own over just the four mask bytes, so the order of the header fields does not
  // matter here.
  Reader mask(std::span<const unsigned char>(bytes).subspan(QZPRV_OFF_DEFMASK, 4));
  mask.u32(table.default_mask);
  Reader r(bytes);
  r.take(QZPRV_HEADER_SIZE, p);
  if (!parse_record(r, QZPRV_KIND_MASTER, table.master)) return std::nullopt;
  // In mode '1' the master record answers for every login, so user records would never be
  // consulted.
  if (table.mode == '1' && users != 0) return std::nullopt;
  // Each user record is at least 24 bytes: a count beyond the bytes left is
  // damage, never a reason to reserve memory.
  if (users > (r.size() - r.at()) / QZPRV_RECORD_HEAD) return std::nullopt;
  for (uint32_t i = 0; i < users; ++i) {
    PrivilegeRecord rec;
    if (!parse_record(r, QZPRV_KIND_USER, rec)) return std::nullopt;
    table.users.push_back(std::move(rec));
  }
  // Bytes left over after the last record mean that the count and the contents disagree.
  if (r.at() != r.size()) return std::nullopt;
  return table;
}

namespace {

// Appends the big-endian bytes of a number, and a text blank-padded to its
// field; false when the text is longer than the field.
void put_privilege_be(std::vector<unsigned char>& out, uint32_t v, int bytes) {
  // Writes the lowest bytes * 8 bits, highest byte first: 258 in two bytes gives 01 02. Higher
  // bits are dropped silently, so callers check the range beforehand.
  for (int k = bytes - 1; k >= 0; --k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
bool put_privilege_text(std::vector<unsigned char>& out, const std::string& text, std::size_t width) {
  if (text.size() > width) return false;
  out.insert(out.end(), text.begin(), text.end());
  // The size check above keeps this subtraction from wrapping.
  out.insert(out.end(), width - text.size(), ' ');
  return true;
}

// One record, its length field counting the record whole.
bool put_privilege_record(std::vector<unsigned char>& out, char kind, const PrivilegeRecord& rec) {
  // Built apart from out, so that the length sits at offset 0 and a refused record adds nothing to
  // out.
  std::vector<unsigned char> r;
  put_privilege_be(r, 0, 4);  // the length, filled in below
  if (!put_privilege_text(r, rec.uid, 8) || !put_privilege_text(r, rec.password, 8)) return false;
  // The kind and a zero byte form the two-byte field that parse_record takes in one step.
  r.push_back(static_cast<unsigned char>(kind));
  r.push_back(0);
  // The count field has 16 bits; a larger count would be cut and the record could not be read
  // back.
  if (rec.groups.size() > 0xFFFF) return false;
  put_privilege_be(r, static_cast<uint32_t>(rec.groups.size()), 2);
  for (const PrivilegeGroup& g : rec.groups) {
    if (!put_privilege_text(r, g.name, 4) || g.users.size() > 0xFFFF) return false;
    for (int f = 0; f < 8; ++f) {
      // Lengths are signed in memory but stored in 16 unsigned bits, so both ends need checking.
      if (g.lengths[f] < 0 || g.lengths[f] > 0xFFFF) return false;
      put_privilege_be(r, static_cast<uint32_t>(g.lengths[f]), 2);
      r.push_back(static_cast<unsigned char>(g.codes[2 * f]));
      r.push_back(static_cast<unsigned char>(g.codes[2 * f + 1]));
    }
    put_privilege_be(r, static_cast<uint32_t>(g.users.size()), 2);
    for (const PrivilegeUser& u : g.users) {
      if (!put_privilege_text(r, u.name, 6)) return false;
      put_privilege_be(r, u.mask, 4);
    }
  }
  // Taken once everything is appended, the four length bytes included, as parse_record expects. A
  // record of 72 bytes gets 00 00 00 48 (hex).
  const auto length = static_cast<uint32_t>(r.size());
  for (int k = 0; k < 4; ++k) r[static_cast<std::size_t>(k)] = static_cast<unsigned char>(length >> (8 * (3 - k)));
  out.insert(out.end(), r.begin(), r.end());
  return true;
}

}  // namespace

// The inverse of parse_privilege_file, with the same rules for the mode. It gives nothing when a
// text, length or count does not fit its field.
std::optional<std::vector<unsigned char>> privilege_file_bytes(const PrivilegeTable& table) {
  if (table.mode != '1' && table.mode != '2') return std::nullopt;
  if (table.mode == '1' && !table.users.empty()) return std::nullopt;
  // Header bytes that are not set below stay zero.
  std::vector<unsigned char> out(QZPRV_HEADER_SIZE, 0);
  std::memcpy(out.data(), QZPRV_MAGIC, QZPRV_MAGIC_LEN);
  out[QZPRV_OFF_MODE] = static_cast<unsigned char>(table.mode);
  const auto users = static_cast<uint32_t>(table.users.size());
  const auto defmask = table.default_mask;
  for (int k = 0; k < 4; ++k) {
    out[QZPRV_OFF_NUSERS + static_cast<std::size_t>(k)] = static_cast<unsigned char>(users >> (8 * (3 - k)));
    out[QZPRV_OFF_DEFMASK + static_cast<std::size_t>(k)] = static_cast<unsigned char>(defmask >> (8 * (3 - k)));
  }
  // The parser reads neither this field nor the version, so their contents do not affect a lookup.
  std::memset(out.data() + QZPRV_OFF_WSID, ' ', 32);
  std::memcpy(out.data() + QZPRV_OFF_VERSION, QZPRV_VERSION, 8);
  if (!put_privilege_record(out, QZPRV_KIND_MASTER, table.master)) return std::nullopt;
  for (const PrivilegeRecord& r : table.users)
    if (!put_privilege_record(out, QZPRV_KIND_USER, r)) return std::nullopt;
  // Must be the last step: the parser unscrambles the whole file before it looks at any field.
  qzprv_scramble(out.data(), out.size());
  return out;
}

// Reads twelve bit pairs from the top of the mask; the upper bit of a pair gives 2 and wins over
// the lower one, which gives 1. For 0x90000000 the first pair is 10 and the second 01, so the
// values are 2, 1 and then ten zeros. The low eight bits are not used.
void expand_mask(uint32_t mask, int32_t values[12]) {
  for (int k = 0; k < 12; ++k) {
    const uint32_t a = 1u << (31 - 2 * k), pbit = 1u << (30 - 2 * k);
    values[k] = (mask & a) != 0 ? 2 : (mask & pbit) != 0 ? 1 : 0;
  }
}

}  // namespace qznet

namespace {

// 16 MiB, the size limit handed to read_whole.
constexpr std::size_t kMaxFile = 16u << 20;

// The privilege file of a host and path part, read and checked; the code
// 60 (unreachable) or 9 (missing or damaged) when there is none.
int load_table(const char* host, const char* path, qznet::PrivilegeTable& table) {
  Host* h = reachable(host);
  if (h == nullptr) return 60;
  std::string p = field(path, 512);
  Dir home;
  if (h->cfg.style == qznet::Style::drive) {
    // Only the first character of the path counts on a drive host: a path starting with D gives
    // "D:". An empty path falls back to the host's home drive.
    const char drive[3] = {p.empty() ? h->cfg.home_drive : p[0], ':', '\0'};
    home = store_root(*h, drive);
  } else {
    home = store_root(*h, path);
  }
  // The reason a directory was refused is not passed on; from here on each failure is a 9.
  if (home.code != 0) return 9;
  const std::string qzhome = join(home.path, "QZHOME");
  if (!real_dir(qzhome)) return 9;
  std::vector<unsigned char> bytes;
  if (!read_whole(join(qzhome, "PRPRPRPR.PR4"), kMaxFile, bytes)) return 9;
  auto parsed = qznet::parse_privilege_file(bytes);
  if (!parsed) return 9;
  // Assigned only after a full parse, so the caller's table is untouched on failure.
  table = std::move(*parsed);
  return 0;
}

// Brings a login text to the fixed width in which the records hold it, so that plain string
// equality works.
std::string padded(const char* text, std::size_t width) {
  std::string s = field(text, width);
  s.resize(width, ' ');
  return s;
}

// The record that answers for a login, or null when it is refused.
const qznet::PrivilegeRecord* login_record(const qznet::PrivilegeTable& t, const char* uid, const char* password) {
  // Mode '1' does not look at the login at all.
  if (t.mode == '1') return &t.master;
  const std::string id = padded(uid, 8), pw = padded(password, 8);
  // The master is tried first, so it wins over a user record with the same login. Among equal user
  // records the first one answers.
  if (t.master.uid == id && t.master.password == pw) return &t.master;
  for (const qznet::PrivilegeRecord& r : t.users)
    if (r.uid == id && r.password == pw) return &r;
  return nullptr;
}

const qznet::PrivilegeGroup* group_of(const qznet::PrivilegeRecord& r, const char* group) {
  // Compared with the name that parse_record trimmed; the first group of that name wins.
  const std::string g = field(group, 4);
  for (const qznet::PrivilegeGroup& x : r.groups)
    if (x.name == g) return &x;
  return nullptr;
}

const qznet::PrivilegeUser* user_of(const qznet::PrivilegeGroup& g, const char* user) {
  const std::string u = field(user, 6);
  for (const qznet::PrivilegeUser& x : g.users)
    if (x.name == u) return &x;
  return nullptr;
}

// Finds the user of a place: 0 and the mask, or the lookup's code. level 0
// stops after the login, 1 after the group.
int find_place(const char* host, const char* path, const char* uid, const char* password,
               const char* group, const char* user, int level, uint32_t* mask) {
  // The checks run from host to login, group and user, and the first that fails sets the code: 60,
  // 4, 6 or 7, with 9 for the privilege file.
  Host* h = reachable(host);
  if (h == nullptr) return 60;
  if (h->cfg.style == qznet::Style::counterpart) {
    // counterpart hosts: a registered login, the groups and users of its store
    if (!h->logins_read) C_rpr_pnew(host, path);
    bool known = false;
    for (const auto& [id, pw] : h->logins)
      known = known || (id == padded(uid, 8) && pw == padded(password, 8));
    if (!known) return 4;
    if (level == 0) return 0;
    const std::string g = field(group, 4);
    // The name becomes part of a path, so it is checked before it is joined to the root.
    if (!safe_name(g) || !real_dir(join(h->cfg.root, g))) return 6;
    if (level == 1) return 0;
    if (counterpart_dir(*h, group, user).code != 0) return 7;
    // Sets all twelve pairs: expand_mask gives 2 throughout, and granted accepts each of the four
    // kinds.
    if (mask != nullptr) *mask = 0xFFFFFF00u;
    return 0;
  }
  // Owns the records that rec, g and u point into, so only the mask, copied out below, leaves this
  // function.
  qznet::PrivilegeTable t;
  const int r = load_table(host, path, t);
  if (r != 0) return r;
  const qznet::PrivilegeRecord* rec = login_record(t, uid, password);
  if (rec == nullptr) return 4;
  if (level == 0) return 0;
  const qznet::PrivilegeGroup* g = group_of(*rec, group);
  if (g == nullptr) return 6;
  if (level == 1) return 0;
  const qznet::PrivilegeUser* u = user_of(*g, user);
  if (u == nullptr) return 7;
  if (mask != nullptr) *mask = u->mask;
  return 0;
}

// Whether privilege kind 1 to 4 (UA, ADD, UP, DEL) is granted by a mask:
// its key is A, and so is UA, which governs access as a whole (the
// generator writes no entry without it; a damaged entry grants nothing).
bool granted(uint32_t mask, int kind) {
  // Kinds 1 to 4 test bits 31, 29, 27 and 25, the upper bits of the first four pairs in
  // expand_mask. A pair that expands to 1 is therefore not enough. 0xA0000000 grants kinds 1 and 2
  // but not 3 and 4.
  return (mask & (1u << 31)) != 0 && (mask & (1u << (33 - 2 * kind))) != 0;
}

int check(const char* host, const char* path, const char* uid, const char* password, int kind,
          const char* group, const char* user) {
  // A kind outside 1 to 4 is refused before the host is looked up, and it would also shift by a
  // wrong amount in granted.
  if (kind < 1 || kind > 4) return 1;
  uint32_t mask = 0;
  const int r = find_place(host, path, uid, password, group, user, 2, &mask);
  if (r != 0) return r;
  // 8 means that the place was found but the privilege is not there, unlike the lookup codes 4, 6
  // and 7.
  return granted(mask, kind) ? 0 : 8;
}

}  // namespace

extern "C" {

int C_rpr_fnuid(const char* host, const char* path, const char* uid, const char* password,
                const char* unused) {
  (void)unused;
  // The password enters the argument list only through masked, here and in the calls below.
  return call(qznet::Family::privileges, "C_rpr_fnuid", {z(host), z(path), field(uid, 8), masked(password)},
              [&] { return find_place(host, path, uid, password, nullptr, nullptr, 0, nullptr); });
}

int C_rpr_fngrp(const char* host, const char* path, const char* uid, const char* password,
                const char* group) {
  return call(qznet::Family::privileges, "C_rpr_fngrp", {z(host), z(path), field(uid, 8), masked(password), field(group, 4)},
              [&] { return find_place(host, path, uid, password, group, nullptr, 1, nullptr); });
}

int C_rpr_fnusr(const char* host, const char* path, const char* uid, const char* password,
                const char* group, const char* user) {
  return call(qznet::Family::privileges, "C_rpr_fnusr", {z(host), z(path), field(uid, 8), masked(password), field(group, 4),
                      field(user, 6)},
              [&] { return find_place(host, path, uid, password, group, user, 2, nullptr); });
}

int C_rpr_fnprv(const char* host, const char* path, const char* uid, const char* password,
                const char* group, const char* user, int32_t values[12]) {
  return call(qznet::Family::privileges, "C_rpr_fnprv", {z(host), z(path), field(uid, 8), masked(password), field(group, 4),
                      field(user, 6)}, [&]() -> int {
    // The output is checked before the lookup, and it is written only when the lookup succeeds.
    if (values == nullptr) return 1;
    uint32_t mask = 0;
    const int r = find_place(host, path, uid, password, group, user, 2, &mask);
    if (r != 0) return r;
    qznet::expand_mask(mask, values);
    return 0;
  });
}

int C_rpr_ckprv(const char* host, const char* path, const char* uid, const char* password,
                int kind, const char* group, const char* user) {
  return call(qznet::Family::privileges, "C_rpr_ckprv", {z(host), z(path), field(uid, 8), masked(password), num(kind),
                      field(group, 4), field(user, 6)},
              [&] { return check(host, path, uid, password, kind, group, user); });
}

int C_rpr_ckpr2(const char* shost, const char* spath, const char* uid, const char* password,
                int operation, const char* sgroup, const char* suser, const char* thost,
                const char* tpath, const char* tgroup, const char* tuser) {
  return call(qznet::Family::privileges, "C_rpr_ckpr2", {z(shost), z(spath), field(uid, 8), masked(password), num(operation),
                      field(sgroup, 4), field(suser, 6), z(thost), z(tpath), field(tgroup, 4),
                      field(tuser, 6)}, [&]() -> int {
    // Operation 6 needs UA at the source and ADD at the target, 7 needs UA and UP, 8 needs DEL and
    // ADD. Other values fall through to DEL and UP.
    const int source_kind = (operation == 6 || operation == 7) ? 1 : 4;
    const int target_kind = (operation == 6 || operation == 8) ? 2 : 3;
    // The source is checked first and its code ends the call, so the caller cannot tell from the
    // code which place was refused. One login serves both places.
    const int r = check(shost, spath, uid, password, source_kind, sgroup, suser);
    if (r != 0) return r;
    return check(thost, tpath, uid, password, target_kind, tgroup, tuser);
  });
}

// Has negative codes of its own and does its logging and injection itself instead of going through
// call.
int C_rpr_ckgrp(const char* host, const char* path, const char* uid, const char* password,
                const char* group, int32_t lengths[8], char codes[16]) {
  log("C_rpr_ckgrp", {z(host), z(path), field(uid, 8), masked(password), field(group, 4)});
  const int f = injected(qznet::Family::privileges);
  // An injected code below 100 is returned unchanged, without translation to the negative codes.
  // From 100 on the function carries on.
  if (f != 0 && f < 100) return f;
  if (lengths == nullptr || codes == nullptr) return -8;
  Host* h = reachable(host);
  if (h == nullptr) return -7;
  if (h->cfg.style == qznet::Style::counterpart) {
    // counterpart groups name drawings by one field
    const int r = find_place(host, path, uid, password, group, nullptr, 1, nullptr);
    // At level 1 a counterpart host can give only 60, 4 or 6, so what remains here is the unknown
    // group.
    if (r != 0) return r == 60 ? -7 : r == 4 ? -1 : -6;
    for (int i = 0; i < 8; ++i) lengths[i] = i == 0 ? 20 : 0;
    // Sixteen characters are copied without a closing zero, so codes is not a C string.
    std::memcpy(codes, "PN              ", 16);
    return 0;
  }
  qznet::PrivilegeTable t;
  const int r = load_table(host, path, t);
  // A missing and a damaged privilege file both give -2.
  if (r != 0) return r == 60 ? -7 : -2;
  const qznet::PrivilegeRecord* rec = login_record(t, uid, password);
  if (rec == nullptr) return -1;
  const qznet::PrivilegeGroup* g = group_of(*rec, group);
  if (g == nullptr) return -6;
  // The sizes are taken from the group's arrays, since the parameters are mere pointers. The
  // caller must provide 8 numbers and 16 characters.
  std::memcpy(lengths, g->lengths, sizeof g->lengths);
  std::memcpy(codes, g->codes, sizeof g->codes);
  return 0;
}

}  // extern "C"
