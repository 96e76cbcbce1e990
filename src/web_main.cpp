// SPDX-License-Identifier: MIT
// The program in a web page: the machine on the page's canvas, running the program once in the
// folder the page prepared.
#include "hosts/web/web_host.h"
#include "shell/program.h"

int main() {
  WebHost host;
  const int code = RunProgram(host);
  host.ShowEnded(code);
  return code;
}
