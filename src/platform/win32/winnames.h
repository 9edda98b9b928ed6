// What the Windows file system makes of names and errors, shared by the Windows file code:
// which names it cannot hold as they are, and the C library's error number for a Windows error.
// Internal to the Windows platform layer.
#pragma once

#include <string>

// True when Windows can't keep `name` as one file or folder name as it is: a device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension or trailing spaces), a
// character that a name can't hold (control characters and < > : " / \ | ? *), or a name that
// ends in a dot or a space, which Windows strips (so "a." would be "a"). "." and ".." are for
// the caller to judge.
bool WinNameIsReserved(const std::string& name);

// A path of the program's (in the ANSI code page, "\\" or "/" separated) as the wide-character
// calls take it: "/" turned into "\\", and an absolute path with a drive prefixed with "\\?\\"
// when it is long, so that it is not cut off at MAX_PATH.
std::wstring WinWidePath(const std::string& path);

// A name the wide-character calls gave back, in the ANSI code page.
std::string WinNarrowName(const wchar_t* name);

// The errno value closest to a GetLastError() code, for messages through strerror.
int WinErrorToErrno(unsigned long error);
