// The rows of the program's operation list, kept apart from the list
// control so that the list view, its printing and the tests share them:
// one row per operation of the document's program list, in program order,
// with its label, icon, state image and program-list position; the
// document's update hints; reordering by drag; and the clipboard block of
// copied operations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CString.h"
#include "core/Collections.h"
#include "core/Document.h"
#include "core/Types.h"
#include "forms/OperationImages.h"

class CArchive;
class CHint;
class CNC_Data;
class COmbrixDoc;

enum : UINT {
  IDS_PROG_CLIPBOARD_EMPTY = 106,        // "Nie udało się pobrać danych schowka!"
  IDS_PROG_CLIPBOARD_OPEN = 107,         // "Nie można otworzyć Schowka."
  IDS_PROG_NOTHING_SELECTED = 33491,     // "Nie wybrano żadnych elementów."
  IDS_PROG_INSERT_NEEDS_ROW = 33492,
  IDS_PROG_TOO_MANY_SELECTED = 33493,
  IDS_PROG_MACRO_EMPTY = 33726,
  IDS_PROG_NO_MACRO_COPY = 33751,
  IDS_PROG_INSERT_BEFORE = 34435,
  IDS_PROG_DELETE_ONE = 34454,
  IDS_PROG_EXPAND_MACRO = 34476,
  IDS_PROG_LIST_TIP = 34627,
};

// The name the operations' clipboard format is registered under.
inline constexpr const char* kOperationsFormatName = "Tessaly CAM V12";

// State images of a row (1-based into the state image list).
enum : int {
  PROG_STATE_DISABLED = 1,
  PROG_STATE_ENABLED = 2,
  PROG_STATE_CURRENT_DISABLED = 3,
  PROG_STATE_CURRENT_ENABLED = 4,
  PROG_STATE_STOPPED = 5,
};

// Hints the list reacts to besides the document's own.
enum : LPARAM {
  HINT_PROG_APPENDED = 12,
  HINT_PROG_INSERTED = 14,
  HINT_PROG_REFRESH = 22,
  HINT_PROG_STOPPED_AT = 25,
  HINT_PROG_RUN_RANGE = 30,
  HINT_PROG_PRINT = 32,
  HINT_PROG_SELECTED = 102,
};

// "% 3d, %s": the 1-based row number and the operation's description.
CString FormatProgRow(int row, CNC_Data& operation);

struct CProgRow {
  CString text;
  int image = 0;
  POSITION pos = nullptr;
  int state = PROG_STATE_DISABLED;
  bool selected = false;
};

class CProgRows {
 public:
  explicit CProgRows(COmbrixDoc& doc) : m_doc(doc) {}
  COmbrixDoc& Document() const { return m_doc; }

  std::vector<CProgRow>& Rows() { return m_rows; }
  const std::vector<CProgRow>& Rows() const { return m_rows; }
  int GetCount() const { return static_cast<int>(m_rows.size()); }

  // One row per operation of the program list, in order.
  void Fill();
  CProgRow BuildRow(int row, POSITION pos) const;
  void Append(POSITION pos);
  // Rewrites the rows in place from the program list's head (renumbering
  // them); adds and removes none.
  void RefreshRows();
  int FindRow(POSITION pos) const;
  CNC_Data* GetOperation(int row) const;
  // The selected rows, first to last.
  std::vector<int> GetSelection() const;

  // Flips the row's check image and its operation's enabled flag; the
  // document is not marked modified.
  void ToggleEnabled(int row);
  void SetSelectionEnabled(BOOL enabled);
  // A drag step: the row moves to another index and its label carries "*"
  // behind the comma; the program is not touched.
  void MoveRow(int from, int to);
  // The drop: the program list takes the rows' order (also when nothing
  // moved), the document is marked modified and the rows are renumbered.
  // FALSE when memory ran out; the program is then as it was.
  BOOL CommitOrder();

  // The answer of the several-rows delete question that deletes this row
  // and every further one without asking.
  static constexpr int kYesToAll = 33248;
  // The question of a delete with several rows selected: IDYES, IDNO or
  // kYesToAll. The view shows its three-button dialog; without one each row
  // is asked with Yes and No.
  std::function<int(const CString& text)> m_askYesNoAll;
  // Deletes the selected operations from the last to the first, asking per
  // row; the number deleted (after message 33491 with none selected: 0).
  int DeleteSelection();
  // Switches the document's insert-before mode off, or on at the one
  // selected row after the question.
  void ToggleInsertBefore();

  // Sends the other views hint 30 with the first and the last selected
  // rows' operations (the graphics view runs that range).
  void ExecuteSelection();
  // Expands the first selected plug-in operation the user agrees to: its
  // operations go before it and it leaves the program. One per call; TRUE
  // when one was expanded.
  BOOL ExpandMacros();

  // The block this list last put on the clipboard (empty: none).
  std::string m_written;
  // On the list's end: empties the clipboard while it still holds the
  // block this list wrote, so that no block outlives its window; a block
  // written since by another list stays.
  void ReleaseClipboard();

  // The document's update hints; true when the hint was one of the list's.
  // Hint 102 stores the first selected row's position (or none) into the
  // hint's first value.
  bool OnUpdate(LPARAM hint, CHint* data);

 private:
  COmbrixDoc& m_doc;
  std::vector<CProgRow> m_rows;
};

using COperationCopies = std::vector<std::unique_ptr<CNC_Data>>;

// The clipboard block of operations in the archive form the program file
// uses for its operation lists. Storing throws what the archive throws.
std::string StoreOperationsBlock(COmbrixDoc& doc, const std::vector<CNC_Data*>& operations);
// Reads a block; a block cut short or naming a class that is no operation
// throws the archive's exception, and nothing is returned then. Each
// operation read is given the document's machine tool.
COperationCopies LoadOperationsBlock(COmbrixDoc& doc, std::string_view block);

// Copy: fresh copies of the selected rows' operations put on the clipboard
// (a plug-in operation is skipped with a warning unless the settings allow
// copying it). FALSE after the message when nothing is selected or the
// clipboard cannot be opened.
BOOL CopyOperations(CProgRows& rows);
// Paste: none selected appends, one inserts before it, two or more is an
// error; each paste inserts fresh copies. The number of operations
// inserted, -1 after a message.
int PasteOperations(CProgRows& rows);
// The clipboard format id of the operations' block.
UINT GetOperationsFormat();
