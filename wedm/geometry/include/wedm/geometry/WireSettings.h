// wedm::IWireSettings: the user settings the wire-EDM engine reads, asked
// of the program's settings store. The defaults are those a fresh
// installation reads.
#pragma once

#include <cstdint>

#include "core/Types.h"

namespace wedm {

class IWireSettings {
 public:
  virtual ~IWireSettings() = default;

  // The preference flags word (Defaults/"Preferences").
  virtual uint32_t GetPreferences() const = 0;
  // The option word copied into every span made (Defaults/"Wire Mode").
  virtual int GetWireMode() const = 0;
  // Defaults/"Animate Tolerance".
  virtual double GetAnimateTolerance() const = 0;
  // Dialogs/"Stacked Tabs".
  virtual int GetStackedTabs() const = 0;
  // Screen colour 1..16 ("Screen Colors"/"Color %.2d").
  virtual COLORREF GetScreenColor(int number) const = 0;
  // "Tuning Parameters"/"TangentTolerance".
  virtual double GetTangentTolerance() const = 0;
};

// What the settings read when nothing is stored.
namespace wire_defaults {
constexpr uint32_t kPreferences = 0x7C7014;
constexpr int kWireMode = 2;
constexpr double kAnimateTolerance = 5.0;
constexpr int kStackedTabs = 1;
constexpr double kTangentTolerance = 0.0001;
// The tangent tolerance that replaces a stored value not above 0.
constexpr double kTangentToleranceRepair = 0.00001;
// The screen colours contours are drawn in.
constexpr int kContourColour = 2;
constexpr int kNoteColour = 11;
constexpr int kXYContourColour = 14;
constexpr int kUVContourColour = 15;
// Screen colour number 1..16; 0 for any other number.
COLORREF ScreenColor(int number);
}  // namespace wire_defaults

}  // namespace wedm
