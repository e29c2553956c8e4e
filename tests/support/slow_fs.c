/* A slow and unhelpful file system for the tests that run the game's
   executable, preloaded with LD_PRELOAD; every part is off unless its
   variable is set.
     TM_SLOW_FSYNC_MS=N    fsync of a file whose name ends in ".tmp" (the
                           save's temporary files) first waits N ms, as on a
                           slow disk; a write is then held open that long.
     TM_SLOW_FSYNC_MARK=F  each such fsync first appends a line to the file F,
                           so a test knows a write is under way.
     TM_EAGAIN_SUFFIX=S    read() of a file whose path ends in S answers
                           "try again" (EAGAIN), always. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int fd_path_ends_with(int fd, const char* suffix) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = 0;
  const size_t len = strlen(suffix);
  return (size_t)n >= len && strcmp(path + n - len, suffix) == 0;
}

int fsync(int fd) {
  static int (*real_fsync)(int);
  if (!real_fsync) real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  const char* ms = getenv("TM_SLOW_FSYNC_MS");
  if (ms && fd_path_ends_with(fd, ".tmp")) {
    const char* mark = getenv("TM_SLOW_FSYNC_MARK");
    if (mark) {
      const int m = open(mark, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (m >= 0) {
        if (write(m, "fsync\n", 6) < 0) { /* the test then waits in vain and says so */
        }
        close(m);
      }
    }
    const long wait_ms = atol(ms);
    struct timespec left = {wait_ms / 1000, (wait_ms % 1000) * 1000000L};
    /* A signal delivered to this thread cuts the sleep short: sleep on. */
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
  }
  return real_fsync(fd);
}

ssize_t read(int fd, void* buf, size_t n) {
  static ssize_t (*real_read)(int, void*, size_t);
  if (!real_read) real_read = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  const char* suffix = getenv("TM_EAGAIN_SUFFIX");
  if (suffix && fd_path_ends_with(fd, suffix)) {
    errno = EAGAIN;
    return -1;
  }
  return real_read(fd, buf, n);
}
