#include "src32/wnx/edit/script/ScriptEcho.h"

void RecordQslText(const char*, ...) {}

void RecordQslCommand(const DialogField*, int, const char*) {}
