// CStringUtils: fields of a text split at one separator character (all
// static).
//
// A text holds one field more than it has separators: "a|b" has two, "a"
// one, "" one (empty), "a|" two (the second empty). With the line-feed
// separator a carriage return that ends a field is not part of it, so texts
// with Windows line ends split into the same lines.
#pragma once

#include "core/CString.h"

class CStringUtils {
 public:
  // The index-th field (from 0); false and an empty field past the last.
  static bool GetLine(const char* text, int index, CString& field, char separator = '\n');
  static CString GetLine(const char* text, int index, char separator = '\n');
  static int GetLineCount(const char* text, char separator = '\n');
  // Replaces the index-th field; false when there is no such field.
  static bool SetLine(CString& text, int index, const char* field, char separator = '\n');
  // Appends a field, with a separator when the text is not empty.
  static void MergeLine(CString& text, const char* field, char separator = '\n');

  // Character edits in place; positions outside the text change nothing.
  static void InsertChar(CString& text, int index, char ch);
  static void DeleteChar(CString& text, int index);
  // Replaces every `from` by `to`; returns how many.
  static int ReplaceChar(CString& text, char from, char to);
};
