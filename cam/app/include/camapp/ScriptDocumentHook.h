// How the main frame reaches the script editor's document: the script
// editor fills these in when it comes; until then editing a script does
// nothing and running one asks no save question.
#pragma once

#include <functional>

struct CScriptDocumentHook {
  // Opens the script file in the editor: a new script document when none is
  // open, else the open one asked to save its changes, emptied, loaded with
  // the file and its frame restored.
  std::function<void(const char* path)> edit;
  // The open script document asked to save its changes (the usual
  // save-if-modified question); nothing when none is open.
  std::function<void()> saveModified;
};

inline CScriptDocumentHook& ScriptDocumentHook() {
  static CScriptDocumentHook hook;
  return hook;
}
