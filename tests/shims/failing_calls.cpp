// Preloaded into the editor (LD_PRELOAD) to make one system call fail as
// some file systems and setups make it fail, named by ROUNDEDIT_SHIM_FAIL:
//   rename-exdev    renameat answers EXDEV, as a file system does that will
//                   not move a file between its parts (some FUSE file
//                   systems, overlays): the save falls back to in place
//   removexattr     fremovexattr answers EIO: the ACL a new file inherited
//                   cannot be taken off, so the save writes in place
// Every other call goes through.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool failing(const char* call) {
  const char* named = std::getenv("ROUNDEDIT_SHIM_FAIL");
  return named != nullptr && std::strcmp(named, call) == 0;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  if (failing("rename-exdev")) {
    errno = EXDEV;
    return -1;
  }
  static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
  return next(from_folder, from, to_folder, to);
}

extern "C" int fremovexattr(int fd, const char* name) {
  if (failing("removexattr")) {
    errno = EIO;
    return -1;
  }
  static const auto next = real<int (*)(int, const char*)>("fremovexattr");
  return next(fd, name);
}
