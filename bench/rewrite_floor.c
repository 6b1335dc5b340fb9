/* The least a maintenance run can cost with its durability and no work of its own: every
 * lake map read whole, and every fish file, the player file and the news file rewritten with
 * the bytes they hold, each through a new scratch file in the directory renamed over it; the
 * player and news scratch files and then the directory flushed to disk. nightmaint's timing
 * script runs it beside the real run.
 * Usage: rewrite_floor [GAME_DIRECTORY] */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static void fail(const char *what, const char *name) {
  perror(name);
  fprintf(stderr, "rewrite_floor: cannot %s %s\n", what, name);
  exit(1);
}

/* The whole file, in a buffer of its size that the caller frees. */
static unsigned char *read_whole(int directory, const char *name, size_t *size) {
  const int fd = openat(directory, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) fail("open", name);
  unsigned char *bytes = malloc((size_t)info.st_size + 1);
  if (!bytes) fail("hold", name);
  size_t have = 0;
  for (;;) {
    const ssize_t n = read(fd, bytes + have, (size_t)info.st_size + 1 - have);
    if (n < 0) fail("read", name);
    if (n == 0) break;
    have += (size_t)n;
    if (have > (size_t)info.st_size) fail("read (it grew)", name);
  }
  close(fd);
  *size = have;
  return bytes;
}

static void rewrite(int directory, const char *name, int flush) {
  size_t size = 0;
  unsigned char *bytes = read_whole(directory, name, &size);
  char scratch[300];
  snprintf(scratch, sizeof scratch, ".%s.floor", name);
  const int fd = openat(directory, scratch, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) fail("create the scratch file of", name);
  if (write(fd, bytes, size) != (ssize_t)size) fail("write", name);
  if (flush && fsync(fd) != 0) fail("flush", name);
  if (close(fd) != 0) fail("close", name);
  if (renameat(directory, scratch, directory, name) != 0) fail("rename over", name);
  free(bytes);
}

static int starts_with(const char *name, const char *prefix) {
  return strncasecmp(name, prefix, strlen(prefix)) == 0;
}

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : ".";
  const int directory = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) fail("open", path);
  DIR *listing = fdopendir(dup(directory));
  if (!listing) fail("list", path);
  /* The names first: a directory renamed into while it is read may show a name twice. */
  char **names = NULL;
  size_t count = 0;
  struct dirent *entry;
  while ((entry = readdir(listing)) != NULL) {
    names = realloc(names, (count + 1) * sizeof *names);
    if (!names || !(names[count++] = strdup(entry->d_name))) fail("list", path);
  }
  closedir(listing);
  int player = 0, news = 0;
  for (size_t i = 0; i < count; ++i) {
    const char *name = names[i];
    if (starts_with(name, "LAKEMAP.")) {
      size_t size = 0;
      free(read_whole(directory, name, &size));
    } else if (starts_with(name, "FISHDAT.")) {
      rewrite(directory, name, 0);
    } else if (strcasecmp(name, "PLAYER.DAT") == 0) {
      player = 1;
      rewrite(directory, name, 1);
    } else if (strcasecmp(name, "FISHNEWS.DAT") == 0) {
      news = 1;
      rewrite(directory, name, 1);
    }
    free(names[i]);
  }
  free(names);
  if (!player || !news) fail("find PLAYER.DAT and FISHNEWS.DAT in", path);
  if (fsync(directory) != 0) fail("flush", path);
  close(directory);
  return 0;
}
