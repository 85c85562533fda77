// The program's INI file ("NORVZL.INI" beside the program, section
// "DerIdod"): a null section means "DerIdod", a null file the program's INI
// path.
#pragma once

extern const char kIniSection[];   // "DerIdod"
extern const char kIniFileName[];  // "NORVZL.INI"

// A null path takes the program's folder plus fileName; a given path is
// copied, with fileName appended when the path holds no '.'.
void SetIniPath(const char* path, const char* fileName);
const char* GetIniPath();

int GetIniString(const char* section, const char* key, const char* defaultText, char* buffer, int size,
                 const char* file = nullptr);
// A value that is missing or does not start with a number gives the default.
int GetIniInt(const char* section, const char* key, int defaultValue, const char* file = nullptr);
long GetIniLong(const char* section, const char* key, long defaultValue, const char* file = nullptr);
// A failed write shows error box 33 and the program goes on.
int PutIniString(const char* section, const char* key, const char* text, const char* file = nullptr);
int PutIniInt(const char* section, const char* key, int value, const char* file = nullptr);
int PutIniLong(const char* section, const char* key, long value, const char* file = nullptr);
