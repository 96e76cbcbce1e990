// SPDX-License-Identifier: MIT
// Runs a program and prints what it took: the wall-clock seconds from start to exit and the
// peak resident memory of it and its children, in KB ("0.0812 6912"). The program's standard
// output goes nowhere; its standard error stays. Exits with the program's status when it
// fails, printing nothing, so a benchmark never times a run that did not do its work.
//
//   measure PROGRAM [ARGUMENT...]
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: measure PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 1;
  }
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    execvp(argv[1], argv + 1);
    perror(argv[1]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    return 1;
  }
  const double seconds = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "measure: %s failed\n", argv[1]);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  // The program's own peak and the largest of the children it waited for.
  struct rusage children;
  getrusage(RUSAGE_CHILDREN, &children);
  const long peak = usage.ru_maxrss > children.ru_maxrss ? usage.ru_maxrss : children.ru_maxrss;
  printf("%.4f %ld\n", seconds, peak);
  return 0;
}
