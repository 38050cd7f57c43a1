// The CAD program's preferences as the drawing model reads them: thin typed
// accessors over the settings store under "Software\Corvane Tessaly\CAD"
// (entries shared by the suite's programs under "...\Common"). Every getter
// reads the store anew and every setter writes at once; only the two option
// words are cached, and they are written back by SaveOptions/SaveOptionsEx.
//
// The model reaches the accessors through VelderSettings(). Until the
// application object installs its own, a built-in instance answers.
#pragma once

#include "core/CString.h"
#include "core/Settings.h"
#include "core/Types.h"

class CVelderSettings {
 public:
  // The cached word of an option set that has not been read yet.
  static constexpr DWORD kNotLoaded = 0x80000000u;
  static constexpr DWORD kDefaultOptions = 0x106C31FFu;
  static constexpr DWORD kDefaultOptionsEx = 0x1163u;

  // Standards of the new-drawing defaults.
  enum Standard : int { kStandardISO = 0, kStandardUS = 1 };
  // The ellipse-segment item of the defaults (a count, not a length).
  static constexpr int kEllipseSegments = 32;

  // Registry key "Corvane Tessaly", profile "CAD".
  CVelderSettings();
  virtual ~CVelderSettings() = default;
  CVelderSettings(const CVelderSettings&) = delete;
  CVelderSettings& operator=(const CVelderSettings&) = delete;

  CAppProfile& Profile() { return m_profile; }

  // --- option words ("Settings", "Options" and "OptionsEx")
  void LoadOptions();
  BOOL SaveOptions();
  void LoadOptionsEx();
  BOOL SaveOptionsEx();
  // TRUE when any bit of mask is set; loads the word first while it still
  // carries kNotLoaded.
  BOOL GetOption(DWORD mask);
  BOOL GetOptionEx(DWORD mask);
  // Sets or clears the mask's bits in the cached word only; returns on.
  BOOL SetOption(DWORD mask, BOOL on);
  BOOL SetOptionEx(DWORD mask, BOOL on);
  // The cached words as they stand (kNotLoaded before the first load).
  DWORD GetOptionsWord() const { return m_nOptions; }
  DWORD GetOptionsExWord() const { return m_nOptionsEx; }
  // Marks both words as not loaded, as start-up does before loading them.
  void ResetOptions() { m_nOptions = m_nOptionsEx = kNotLoaded; }

  // --- new-drawing defaults, in millimetres (section "Defaults")
  // standard kStandardUS reads the US set, anything else the ISO set; an
  // unknown item reads as 0 and is not written.
  double GetDefaultValue(int standard, int item);
  BOOL SetDefaultValue(int standard, int item, double value);
  double GetDefaultUS(int item);
  double GetDefaultISO(int item);
  BOOL SetDefaultUS(int item, double value);
  BOOL SetDefaultISO(int item, double value);

  // "Spline Tolerance": a text holding a real, "0.01" by default.
  double GetSplineTolerance();
  BOOL SetSplineTolerance(double tolerance);

  // --- section "Defaults"
  COLORREF GetMarkerColor();
  int GetFontSelection();
  BOOL SetFontSelection(int selection);
  int GetCharset();
  COLORREF GetPaperColor();
  COLORREF GetPenColor();
  // 0 metric, 1 inch; by default what the user's locale measures in.
  int GetDefaultUnits();
  // The paper name of a standard: "A4" (ISO) or "C" (US) by default.
  CString GetDefaultDescription(int standard);
  int GetDimensionFormat(int defaultFormat);

  // --- section "Defaults\NC"
  int GetNcOptions();
  BOOL SetNcOptions(int options);
  CString GetNcPostProcessor();
  CString GetNcOutputFolder();
  CString GetNcOutputExt();

  // --- section "User"
  CString GetUserName();
  CString GetUserCompany();

  // --- folders (section "Folders")
  CString GetDrawingsFolder();
  // CorvaneWorks/Drawings under the documents folder when that exists,
  // else the documents folder.
  static CString GetDefaultDrawingsFolder();

  // --- unit display of the value dialogs (section "Dialogs"); units 0
  // millimetre, 1 inch, 2 the user's own, any other value millimetre
  int GetDecimalPlaces(int units);
  CString GetUnitsDescriptor(int units);
  int GetDensityDecimalPlaces(int units);
  CString GetDensityUnitsDescriptor(int units);
  int GetAngleDecimalPlaces();
  CString GetAngleUnitsDescriptor();

  // --- shared with the suite's other programs ("Common")
  int GetUnicodeEnable();

  // Whether the user's locale measures in metric units (LC_MEASUREMENT,
  // LC_ALL, LANG: a US territory measures in inches).
  static bool LocaleIsMetric();

 private:
  void LoadWord(const char* entry, DWORD defaultValue, DWORD& word);
  BOOL SaveWord(const char* entry, DWORD word);
  double ReadDefault(bool us, int item);
  BOOL WriteDefault(bool us, int item, double value);

  CAppProfile m_profile;
  DWORD m_nOptions = kNotLoaded;
  DWORD m_nOptionsEx = kNotLoaded;
};

// The accessors in use, and the installation of another set (the
// application object's); nullptr returns to the built-in one. Returns the
// set it replaces.
CVelderSettings& VelderSettings();
CVelderSettings* SetVelderSettings(CVelderSettings* settings);
