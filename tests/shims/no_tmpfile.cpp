// Preloaded into the editor (LD_PRELOAD) to make the disk one without
// unnamed temporary files, as NFS and many FUSE file systems are: an open
// with O_TMPFILE fails with EOPNOTSUPP, every other open goes through.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

int forward(int folder, const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  static const auto real = reinterpret_cast<OpenAt>(::dlsym(RTLD_NEXT, "openat"));
  return real(folder, path, flags, mode);
}

mode_t mode_argument(int flags, va_list arguments) {
  const bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return has_mode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return forward(folder, path, flags, mode);
}

// The same function: on 64-bit glibc both names open the same way.
extern "C" int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));
