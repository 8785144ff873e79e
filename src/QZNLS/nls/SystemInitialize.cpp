// Initialisation of national language support at start-up: the system
// font, the user's font (Japanese only), the code tables, the user code
// files, the tolerance symbol font and the default stroke code.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "QZNLS/nls/font_data.h"
#include "QZNLS/nls/font_state.h"
#include "QZNLS/nls/nls_internal.h"
#include "qzdlm.h"
#include "qzincl_nls.h"
#include "qznls.h"

namespace fonts = qz::nls::fonts;

namespace {

constexpr int kMessageBlock = 25;

// Shows message n naming the item; an error also asks for acknowledgement.
void report(bool error, int n, const std::string& item) {
  DLM_msg_setblock(kMessageBlock);
  DLM_msg_pcmsgc(n, 1, item.c_str());
  if (error) DLM_msg_msgbox(n, 4, 4);
  DLM_msg_endblock(kMessageBlock);
}

// A text field of NLSFIL up to its zero byte, trailing blanks dropped.
std::string nlsfil_text(std::size_t at, std::size_t length) {
  const auto b = NLSFIL.bytes(at, length);
  std::string s;
  for (unsigned char c : b) {
    if (c == 0) break;
    s += static_cast<char>(c);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

unsigned char nlsfil_drive(std::size_t at) { return NLSFIL.bytes(at, 1)[0]; }

// The font setting: type and path; valid is false for an unknown type name.
struct Setting {
  int type = fonts::default_type_used();
  std::string path;
  bool valid = true;
};

Setting read_setting() {
  Setting s;
  const std::string text = nlsfil_text(qz::nlsfil::kFontSetting, qz::nlsfil::kFontSettingLength);
  const auto comma = text.find(',');
  if (comma == std::string::npos) {
    s.path = text;
    return s;
  }
  std::string name = text.substr(0, comma);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < fonts::kTypeNames.size(); ++i) {
    if (name.size() >= 3 && std::string_view(name).substr(0, 3) == fonts::kTypeNames[i]) {
      s.type = static_cast<int>(i) + 1;
      s.path = text.substr(comma + 1);
      while (!s.path.empty() && s.path.front() == ' ') s.path.erase(s.path.begin());
      return s;
    }
  }
  s.valid = false;  // unknown name: the default type and its default file
  return s;
}

std::string code_table_path(int n) {
  std::string name;
  if (n == 0) name = fonts::kCodeTable0File;
  else if (n == 1) name = fonts::kCodeTable1File;
  else {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, std::string(fonts::kCodeTableFormat).c_str(), n);
    name = buffer;
  }
  return fonts::drive_path(nlsfil_drive(qz::nlsfil::kCodeTableDrive), name);
}

// Loads the eight code tables; -2000 table 0 missing, -2001 the current
// language's table missing, else 0. `missing` names the file.
int load_code_tables(int language, std::string& missing) {
  fonts::FontState& s = fonts::state();
  for (int n = 0; n < 8; ++n) s.tables[static_cast<std::size_t>(n)] = fonts::read_code_table(code_table_path(n));
  if (!s.tables[0].loaded) {
    missing = code_table_path(0);
    return -2000;
  }
  if (!s.tables[static_cast<std::size_t>(language)].loaded) {
    missing = code_table_path(language);
    return -2001;
  }
  return 0;
}

// The user code files; each missing or damaged file is skipped.
void load_user_code_files(int language) {
  fonts::FontState& s = fonts::state();
  fonts::read_user_code_table(fonts::drive_path(nlsfil_drive(qz::nlsfil::kUserCodeDrive), fonts::kUserCodeFile));
  fonts::read_user_tables(fonts::drive_path(nlsfil_drive(qz::nlsfil::kUserTable1Drive), fonts::kUserTable1File),
                          fonts::drive_path(nlsfil_drive(qz::nlsfil::kUserTable2Drive), fonts::kUserTable2File),
                          s.user_tables);
  if (language >= 1 && language <= 3)
    fonts::read_user_pairs(fonts::drive_path(nlsfil_drive(qz::nlsfil::kUserPairDrive), fonts::kUserPairFile));
}

}  // namespace

QZ_EXTERN_C QZ_API int NLS_ninit_SystemInitialize(void) {
  fonts::FontState& s = fonts::state();
  const int language = NLS_code_getlang();

  // 1. The system font, from its path or else from the second drive.
  const std::string first = nlsfil_text(qz::nlsfil::kSystemFontPath, qz::nlsfil::kSystemFontPathLength);
  if (!s.system.open(first)) {
    const std::string second = fonts::drive_path(NLSFL2.bytes(4, 1)[0], fonts::kSystemFontFile);
    if (!s.system.open(second)) {
      report(true, 14, second.empty() ? first : second);
      return -1;
    }
  }
  // 2. Context 0 is the system font.
  NlsFontContext& system = s.context[0];
  system.state = 1;
  system.settings = fonts::kSystemFontDefaults;
  system.handle[0] = &s.system;
  fonts::apply_parameters();

  // 3, 4. The user's font, in Japanese only.
  if (language == qz::nls::kJapanese) {
    const Setting setting = read_setting();
    std::string tried = setting.valid ? setting.path : std::string();
    int r = fonts::open_font(setting.type, tried);
    if (r < 1 && setting.valid) {
      tried.clear();
      r = fonts::open_font(fonts::default_type_used(), tried);
    }
    if (r < 1) {
      if (tried.empty()) tried = s.context[1].settings.file_name;
      if (r == -1006)
        report(false, 15, fonts::drive_path(nlsfil_drive(qz::nlsfil::kUserAreaDrive), fonts::kUserAreaFile));
      else if (r == -1001) report(false, 14, tried);
      else if (r == -3) report(false, 17, tried);
    }
  }

  // 5. Code tables.
  std::string missing;
  const int tables = load_code_tables(language, missing);
  if (tables != 0) {
    report(tables == -2000, 18, missing);
    s.current = 0;
    fonts::close_font();
    return tables;
  }
  load_user_code_files(language);

  // 6. The tolerance symbol font.
  const std::string symbol = fonts::drive_path(nlsfil_drive(qz::nlsfil::kSymbolDrive), fonts::kSymbolFontFile);
  const int r = s.symbol.load(symbol);
  if (r == -5 || r == -4) report(false, 16, symbol);
  else if (r == -3) report(false, 17, symbol);

  // 7. The default stroke code.
  NLS_strk_setdflt();
  return 0;
}
