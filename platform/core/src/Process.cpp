/*
 * Turns program names and command lines into paths of executable files and starts them with
 * posix_spawn. A name is resolved through the settings table, the built-in candidates, the suite's
 * own folder and PATH; the result is an argument list whose first item is the path found.
 * LaunchProgram adds the caller's arguments to that list and hands it to Launch, which looks up
 * the path and spawns the child. A failed lookup or spawn comes back as an errno value in the
 * result. A started child is either waited for while events are pumped, or reaped by a thread of
 * its own.
 */
#include "core/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/Folders.h"
#include "core/Settings.h"
#include "core/UiSeams.h"

extern char** environ;

namespace process {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasSeparator(std::string_view s) { return s.find_first_of("/\\") != std::string_view::npos; }

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // Folders usually carry the execute bit too, so the regular-file test is needed beside access().
  // stat follows symbolic links, so a link to a program counts.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(std::string_view name) {
  // Guards the subtraction below, which would wrap around for a name shorter than the suffix.
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  return CString(tail).CompareNoCase(".exe") == 0;
}

std::string_view WithoutExe(std::string_view name) { return EndsWithExe(name) ? name.substr(0, name.size() - 4) : name; }

// A program's path resolved against the working folder it names, so that a
// relative path means the same before and after the change of folder.
std::string AbsolutePath(const CString& resolved) {
  if (resolved.IsEmpty() || resolved[0] == '/') return resolved.str();
  char cwd[4096];
  // Without a current folder the path stays relative.
  if (!::getcwd(cwd, sizeof cwd)) return resolved.str();
  return folders::JoinPath(cwd, resolved.str()).str();
}

// Waits for the child, keeping the screen alive without taking input.
void WaitForChild(pid_t pid, LaunchResult& result) {
  int status = 0;
  // The pause doubles from 1 ms through 2, 4, 8 and 16 to 32 ms and stays there: short programs
  // are noticed quickly, long ones cost little polling.
  int sleepMs = 1;
  for (;;) {
    // WNOHANG gives 0 while the child still runs, which leads on to the event pump; a blocking
    // wait would freeze the screen.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      return;  // not our child any more: nothing to report
    }
    GetEventPump().PumpWithoutInput();
    ::usleep(static_cast<useconds_t>(sleepMs) * 1000);
    if (sleepMs < 20) sleepMs *= 2;
  }
  // A child ended by a signal has no exit code, so exited keeps its initial value and only
  // termSignal is set.
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.termSignal = WTERMSIG(status);
  }
}

// A child nobody waits for is reaped when it ends, so that it leaves no
// zombie behind.
void ReapLater(pid_t pid) {
  // The thread is detached and holds just a copy of the pid, so nothing has to join it or outlive
  // it. EINTR repeats the wait.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

struct DefaultProgram {
  const char* name;        // without ".exe"
  const char* candidates;  // programs tried in order, separated by '|'
};

// Stand-ins of the older platform's programs. Explorer opens folders and
// documents as the desktop's opener does; it follows the table's opener.
constexpr DefaultProgram kDefaultPrograms[] = {
    {"Notepad", "gnome-text-editor|gedit|kate|mousepad|pluma|xed|featherpad|xdg-open"},
    {"Calc", "gnome-calculator|kcalc|galculator|qalculate-gtk|xcalc"},
    {"Cmd", "x-terminal-emulator|gnome-terminal|konsole|xfce4-terminal|xterm"},
    {"Opener", "xdg-open"},
};

// Looks in the user's settings before the machine's. An entry that is missing, blank or names a
// program that cannot be found is passed over, so a stale user entry does not hide a working
// machine entry. Arguments written in the entry are kept behind the resolved path.
ArgList FromTable(std::string_view name) {
  for (SettingsRoot root : {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine}) {
    CSettingsStore store(root);
    CString line;
    if (!store.GetString(kProgramTableKey, name, line)) continue;
    ArgList argv = SplitCommandLine(line.str());
    if (argv.empty()) continue;
    const CString path = FindExecutable(argv[0]);
    if (path.IsEmpty()) continue;
    argv[0] = path;
    return argv;
  }
  return {};
}

ArgList FromDefaults(std::string_view stem) {
  if (CString(stem).CompareNoCase("Explorer") == 0) return ResolveProgram(kOpenerName);
  for (const DefaultProgram& d : kDefaultPrograms) {
    if (CString(stem).CompareNoCase(d.name) != 0) continue;
    std::string_view list = d.candidates;
    while (!list.empty()) {
      const size_t bar = list.find('|');
      // For the last candidate bar is npos, and substr then takes the whole rest.
      const CString candidate(list.substr(0, bar));
      const CString path = FindExecutable(candidate);
      if (!path.IsEmpty()) return {path};
      list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    }
  }
  return {};
}

}  // namespace

// Splits at blanks outside quotes. Backslashes are special only in front of a quote: each pair
// gives one backslash, and an odd one left over makes the quote literal. So a\\"b c" gives the
// single item a\b c, while C:\dir\x stays as it is. An empty pair of quotes gives an empty item,
// and an unclosed quote runs to the end of the line.
ArgList SplitCommandLine(std::string_view line) {
  ArgList items;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::string item;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      const char c = line[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && line[i] == '"') {
          item.append(count / 2, '\\');
          // With an even count the quote is left unread, so the next round treats it as an opening
          // or closing quote.
          if (count % 2 == 1) {
            item += '"';
            ++i;
          }
        } else {
          item.append(count, '\\');
        }
      } else if (c == '"') {
        quoted = !quoted;
        ++i;
      } else {
        item += c;
        ++i;
      }
    }
    items.emplace_back(std::move(item));
  }
  return items;
}

// A name with a slash or backslash is taken as a path and PATH is not searched; a bare name is
// looked up in PATH, first match first. The result is empty when nothing executable is found.
CString FindExecutable(const char* program) {
  if (!program || !*program) return {};
  const std::string_view p(program);
  if (HasSeparator(p)) {
    const std::string path = AbsolutePath(folders::ResolvePath(p));
    return IsExecutableFile(path) ? CString(path) : CString();
  }
  const char* env = std::getenv("PATH");
  std::string_view list = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view folder = list.substr(0, colon);
    // An empty or relative entry would run whatever lies in the current
    // folder under a trusted name: only absolute folders are searched.
    if (!folder.empty() && folder.front() == '/') {
      const std::string path = folders::JoinPath(folder, p).str();
      if (IsExecutableFile(path)) return CString(path);
    }
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return {};
}

LaunchResult Launch(const char* program, const ArgList& args, const LaunchOptions& options) {
  LaunchResult result;
  const CString path = FindExecutable(program);
  if (path.IsEmpty()) {
    result.error = ENOENT;
    return result;
  }

  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back(path.str());
  for (const CString& a : args) storage.push_back(a.str());
  // The pointers are taken only once storage is complete: a short string keeps its characters
  // inside the string object, so growing the vector would leave them dangling. execve-style lists
  // end with a null pointer.
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string folder;
  if (!options.workingFolder.IsEmpty()) {
    folder = AbsolutePath(folders::ResolvePath(options.workingFolder.str()));
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  // The child starts with the signal handling of a fresh program, not with
  // what this process has blocked or ignored.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // The two signal sets take effect only through these flags.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself and does not report through errno.
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  result.started = true;
  result.pid = static_cast<int>(pid);
  if (options.wait) WaitForChild(pid, result);
  else ReapLater(pid);
  return result;
}

LaunchResult Launch(const ArgList& commandLine, const LaunchOptions& options) {
  if (commandLine.empty()) {
    LaunchResult result;
    result.error = ENOENT;
    return result;
  }
  return Launch(commandLine[0], ArgList(commandLine.begin() + 1, commandLine.end()), options);
}

CString ErrorText(int error) {
  char buffer[256];
  // The GNU form returns the text, which may or may not be in the buffer.
  return CString(::strerror_r(error, buffer, sizeof buffer));
}

// Tries the most specific source first: settings table, built-in candidates, suite folder, PATH.
// The table is asked for the name as given and then for its other spelling, so "Notepad.exe" also
// finds an entry "Notepad" and the reverse. An empty list means that nothing was found.
ArgList ResolveProgram(const char* name) {
  if (!name) return {};
  CString trimmed(name);
  trimmed.Trim();
  const std::string_view given = trimmed.str();
  if (given.empty()) return {};
  const std::string_view stem = WithoutExe(given);

  ArgList argv = FromTable(given);
  if (argv.empty() && stem.size() != given.size()) argv = FromTable(stem);
  if (argv.empty() && stem.size() == given.size()) argv = FromTable(std::string(given) + ".exe");
  if (!argv.empty()) return argv;
  // A name with a path can be redirected by the table, but otherwise means exactly that file; the
  // later steps are for bare names.
  if (HasSeparator(given)) {
    const CString path = FindExecutable(trimmed);
    return path.IsEmpty() ? ArgList() : ArgList{path};
  }
  argv = FromDefaults(stem);
  if (!argv.empty()) return argv;

  // The suite's programs and outside programs installed beside them.
  for (std::string_view candidate : {given, stem}) {
    const CString path = folders::ProgramFile(std::string(candidate).c_str());
    if (IsExecutableFile(path.str())) return {path};
  }
  const CString path = FindExecutable(std::string(stem).c_str());
  return path.IsEmpty() ? ArgList() : ArgList{path};
}

LaunchResult LaunchProgram(const char* name, const ArgList& args, const LaunchOptions& options) {
  ArgList argv = ResolveProgram(name);
  if (argv.empty()) {
    LaunchResult result;
    result.error = ENOENT;
    return result;
  }
  // The caller's arguments follow those of the table entry.
  argv.insert(argv.end(), args.begin(), args.end());
  return Launch(argv, options);
}

LaunchResult OpenWithDesktop(const char* target) {
  // A null target is passed on as one empty argument.
  return LaunchProgram(kOpenerName, {CString(target ? target : "")});
}

}  // namespace process
