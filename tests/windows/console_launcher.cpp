// A console program of Windows for scripts/windows.sh, which wine runs in
// wineconsole: runs PROGRAM on this console, its standard input a pipe that
// gets the bytes of KEYS and stays open until PROGRAM ends, its standard
// output and error the files named; then writes PROGRAM's exit status to
// STATUS. The console's Ctrl+C that wine makes of a SIGINT to this program
// goes on to every program on the console, as a user's Ctrl+C in a command
// prompt does.
//   console_launcher.exe KEYS OUTPUT ERRORS STATUS PROGRAM [ARGUMENT...]
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::atomic<bool> passed_on{false};

BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT && !passed_on.exchange(true)) ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  return TRUE;
}

HANDLE inheritable_file(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
}

std::wstring quoted(const wchar_t* word) { return std::wstring(L"\"") + word + L"\""; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 6) return 125;
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE keys_read = nullptr;
  HANDLE keys_write = nullptr;
  if (!::CreatePipe(&keys_read, &keys_write, &inherit, 0)) return 125;
  ::SetHandleInformation(keys_write, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = keys_read;
  start.hStdOutput = inheritable_file(argv[2]);
  start.hStdError = inheritable_file(argv[3]);
  std::wstring line;
  for (int at = 5; at < argc; ++at) line += (line.empty() ? L"" : L" ") + quoted(argv[at]);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
    return 126;
  }
  ::CloseHandle(keys_read);
  std::vector<char> keys(1 << 16);
  const HANDLE key_file = ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD got = 0;
  DWORD written = 0;
  if (::ReadFile(key_file, keys.data(), static_cast<DWORD>(keys.size()), &got, nullptr)) {
    ::WriteFile(keys_write, keys.data(), got, &written, nullptr);
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 125;
  ::GetExitCodeProcess(process.hProcess, &status);
  if (FILE* out = ::_wfopen(argv[4], L"wb")) {
    std::fprintf(out, "%lu\n", status);
    std::fclose(out);
  }
  return static_cast<int>(status);
}
