/*
 * Runs outside programs under a time and an output limit, and uses that to fetch LinuxCNC's rs274
 * and let it judge NC files. RunProgramLimited does the work: it spawns the child with both output
 * streams on one pipe, drains the pipe until it closes or the deadline passes, then reaps the
 * child. FindRs274 downloads and unpacks the packages through it, and CheckWithRs274 takes the
 * path that call returned, since it derives the library folders from it.
 */
#include "EndToEndSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

extern char** environ;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ProgramRun RunProgramLimited(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment, int seconds, size_t outputLimit,
                             const std::string& folder) {
  ProgramRun run;
  int pipeFds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made as 1 and 2
  // below don't carry the flag and stay open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  // Changes the folder in the child only, before the program is started, so a relative program
  // path would be looked up from `folder`.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  // posix_spawn wants pointers to writable text, so the strings are copied. The pointer lists
  // refer into these copies, which must not change until the spawn is done.
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  std::string programCopy = program;
  argv.push_back(programCopy.data());
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = environment;
  std::vector<char*> envp;
  // The given variables replace inherited ones of the same name.
  for (char** e = environ; *e; ++e) {
    const std::string_view inherited(*e);
    const std::string_view name = inherited.substr(0, inherited.find('='));
    bool replaced = false;
    // The '=' has to follow the name directly: for an inherited HOME, "HOME=/x" replaces it, but
    // "HOMEDIR=/x" has 'D' at position 4 and doesn't.
    for (const std::string& given : envStore)
      replaced |= given.size() > name.size() && given.compare(0, name.size(), name) == 0 && given[name.size()] == '=';
    if (!replaced) envp.push_back(*e);
  }
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end still open, read would never report the end of the output.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buffer[4096];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Checked on each pass, so a program that keeps writing is stopped as well as a silent one.
    if (left.count() <= 0) {
      run.timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    // Neither a timeout nor an interrupted poll decides anything here; the deadline test at the
    // top of the loop does.
    if (ready <= 0) continue;
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    // With a limit of 10 and 8 bytes kept, room is 2. Once it is 0 the loop still reads, because a
    // full pipe would block the child.
    const size_t room = outputLimit > run.output.size() ? outputLimit - run.output.size() : 0;
    run.output.append(buffer, std::min(room, static_cast<size_t>(n)));
  }
  close(pipeFds[0]);
  // Has to precede waitpid, which would otherwise wait for a child that may never end.
  if (run.timedOut) kill(pid, SIGKILL);
  int status = 0;
  // A child ended by a signal has no exit code and keeps the -1, as does one that timed out.
  if (waitpid(pid, &status, 0) == pid && !run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  return RunProgramLimited(program, args, {}, 60, 1 << 20).exitCode;
}

namespace {

const char* const kRs274Packages[] = {"linuxcnc-uspace", "libboost-python1.74.0"};

std::string Rs274Program(const std::string& folder) { return folder + "/root/usr/bin/rs274"; }

// The packages are unpacked and not installed, so the loader must be told where their libraries
// lie.
std::string LibraryPath(const std::string& folder) {
  return "LD_LIBRARY_PATH=" + folder + "/root/usr/lib:" + folder + "/root/usr/lib/x86_64-linux-gnu";
}

}  // namespace

std::string FindRs274(const std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  const std::string program = Rs274Program(folder);
  // A program unpacked earlier is used as it is, without any download.
  if (fs::exists(program)) return program;
  std::error_code error;
  fs::create_directories(folder, error);
  for (const char* package : kRs274Packages) {
    // apt-get download saves into the current folder, hence the run inside `folder`, where the
    // loop below looks for the .deb files.
    const ProgramRun download =
        RunProgramLimited("/usr/bin/apt-get", {"download", package}, {}, 300, 1 << 16, folder);
    if (download.exitCode != 0) {
      why = std::string("\"apt-get download ") + package + "\" failed: " + download.output;
      return {};
    }
  }
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".deb") continue;
    const ProgramRun unpack =
        RunProgramLimited("/usr/bin/dpkg", {"-x", entry.path().string(), folder + "/root"}, {}, 300, 1 << 16);
    if (unpack.exitCode != 0) {
      why = "\"dpkg -x " + entry.path().string() + "\" failed: " + unpack.output;
      return {};
    }
  }
  // Unpacking can succeed without yielding the program, so its presence is tested again.
  if (!fs::exists(program)) {
    why = "the packages hold no rs274";
    return {};
  }
  return program;
}

std::string CheckWithRs274(const std::string& rs274, const std::string& program, const std::string& toolTable) {
  // Batch mode, stopping at the first error. A program without an end
  // would make its continue mode repeat a message without end: the run has
  // a time and an output limit. It keeps its parameters in a file in the
  // folder it runs in and shares its tool table through a file in the home
  // folder, so it runs with the program's own folder as both: two checks at
  // once never read each other's tools or parameters.
  const std::string canon = program + ".canon";
  const std::string folder = std::filesystem::path(program).parent_path().string();
  // Four steps up from "F/root/usr/bin/rs274" lead back to F, the folder LibraryPath expects.
  const ProgramRun run = RunProgramLimited(rs274, {"-t", toolTable, "-g", program, canon},
                                           {LibraryPath(std::filesystem::path(rs274).parent_path().parent_path()
                                                            .parent_path().parent_path().string()),
                                            "HOME=" + folder},
                                           120, 1 << 16, folder);
  // Tested before the exit code, because a run that timed out also has -1 there and would be
  // reported as an ordinary failure.
  if (run.timedOut) return "rs274 did not end: " + run.output.substr(0, 2000);
  if (run.exitCode != 0) return "rs274 failed: " + run.output.substr(0, 2000);
  // A read with no error says only "executing".
  if (run.output != "executing\n") return "rs274 said: " + run.output.substr(0, 2000);
  return {};
}
