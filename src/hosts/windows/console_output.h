// SPDX-License-Identifier: MIT
// Where the program's console lines go on Windows. A program of the GUI subsystem starts with no
// console, so Explorer opens none for it; its lines go to the standard handles it was given when
// they lead somewhere (a file, a pipe), else to the console of the program that started it,
// when there is one.
#pragma once

namespace console_output {

enum class Stream { Output, Error };

// While it lives, the program is attached to the console of the program that started it, when
// there is one: standard output and error reach it where no handle of their own leads anywhere,
// that console takes UTF-8, and its Ctrl-C and close reach the program.
class Attachment {
 public:
  Attachment();
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

 private:
  unsigned oldCodePage_ = 0;  // the console's, put back at the end; 0: not changed
};

// Whether text written to the stream reaches anyone: a console, a file or a pipe.
bool Reaches(Stream stream);

}  // namespace console_output
