// Starting other programs: the suite's own programs, outside programs such
// as the text editor, and the desktop's opener for documents, folders and
// web addresses. A program always gets its arguments as a vector; no
// command line ever passes through a shell, so no text from a file or a
// user can change which program runs or add a command.
//
// The programs name what they start in the older platform's words
// ("Notepad", "Velder.exe", "Cmd.exe"). ResolveProgram turns such a name
// into the command that runs it here, from a table in the settings store
// that the installation or the user may fill, then from built-in defaults,
// then from the installation folder.
#pragma once

#include <string_view>
#include <vector>

#include "core/CString.h"

namespace process {

using ArgList = std::vector<CString>;

// Splits a command line into its items by the quoting rule of
// CFolder::Quote (the usual rule of the older platform's command lines):
// items are separated by blanks and tabs; a double quote begins or ends a
// part in which blanks belong to the item; 2n backslashes before a double
// quote give n backslashes and the quote begins or ends such a part, 2n+1
// give n backslashes and a quote character; other backslashes are kept as
// they are. "" is an empty item.
ArgList SplitCommandLine(std::string_view line);

struct LaunchOptions {
  // The program's working folder; empty: the caller's.
  CString workingFolder;
  // Wait until the program ends; meanwhile painting and timers go on but
  // no keyboard or mouse input is taken (CEventPump::PumpWithoutInput).
  bool wait = false;
};

struct LaunchResult {
  bool started = false;
  // The system's error number when the program could not be started.
  int error = 0;
  int pid = 0;
  // After a wait: whether the program ended by itself and its exit status
  // (when it was ended by a signal, exited is false).
  bool exited = false;
  int exitCode = -1;
  // After a wait: the signal that ended the program, 0 when none did (a
  // wait that failed leaves exited false and this 0).
  int termSignal = 0;
};

// Starts program with the arguments that follow it. A program without a
// separator is looked up along PATH; a path may be written in the older
// platform's form (backslashes, any letter case), so is the working folder.
// A program that is not waited for is reaped when it ends.
LaunchResult Launch(const char* program, const ArgList& args, const LaunchOptions& options = {});
// The same with the program as the first item.
LaunchResult Launch(const ArgList& commandLine, const LaunchOptions& options = {});

// The system's text for an error number of a failed start.
CString ErrorText(int error);

// The settings key of the program table: each text value is named by a
// program name and holds the command line (split by SplitCommandLine) that
// runs it here, for instance Notepad = "/usr/bin/mousepad". The current
// user's table is asked first, then the machine's.
constexpr const char* kProgramTableKey = "Software\\Corvane Tessaly\\Common\\Programs";
// The table's name of the desktop's opener (built-in default "xdg-open").
constexpr const char* kOpenerName = "Opener";

// The command that runs a program name here, empty when nothing does.
// Names are compared without regard to case, and "Notepad" and
// "Notepad.exe" are the same name. In this order:
//   1. the program table (a command whose program cannot be found counts
//      as missing);
//   2. the built-in defaults: Notepad → a desktop text editor, Calc.exe →
//      a calculator, Explorer.exe → the opener, Cmd.exe → the terminal;
//   3. a name of the suite: the installed program of that name, with or
//      without ".exe", in the installation folder;
//   4. the name, without ".exe", along PATH.
ArgList ResolveProgram(const char* name);

// Starts a program by its name (ResolveProgram) with further arguments.
// Not found: started false and error ENOENT.
LaunchResult LaunchProgram(const char* name, const ArgList& args, const LaunchOptions& options = {});

// Opens a document, folder or web address with the desktop's opener,
// which chooses the program; the target is its one argument. Not waited.
LaunchResult OpenWithDesktop(const char* target);

// The full path of an executable file: a path as given (resolved without
// regard to case), a bare name along PATH. Empty when there is none.
CString FindExecutable(const char* program);

}  // namespace process
