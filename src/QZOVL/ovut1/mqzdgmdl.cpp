// Drawing selection for member names: the selection window of the overlay's
// place, opened with the wildcard and options the user chose last time for
// the selection kind, and the names of the chosen drawings copied out (up to
// the caller's count).
//
// Workload: one window per call; a list of a few hundred entries walked once.
#include <array>
#include <cstdint>
#include <cstring>

#include "QZDRM1/internal/selection.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzovl.h"

namespace {

namespace sel = qz::drm::selection;

constexpr int kChosen = 0;
constexpr int kNothingChosen = 1;
constexpr int kNoDrawing = 3;
constexpr int kSettingsFailed = 200;

// The selection kind that lists only drawings that can serve as members;
// its wildcard and the count query carry the member-drawing flag.
constexpr int kMemberKind = 16;
constexpr std::int32_t kMemberFlag = 0x40;
constexpr std::size_t kMemberWord = 5;

constexpr std::size_t kOptionWords = QZ_OPT_SETTINGS_BYTES / 4;

using sel::View;

std::int32_t word_of(const std::uint8_t* record, std::size_t w) {
  std::int32_t v = 0;
  std::memcpy(&v, record + 4 * w, 4);
  return v;
}
void set_word(std::uint8_t* record, std::size_t w, std::int32_t v) { std::memcpy(record + 4 * w, &v, 4); }

// True when the place holds a drawing the member selection can list (asked
// of the directory service with the member-drawing query); a counterpart
// volume is not asked. The count's list is closed again.
bool has_member_drawings(bool native, bool counterpart, const void* descriptor) {
  if (counterpart) return true;
  std::array<std::uint8_t, QZ_WILD_SETTINGS_BYTES> query{};
  set_word(query.data(), 0, kMemberFlag);
  set_word(query.data(), kMemberWord, 1);
  std::int32_t found = 0;
  const int done = native ? IDM_idm_model_listm(descriptor, query.data(), &found)
                          : IDM_idm_cmodel_listm(descriptor, query.data(), &found);
  if (native) {
    IDM_idm_model_listc();
  } else {
    IDM_idm_cmodel_listc();
  }
  return done != 0 && found > 0;
}

// Copies the names of the first `count` chosen entries; false when the list
// cannot be walked.
bool take_names(sel::ListMemory& mem, bool native, char (*names)[21], int count) {
  const std::int32_t handle = IDM_idm_memarray_open(mem.get());
  if (handle == 0) return false;
  const int type = IDM_idm_memarray_querytype(handle);
  auto next = native ? IDM_idm_memarray_readsp : IDM_idm_memarray_readscp;
  void* entry = nullptr;
  for (int i = 0; i < count && next(handle, &entry) != 0 && entry != nullptr; ++i) {
    const char* name = IDM_idm_idmmodel_getModelname(type, entry);
    if (native) {
      // The entry's name field: 20 characters and its terminator.
      std::memset(names[i], 0, sel::kNameBytes);
      if (name != nullptr) std::memcpy(names[i], name, sel::kNameBytes);
      names[i][sel::kNameBytes - 1] = '\0';
      continue;
    }
    // The file name without its extension is made in room of its own, then
    // cut to the caller's 21 bytes.
    std::array<char, IDM_C_ENTRY_SIZE> bare{};
    if (name == nullptr || C_osut_delext(name, bare.data()) != 0) sel::copy_field(bare, name);
    sel::copy_field({names[i], sel::kNameBytes}, bare.data());
  }
  IDM_idm_memarray_close(handle);
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_ovut1_mqzdgmdl(int kind, int pick_mode, unsigned char* drive, char* group, char* subgroup,
                                        char (*names)[21], int* count) {
  if (drive == nullptr || group == nullptr || subgroup == nullptr || names == nullptr || count == nullptr)
    return kSettingsFailed;
  const qz::drm::Family family = qz::drm::family_of(*drive);
  const bool native = family != qz::drm::Family::os_directory;
  const View& view = native ? sel::kNative : sel::kOs;

  sel::ListMemory mem(view.list_kind);
  if (!mem.allocate()) return kSettingsFailed;

  std::array<std::uint8_t, QZ_WILD_SETTINGS_BYTES> wildcard{};
  if (view.wild_get(kind, wildcard.data()) != 0) return kSettingsFailed;

  std::array<std::uint8_t, IDM_C_ENTRY_SIZE> descriptor{};
  IDM_idm_idmmodel_putVol(view.list_kind, descriptor.data(), *drive);
  if (native) {
    IDM_idm_idmmodel_putGroup(view.list_kind, descriptor.data(), group);
    IDM_idm_idmmodel_putUser(view.list_kind, descriptor.data(), subgroup);
  } else {
    IDM_idm_idmmodel_putPath(view.list_kind, descriptor.data(), subgroup);
  }

  if (kind == kMemberKind) {
    set_word(wildcard.data(), 0, word_of(wildcard.data(), 0) | kMemberFlag);
    set_word(wildcard.data(), kMemberWord, 1);
    if (!has_member_drawings(native, family == qz::drm::Family::counterpart, descriptor.data())) return kNoDrawing;
  }

  std::array<std::int32_t, kOptionWords> options{};
  if (view.opt_get(kind, options.data()) != 0) return kSettingsFailed;
  options[1] = pick_mode == 1 ? 1 : 2;
  options[4] = 0;
  options[5] = 0;
  if (native) options[6] = 0;

  const bool preview = C_flut_gtmdlsel() != 0;
  const int answer = sel::bracketed([&] {
    auto* window = native ? (preview ? MQZD_mqzd_mdlselpv : MQZD_mqzd_mdlsel)
                          : (preview ? MQZD_mqzd_qzdselpv : MQZD_mqzd_qzdsel);
    return window(options.data(), descriptor.data(), wildcard.data(), 0, mem.get());
  });
  if (view.wild_put(kind, wildcard.data()) != 0) return kSettingsFailed;
  view.opt_put(kind, options.data());
  if (answer != 1) return kNothingChosen;

  const int used = IDM_idm_memarray_used(mem.get());
  if (used < *count) *count = used;
  if (!take_names(mem, native, names, *count)) return kSettingsFailed;
  return kChosen;
}
