// Message flags: three sticky process-wide flags (model full, memory full,
// bad model) that deep model code raises without unwinding and that the host
// shows once through C_subcore_commsg. Called on every failed allocation.
#include "qzincl.h"
#include "qzut1.h"

namespace {

// The flags, zero when the library is loaded; each 0 or 1.
int msgflg = 0;       // 1 while at least one of the three below is raised
int model_full = 0;   // element space exhausted (message 1 of block 25)
int memory_full = 0;  // an allocation failed (message 13 of block 25)
int bad_model = 0;    // the model was found damaged (message 72 of block 25)

// While the host's user-exit word is set, single flags are neither raised
// nor cleared.
bool user_exit_running() { return IUEQZ.word(0) != 0; }

void raise_flag(int& flag) {
  if (user_exit_running()) return;
  flag = 1;
  msgflg = 1;
}

void clear_flag(int& flag) {
  if (user_exit_running()) return;
  flag = 0;
  if (model_full == 0 && memory_full == 0 && bad_model == 0) msgflg = 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_subcore_msgflg(int mode) {
  switch (static_cast<short>(mode & 0xFFFF)) {
    case 0:
      msgflg = model_full = memory_full = bad_model = 0;
      return 0;
    case 1: return msgflg;
    case 2: raise_flag(model_full); return 0;
    case 3: return model_full;
    case 4: raise_flag(memory_full); return 0;
    case 5: return memory_full;
    case 6: raise_flag(bad_model); return 0;
    case 7: return bad_model;
    case 8: clear_flag(model_full); return 0;
    case 9: clear_flag(memory_full); return 0;
    case 10: clear_flag(bad_model); return 0;
    default: return 0;
  }
}
