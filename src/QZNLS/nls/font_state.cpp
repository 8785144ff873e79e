// The process-wide state of the stroke fonts and the operations on the
// contexts: opening and closing a font, the switched parameters, and the
// row-and-cell positions of the stroke pairs.
#include "QZNLS/nls/font_state.h"

#include "QZNLS/nls/font_data.h"
#include "qzincl_nls.h"

namespace qz::nls::fonts {

FontState& state() {
  static FontState s;
  return s;
}

void UserFont::reset() {
  // The file set was given indexed_buffer when it was attached, so it is closed before that buffer
  // is freed.
  if (indexed != nullptr) NLS_strk_ixclose(&indexed, nullptr);
  indexed = nullptr;
  indexed_buffer.reset();
  offset.reset();
  segmented.reset();
}

void apply_parameters() {
  FontState& s = state();
  for (int i = 0; i < 4; ++i) {
    // A nonzero switch word lets its value replace the setting; zero keeps what the context
    // already has. Word 53, for example, switches the real at 232 into stroke[1] of the user's
    // font.
    if (NLSSPM.word(52 + static_cast<std::size_t>(i)) != 0)
      s.context[1].settings.stroke[i] = NLSSPM.real(224 + 8 * static_cast<std::size_t>(i));
    if (NLSSPM.word(64 + static_cast<std::size_t>(i)) != 0)
      s.context[1].settings.stroke[4 + i] = NLSSPM.real(272 + 8 * static_cast<std::size_t>(i));
    if (NLSSPM.word(77 + static_cast<std::size_t>(i)) != 0)
      s.context[0].settings.stroke[i] = NLSSPM.real(328 + 8 * static_cast<std::size_t>(i));
  }
}

int open_font(int type, const std::string& path) {
  FontState& s = state();
  if (type < 1 || type > 5) return -1003;
  // Set before close_font, which acts on the current context and would otherwise close the system
  // font.
  s.current = 1;
  NlsFontContext& c = s.context[1];
  if (c.state > 0) close_font();
  // The defaults come before the path is chosen, since an empty path takes its file name from
  // them.
  c.settings = kTypeDefaults[static_cast<std::size_t>(type - 1)];
  c.handle[0] = c.handle[1] = nullptr;
  const std::string file = path.empty() ? std::string(c.settings.file_name) : path;
  s.user.reset();
  int r = 0;
  switch (type) {
    case 1: r = -1003; break;
    case 2: {
      s.user.indexed_buffer = allocate(409600);
      if (!s.user.indexed_buffer) {
        r = -3;
        break;
      }
      // `size` must match the 409,600 bytes allocated above, as it tells the attach call how much
      // room the buffer has.
      const int number = 0, kind = 1, sets = 7, mode = 0, style = 3, selection = 99, x = 0, size = 409600;
      if (NLS_strk_ixopen(&s.user.indexed, &number, &kind, &sets, &mode, &style, file.c_str()) != 0) {
        r = -1001;
      } else if (NLS_strk_ixattach(&s.user.indexed, &selection, &x, s.user.indexed_buffer.get(), &size) < 0) {
        r = -1002;
      }
      c.handle[0] = s.user.indexed;
      break;
    }
    case 3:
      s.user.offset = std::make_unique<OffsetFont>();
      r = s.user.offset->open(file, drive_path(NLSFIL.bytes(qz::nlsfil::kUserAreaDrive, 1)[0], kUserAreaFile));
      c.handle[0] = s.user.offset.get();
      break;
    default:
      s.user.segmented = std::make_unique<SegmentedFont>();
      r = s.user.segmented->open(file, type);
      c.handle[0] = s.user.segmented.get();
      break;
  }
  // The cases may have stored a handle even though they failed. The reset destroys the reader
  // behind it, so the handle is cleared too.
  if (r < 0) {
    s.user.reset();
    c.handle[0] = nullptr;
    c.state = -1;
    return r;
  }
  c.state = type;
  // Runs after the type's defaults are in place, because they would overwrite the switched values.
  apply_parameters();
  s.pairs = read_stroke_pairs(drive_path(NLSFIL.bytes(qz::nlsfil::kStrokePairDrive, 1)[0], kStrokePairFile));
  return type;
}

int close_font() {
  FontState& s = state();
  NlsFontContext& c = s.context[static_cast<std::size_t>(s.current)];
  int r = 0;
  if (s.current == 0) {
    s.system.close();
  } else {
    // Kinds 1 and 2 report -1003, yet the font is still released and the state becomes -1.
    if (c.settings.kind == 1 || c.settings.kind == 2) r = -1003;
    s.user.reset();
  }
  c.handle[0] = c.handle[1] = nullptr;
  c.state = -1;
  return r;
}

int position_of(unsigned sjis) {
  const unsigned lead = (sjis >> 8) & 0xFF, trail = sjis & 0xFF;
  int row;
  // Each lead byte covers two rows, and this gives the odd one. 0x889F: lead 0x88 gives row 15,
  // trail 0x9F moves to row 16, cell 1, so the result is 1601.
  if (lead >= 0x81 && lead <= 0x9F) row = static_cast<int>(lead - 0x81) * 2 + 1;
  else if (lead >= 0xE0 && lead <= 0xFC) row = static_cast<int>(lead - 0xC1) * 2 + 1;
  else return 0;
  int cell;
  // Trail 0x7F is not used, so 0x7E is cell 63 and 0x80 is cell 64.
  if (trail >= 0x40 && trail <= 0x7E) cell = static_cast<int>(trail) - 0x3F;
  else if (trail >= 0x80 && trail <= 0x9E) cell = static_cast<int>(trail) - 0x40;
  else if (trail >= 0x9F && trail <= 0xFC) {
    cell = static_cast<int>(trail) - 0x9E;
    ++row;
  } else return 0;
  return row * 100 + cell;
}

unsigned sjis_of(int position) {
  const int row = position / 100, cell = position % 100;
  // Row 120 is the last one, reached with lead 0xFC. A position such as 1600 has cell 0 and is
  // refused.
  if (row < 1 || row > 120 || cell < 1 || cell > 94) return 0;
  // Leads jump from 0x9F (row 62) to 0xE0 (row 63), hence the two bases.
  const unsigned lead = static_cast<unsigned>(row <= 62 ? (row - 1) / 2 + 0x81 : (row - 1) / 2 + 0xC1);
  unsigned trail;
  // From cell 64 on, one is added to step over 0x7F. Even rows have no gap: 1601 gives trail 0x9F
  // and returns 0x889F.
  if (row % 2 == 1) trail = static_cast<unsigned>(cell + 0x3F + (cell >= 64 ? 1 : 0));
  else trail = static_cast<unsigned>(cell + 0x9E);
  return lead << 8 | trail;
}

}  // namespace qz::nls::fonts
