// Drawing selection: a list window of the drawings (or, on an
// operating-system directory volume, of the drawing files) of the caller's
// place, opened with the wildcard and options the user chose last time for
// the selection kind, and the chosen drawing copied back into the caller's
// fields.
//
// Workload: one window per call; a list of a few hundred entries walked once.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "QZDRM1/internal/selection.h"
#include "QZDRM1/internal/volumes.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzincl.h"

namespace selection = qz::drm::selection;

namespace {

constexpr int kLocationRefused = 7;
constexpr int kSettingsFailed = 212;

// The selection kind whose wildcard the host keeps in IUEMQZD.
constexpr int kKeptKind = 19;
constexpr std::size_t kKeptSwitch0 = 0;     // words 0 to 2: switches for option words 4 to 6
constexpr std::size_t kKeepOff = 3;         // non-zero: the kept wildcard is not put back
constexpr std::size_t kKeptWildcard = 4;    // words 4 to 53: the kept wildcard
constexpr std::size_t kKeptMark = 54;       // 1 once the wildcard was kept

constexpr std::size_t kNativeOptionWords = QZ_OPT_SETTINGS_BYTES / 4;
constexpr std::size_t kOsOptionWords = QZ_OPT_SETTINGS_OS_BYTES / 4;

std::uint8_t* kept_wildcard() { return reinterpret_cast<std::uint8_t*>(&IUEMQZD.word(kKeptWildcard)); }

// The option words this service sets for the kind (native view).
void set_native_options(std::span<std::int32_t> o, int kind) {
  o[1] = 2;
  o[8] = 255;
  switch (kind) {
    case 2: o[6] = 0; o[8] = 3; break;
    case 3:
    case 15: o[8] = 3; break;
    case 12: o[5] = 0; o[6] = 0; o[8] = 3; break;
    case 14: o[4] = 0; o[5] = 0; o[6] = 0; break;
    case kKeptKind:
      for (std::size_t i = 0; i < 3; ++i) o[4 + i] = IUEMQZD.word(kKeptSwitch0 + i) != 0 ? 1 : 0;
      break;
    default: break;
  }
}

// The option words this service sets for the kind (directory view).
void set_os_options(std::span<std::int32_t> o, int kind) {
  o[1] = 2;
  if (kind == 14 || (kind == kKeptKind && IUEMQZD.word(kKeptSwitch0) == 0)) o[4] = 0;
}

// Copies one chosen entry into the caller's fields.
void take_entry(int type, const void* entry, char* volume, char* group, char* directory, char* name) {
  *volume = static_cast<char>(IDM_idm_idmmodel_getVol(type, entry));
  if (type == selection::kNative.list_kind) {
    selection::copy_field({group, selection::kGroupBytes}, IDM_idm_idmmodel_getGroup(type, entry));
    selection::copy_field({directory, selection::kUserBytes}, IDM_idm_idmmodel_getUser(type, entry));
    selection::copy_field({name, selection::kNameBytes}, IDM_idm_idmmodel_getModelname(type, entry));
    return;
  }
  selection::copy_field({directory, selection::kDirectoryBytes}, IDM_idm_idmmodel_getPath(type, entry));
  // The file name without its extension may be longer than the field:
  // the name is made in room of its own, then cut to the field.
  std::array<char, IDM_C_ENTRY_SIZE> bare{};
  const char* file = IDM_idm_idmmodel_getModelname(type, entry);
  if (file == nullptr || C_osut_delext(file, bare.data()) != 0) selection::copy_field(bare, file);
  selection::copy_field({name, selection::kNameBytes}, bare.data());
}

int select_drawing(const selection::View& view, int kind, char* volume, char* group, char* directory, char* name) {
  selection::ListMemory mem(view.list_kind);
  if (!mem.allocate()) return kSettingsFailed;

  std::array<std::uint8_t, QZ_WILD_SETTINGS_BYTES> wildcard{};
  if (kind == kKeptKind && IUEMQZD.word(kKeptMark) != 0 && IUEMQZD.word(kKeepOff) == 0) {
    std::memcpy(wildcard.data(), kept_wildcard(), wildcard.size());
    if (view.wild_put(kind, wildcard.data()) != 0) return kSettingsFailed;
  }
  if (view.wild_get(kind, wildcard.data()) != 0) return kSettingsFailed;
  if (kind == kKeptKind && IUEMQZD.word(kKeptMark) == 0) {
    std::memcpy(kept_wildcard(), wildcard.data(), wildcard.size());
    IUEMQZD.word(kKeptMark) = 1;
  }

  const bool native = view.list_kind == selection::kNative.list_kind;
  std::array<std::uint8_t, IDM_C_ENTRY_SIZE> descriptor{};
  IDM_idm_idmmodel_putVol(view.list_kind, descriptor.data(), static_cast<unsigned char>(*volume));
  if (native) {
    IDM_idm_idmmodel_putGroup(view.list_kind, descriptor.data(), group);
    IDM_idm_idmmodel_putUser(view.list_kind, descriptor.data(), directory);
  } else {
    IDM_idm_idmmodel_putPath(view.list_kind, descriptor.data(), directory);
  }

  std::array<std::int32_t, kNativeOptionWords> options{};
  if (view.opt_get(kind, options.data()) != 0) return kSettingsFailed;
  if (native) {
    set_native_options(options, kind);
  } else {
    set_os_options(std::span(options).first(kOsOptionWords), kind);
  }

  const bool preview = C_flut_gtmdlsel() != 0;
  const int answer = selection::bracketed([&] {
    auto* window = native ? (preview ? MQZD_mqzd_mdlselpv : MQZD_mqzd_mdlsel)
                          : (preview ? MQZD_mqzd_qzdselpv : MQZD_mqzd_qzdsel);
    return window(options.data(), descriptor.data(), wildcard.data(), 0, mem.get());
  });

  if (view.wild_put(kind, wildcard.data()) != 0) return kSettingsFailed;
  if (view.opt_put(kind, options.data()) != 0) return kSettingsFailed;
  if (answer != selection::kWindowChosen) return answer;

  const std::int32_t handle = IDM_idm_memarray_open(mem.get());
  if (handle == 0) return kSettingsFailed;
  const int type = IDM_idm_memarray_querytype(handle);
  void* entry = nullptr;
  auto next = native ? IDM_idm_memarray_readsp : IDM_idm_memarray_readscp;
  while (next(handle, &entry) != 0 && entry != nullptr) take_entry(type, entry, volume, group, directory, name);
  IDM_idm_memarray_close(handle);
  return answer;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_flut_mqzdmdl(int kind, char* volume, char* group, char* directory, char* name) {
  if (volume == nullptr || group == nullptr || directory == nullptr || name == nullptr) return kLocationRefused;
  const int id = static_cast<unsigned char>(*volume);
  if (C_drm_chkprv1(0, id, group, directory) != 0) return kLocationRefused;
  const bool os = qz::drm::family_of(id) == qz::drm::Family::os_directory;
  return select_drawing(os ? selection::kOs : selection::kNative, kind, volume, group, directory, name);
}
