/*
 * Loads resource strings and derives the help file's path from the module's own: C:\drv\mm.dll
 * gives C:\drv\mm.HLP.
 */
#include "audio/mmdriver/dialogs/MMDialogContext.h"

#include <cstring>

std::string MMLoadText(HINSTANCE module, UINT id)
{
  char text[1024];
  const int length = LoadStringA(module, id, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

void MMHelpFileName(HINSTANCE module, char* buffer, int size)
{
  if (size <= 0)
    return;
  buffer[0] = '\0';
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off; the buffer then stays empty.
  if (length == 0 || length >= MAX_PATH)
    return;
  char* dot = std::strrchr(path, '.');
  char* slash = std::strrchr(path, '\\');
  // A dot before the last backslash belongs to a folder and stays.
  if (dot && (!slash || dot > slash))
    *dot = '\0';
  // Five more bytes: ".HLP" and the terminator.
  if (std::strlen(path) + 5 > static_cast<size_t>(size))
    return;
  std::strcpy(buffer, path);
  std::strcat(buffer, ".HLP");
}
