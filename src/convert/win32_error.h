// SPDX-License-Identifier: MIT
// Windows' error numbers as the errno values the converter's messages are made from, so that a
// missing file or a full disk is said in the same words as on POSIX. For the _windows files.
#pragma once

// The errno for a Win32 error number (GetLastError), EIO for one with no counterpart.
int ErrnoOfWin32(unsigned long error);
// The same for GetLastError() now.
int LastErrno();
