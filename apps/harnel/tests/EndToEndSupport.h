// Helpers of the end-to-end tests: whole files, and outside programs run
// without a shell, with a time limit and their output kept to a size.
#pragma once

#include <string>
#include <vector>

// The file's bytes; "<missing>" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

struct ProgramRun {
  int exitCode = -1;    // -1: not started, killed or timed out
  bool timedOut = false;
  std::string output;   // stdout and stderr together, cut at the limit
};

// Runs the program with the arguments (environment as the test's, plus the
// given "NAME=value" entries), its input from /dev/null. It is killed after
// `seconds`; at most `outputLimit` bytes of its output are kept, the rest
// read and dropped.
// `folder`, when not empty, is the folder it runs in.
ProgramRun RunProgramLimited(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment, int seconds, size_t outputLimit,
                             const std::string& folder = {});

// The exit code of a program run with the limits above and the test's
// environment (-1 when it did not end by itself).
int RunProgram(const std::string& program, const std::vector<std::string>& args);

// LinuxCNC's standalone G-code interpreter, unpacked (not installed) into
// `folder` from the Debian packages on the first call: the path of its
// program, or "" with the reason in `why` when it cannot be had.
std::string FindRs274(const std::string& folder, std::string& why);

// Runs rs274 on the program with the tool table; "" when it read the
// whole program without an error, else what it said.
std::string CheckWithRs274(const std::string& rs274, const std::string& program, const std::string& toolTable);
