// CGlypheryApp: the Unicode text program. Each start serves one request
// that a requesting program left on the clipboard under the exchange's
// format: read the request, install the requester's units, show the dialog
// of the command, write the answer back under the same format and end.
// Started by hand (no request waiting) it shows its notice and ends.
//
// The request's records live in the application object from reading to
// writing; an answer repeats the command and carries each answer record at
// its fixed size, so every field a dialog does not touch goes back as it
// came (the requester's own words among them).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "core/WinApp.h"
#include "unicodex/UnicodeExchange.h"

class CArchive;
class CComboWnd;

namespace glyphery {

class CGlypheryApp : public CWinApp {
 public:
  CGlypheryApp();
  ~CGlypheryApp() override;

  // The program's whole life; false, so that the program ends.
  virtual bool InitInstance();
  // Frees what is left of a request; the exit code.
  virtual int ExitInstance();

  // Reads (loading archive) or writes (storing archive) the stream. A
  // command outside 4097 to 4101 is transferred alone. On loading the
  // request's records replace the application's; false, with nothing kept,
  // when the stream is refused: a record of another length than its own, a
  // layer entry size other than 132, counts or name lengths beyond the
  // stream. An archive that ends early throws.
  bool SerializeExchange(CArchive& ar, DWORD& command);
  // The request on the clipboard; false without a message when there is
  // none, with message 107 when the clipboard cannot be opened and 106
  // when its data cannot be got or read.
  bool ReadExchange(DWORD& command);
  // The answer onto the clipboard, replacing only the exchange's format;
  // message 107 when the clipboard cannot be opened.
  bool WriteExchange(DWORD command);

  // Runs the dialog of a command read, writes the answer and frees the
  // request. Nothing for a command outside 4097 to 4101.
  void Dispatch(DWORD command);

  // The dialogs of the commands: each works on the application's records
  // and gives the dialog's result.
  virtual int RunWelcomeDialog(int kind);
  virtual int RunPrecisionText();
  virtual int RunNcEngraveSheet();
  virtual int RunEngraveText();
  // The notice of a start by hand.
  virtual void ShowNotice();

  bool AddLayer(std::unique_ptr<LAYERDATA> layer);
  bool AddContourName(const CString& name);
  // Adds the contour names to the combo box in list order; false at the
  // first one the combo box refuses.
  bool FillContourCombo(CComboWnd& combo) const;
  // Whether the text is a contour name, letter case ignored.
  bool IsContourName(const char* text) const;
  void FreeLayers();
  void FreeRecords();

  // Installs the request's unit record into the number fields.
  void InstallUnits() const;

  UINT GetFormat() const { return m_nFormat; }
  PRECISIONTEXTDATA* GetTextRecord() const { return m_pText.get(); }
  NCENGRAVEDATA* GetNcEngraveRecord() const { return m_pNcEngrave.get(); }
  ENGRAVETEXTDATA* GetEngraveRecord() const { return m_pEngrave.get(); }
  WELCOMEDATA* GetWelcomeRecord() const { return m_pWelcome.get(); }
  UNITSDATA* GetUnitsRecord() const { return m_pUnits.get(); }
  const std::vector<std::unique_ptr<LAYERDATA>>& GetLayers() const { return m_layers; }
  const std::vector<CString>& GetContourNames() const { return m_contourNames; }

 private:
  bool Load(CArchive& ar, DWORD command);

  UINT m_nFormat = 0;
  std::unique_ptr<PRECISIONTEXTDATA> m_pText;
  std::unique_ptr<NCENGRAVEDATA> m_pNcEngrave;
  std::unique_ptr<ENGRAVETEXTDATA> m_pEngrave;
  std::unique_ptr<WELCOMEDATA> m_pWelcome;
  std::unique_ptr<UNITSDATA> m_pUnits;
  std::vector<std::unique_ptr<LAYERDATA>> m_layers;
  std::vector<CString> m_contourNames;
};

// A fixed text array of a record as UTF-8, read up to its size when it has
// no terminator.
CString RecordText(const char16_t* text, size_t capacity);
template <size_t N>
CString RecordText(const char16_t (&text)[N]) {
  return RecordText(text, N);
}
// A UTF-8 text into a fixed array, cut to its size - 1 units.
void SetRecordText(char16_t* text, size_t capacity, const char* value);
template <size_t N>
void SetRecordText(char16_t (&text)[N], const char* value) {
  SetRecordText(text, N, value);
}

}  // namespace glyphery
