// Pieces shared by the drawing dialogs (not exported): the location text
// of a drawing, the report of a life-cycle code, the password rule and the
// password dialog.
//
// Workload: one dialog per life-cycle question.
#pragma once

#include <functional>
#include <string>

namespace qz::drm {

// Where a drawing lives, as the dialogs show it: on an operating-system-
// directory volume its host (volume item 1), ':' and the directory; on the
// others the volume's display name, ':', the group, ',', the user. Each
// part up to its first blank; at most 512 characters.
std::string location_text(int volume, const char* group, const char* user);

// Reports a life-cycle code (kind 0 call, 3 filing) to the error reporter.
void report_code(int kind, int volume, const char* group, const char* user, const char* name, int code);

// How a password dialog treats a window that cannot be made: the password
// service shows message 32 and waits once; the callbacks answer 1 silently
// and also give up when another window operation fails.
enum class PasswordAsk { service, callback };

// The password dialog (pop window 26 in message block 25) for the drawing
// whose stored password is `stored` (8 bytes). 0 a keyed password matched;
// 1 cancelled or given up. `on_end` runs before the window closes when the
// dialog ends by a match or the cancelling button (and, for the callbacks,
// after a failed read of the field on the confirming button). Block 25 is
// released and window 26 closed on every path; no keyed text outlives it.
int password_dialog(PasswordAsk ask, int volume, const char* group, const char* user, const char* name,
                    const char* stored, const std::function<void()>& on_end);

// The questions of filing mode 0 after the duplicate-save dialog: the
// time-stamp dialog (flag 0x1), then the password dialog (flag 0x2). 0 a
// dialog changed the name, 1 stop, 2 overwrite.
int later_questions(int model, int volume, const char* group, const char* user, char* name, int flags,
                    const char* password);

// Which of the two name dialogs runs.
enum class NameDialog { duplicate_save, time_stamp };
// The duplicate-save or time-stamp dialog (see C_flut_dupsave).
int name_dialog(NameDialog kind, int model, int volume, const char* group, const char* user, char* name);

// Whether two names (each up to its zero byte, at most 20 bytes) are equal
// but for trailing blanks.
bool same_name(const char* a, const char* b);

}  // namespace qz::drm

// The password rule: 0 when the keyed text (1 to 8 characters) upper-cased
// and blank-filled to 8 equals the stored 8 bytes, else 1.
int C_flut_ckpasswd(const char* keyed, const char* stored);
