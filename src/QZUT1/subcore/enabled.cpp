// Enables or greys an item of a menu that is not the one now shown: shows
// the menu for the change and shows the remembered one again.
#include "qzdlm.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_subcore_enabled(int flag, int menu, int column, int item) {
  const int shown = DLM_menu_getid();
  DLM_menu_setid(menu);
  const int result = DLM_menu_enabled(flag, menu, column, item);
  DLM_menu_setid(shown);
  return result;
}
