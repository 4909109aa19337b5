// The environment and the command line of a Windows program, in UTF-8, and
// its standard streams: binary, and on the console it was started from.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/files/host_environment.h"
#include "platform/windows/windows_text.h"

namespace platform {
namespace {

bool usable(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void reopen(const char* device, const char* mode, FILE* stream, int descriptor) {
  if (FILE* reopened = std::freopen(device, mode, stream)) {
    if (::_fileno(reopened) != descriptor) ::_dup2(::_fileno(reopened), descriptor);
  }
}

// A program of the GUI subsystem has no console of its own: it takes the
// one of the program that started it, if that has one (a command prompt's),
// so that Ctrl+C and the console's close reach it, and the standard streams
// that were not redirected print there (--help, --version, the messages, a
// headless run). Started from Explorer there is none, and no console window
// opens. A console program has its own.
void take_the_parent_console() {
  if (::GetConsoleWindow() || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!usable(STD_INPUT_HANDLE)) reopen("CONIN$", "r", stdin, 0);
  if (!usable(STD_OUTPUT_HANDLE)) reopen("CONOUT$", "w", stdout, 1);
  if (!usable(STD_ERROR_HANDLE)) reopen("CONOUT$", "w", stderr, 2);
}

// The bytes as they are: a key script holds 0, 13 and 26, a screen dump
// and a PNG hold anything, a message ends in "\n" as on POSIX.
void binary_streams() {
  for (const int descriptor : {0, 1, 2}) ::_setmode(descriptor, _O_BINARY);
}

}  // namespace

const char* host_variable(const char* name) {
  static std::mutex guard;
  static std::map<std::string, std::string> values;
  const wchar_t* value = ::_wgetenv(windows::wide(name).c_str());
  if (!value || !*value) return nullptr;
  const std::lock_guard<std::mutex> lock(guard);
  std::string& kept = values[name];
  kept = windows::narrow(value);
  return kept.c_str();
}

std::vector<std::string> start_on_host(int, char**) {
  take_the_parent_console();
  binary_streams();
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int at = 1; words && at < count; ++at) arguments.push_back(windows::narrow(words[at]));
  ::LocalFree(words);
  return arguments;
}

}  // namespace platform
