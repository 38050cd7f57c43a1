/*
 * Carries out the program operations that set feeds, run the spindle, switch coolant, change tools
 * and define tools on mills and lathes. Values travel three ways: Edit copies them into a dialog's
 * fields and takes them back on OK, Execute hands them to the machine object pMcn, and the Fields
 * tables and Serialize methods lay them out in an archive. Two constructors also build a tool
 * selection and a tool definition from records of older files. Feeds go to the machine per minute,
 * so CNC_FeedrateEx1, which stores them per revolution in mode 0, multiplies them out first.
 * Execute does nothing without a machine, and failures that must end a run are signalled through
 * the shared g_AbortFlag.
 */
#include "ncops/NcToolOps.h"

#include <string>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "toolpath/Geometry.h"

// The second argument names the base class. CNC_FeedrateEx sits under CNC_Feedrate, but
// CNC_FeedrateEx1 sits directly under CNC_Data, so code that handles a CNC_Feedrate does not cover
// it.
IMPLEMENT_SERIAL(CNC_Feedrate, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_FeedrateEx, CNC_Feedrate, 1)
IMPLEMENT_SERIAL(CNC_FeedrateEx1, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Spindle, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Coolant, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_SelectTool, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_DefineTool, CNC_Data, 1)

namespace {

// Tested only when loading: a file of version 8 goes through CNC_Spindle::OlderFields, one of
// version 9 through the full table. Raising it would make files already stored in the full layout
// be read with the short one.
constexpr int kSpindleFormatVersion = 9;  // documents from here on store the spindle mode
constexpr int kContourType = 2;
// Metres per foot as the older files converted surface speeds (just below
// 0.3048).
constexpr double kOlderSurfaceFactor = 0.30479999999999996;

// The static's initialiser runs on the first call only, so the strings are registered once however
// often this is called. The comma expression just supplies a value to initialise it with.
void EnsureMessages() {
  static const bool registered = (RegisterNcToolOpsMessages(), true);
  (void)registered;
}

// Registration has to come before the lookup, because the ids used here are added to the table at
// run time.
CString Text(UINT id) {
  EnsureMessages();
  return LoadResString(id);
}

// With no machine the result is MACHINE_NONE, which sends the switches in the Edit methods to
// their default branch, where they cancel without opening a dialog.
int MachineKind(const CMachineTool* pMcn) { return pMcn ? pMcn->nMachineType : MACHINE_NONE; }

// value / speed, 0 for a speed of 0.
double PerRevolution(double value, double speed) { return speed != 0.0 ? value / speed : 0.0; }
// The plunge per revolution the feed dialogs show: 0 unless both are above 0.
double PlungePerRevolution(double plunge, double speed) {
  return speed != 0.0 && plunge > 0.0 ? plunge / speed : 0.0;
}

// The milling feed dialog over feeds per minute, with both per revolution.
CFeedFields FeedFieldsPerMinute(double speed, int mode, double feed, double plunge) {
  // A feed of 400 and a plunge of 100 at speed 2000 show as 0.2 and 0.05 per revolution. At speed
  // 0 both show as 0 instead of dividing by zero.
  CFeedFields fields;
  fields.dSpindleSpeed = speed;
  fields.nFeedMode = mode;
  fields.dFeedPerMin = feed;
  fields.dPlungePerMin = plunge;
  fields.dFeedPerRev = PerRevolution(feed, speed);
  fields.dPlungePerRev = PlungePerRevolution(plunge, speed);
  return fields;
}

// The dialog over its fields; on OK take(fields), pick request 0 and 1;
// anything else changes nothing and gives 2.
template <class Fields, class Take>
int EditFields(CNcDocument* pDoc, Fields& fields, int& pickRequest, Take take) {
  // The dialog works on the caller's fields object, not on the operation, so a cancelled dialog
  // needs no undo. Values reach the operation only inside take, and pickRequest also keeps its
  // value on a cancel.
  if (RunNcDialog(pDoc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  take(fields);
  pickRequest = 0;
  return NC_DIALOG_OK;
}

// The machine kind of the document an archive belongs to, else that of the
// operation's machine tool.
int DocumentMachineKind(const CArchive& ar, const CNC_Data& op) {
  // A dynamic_cast of a null pointer gives null, so an archive without a document, or with a
  // document of another class, falls through to the operation's own machine.
  if (auto* doc = dynamic_cast<CNcToolDocument*>(dynamic_cast<CNcDocument*>(ar.m_pDocument)))
    return doc->GetMachineKind();
  return MachineKind(op.pMcn);
}

}  // namespace

CNcToolDocument* GetNcToolDocument(CNcDocument* pDoc) { return dynamic_cast<CNcToolDocument*>(pDoc); }

bool CNcToolDocument::GetGeometryExtent(const char* name, int typeMask, C3dRect& extent) {
  // A null or empty name counts as not found and is never looked up. On a false return extent
  // keeps whatever the caller had in it.
  const CGeometry* geometry = name && *name ? FindGeometry(name, typeMask) : nullptr;
  if (!geometry) return false;
  geometry->GetExtent(extent);
  return true;
}

void RegisterNcToolOpsMessages() {
  // Each entry is an id, a quoted text and a line end. The ids are plain numbers here and must
  // agree with the IDS_OP_ constants passed to Text and ShowErrorMessage. The doubled backslash in
  // the feed per rev message puts a backslash and an n into the entry; a real line end there would
  // split it.
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
      "33344 \"ConstSpinSpeed\"\n"
      "33345 \"ConstSurfSpeed\"\n"
      "33408 \"Aclw\"\n"
      "33412 \"Clw\"\n"
      "33657 \"The feedrate is programmed in units per rev, but the spindle is stopped\\nThe spindle speed must "
      "be greater than zero to use feed per rev.\"\n"
      "33792 \"FPM\"\n"
      "33793 \"FPR\"\n");
}

// ---------------------------------------------------------------------------
// CNC_Feedrate

std::span<const NcField> CNC_Feedrate::Fields() {
  // The table is static, so the returned span stays valid after the call. The same holds for the
  // other Fields methods.
  static constexpr NcField kFields[] = {FieldOf<&CNC_Feedrate::dFeed>(), FieldOf<&CNC_Feedrate::dPlungeFeed>()};
  return kFields;
}

// This operation has no feed mode of its own: the dialog opens in mode 1, per minute, and only the
// two per-minute values are taken back.
int CNC_Feedrate::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  CFeedFields fields = FeedFieldsPerMinute(pMcn ? pMcn->dblSpindleSpeed : 0.0, 1, dFeed, dPlungeFeed);
  return EditFields(pDoc, fields, pickRequest, [&](const CFeedFields& f) {
    dFeed = f.dFeedPerMin;
    dPlungeFeed = f.dPlungePerMin;
  });
}

void CNC_Feedrate::Execute(CNcDocument* pDoc) {
  // pMcn is tested first, so BeginExecute is not called for an operation without a machine.
  if (!pMcn || !BeginExecute(pDoc)) return;
  // The machine takes spindle and feed in one call, so its saved speed and direction and its
  // current limit, mode and surface speed are passed back to it. Only the two feeds and the feed
  // mode, fixed at 1, come from here.
  pMcn->SetSpindleAndFeed(pMcn->dblSavedSpindleSpeed, pMcn->nSavedSpindleDir, pMcn->dblMaxSpindleSpeed,
                          pMcn->nSpindleMode, dFeed, dPlungeFeed, 1, pMcn->dblSurfaceSpeed);
}

void CNC_Feedrate::GetOpParameters(CString& text) { text = FormatFeedPerMin(dFeed); }

// ---------------------------------------------------------------------------
// CNC_FeedrateEx

std::span<const NcField> CNC_FeedrateEx::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_FeedrateEx::dFeed>(),
      FieldOf<&CNC_FeedrateEx::dPlungeFeed>(),
      FieldOf<&CNC_FeedrateEx::nFeedMode>(),
  };
  return kFields;
}

// dFeed and dPlungeFeed are per minute in either mode; nFeedMode only says how the feed is to be
// shown and output. The spindle speed is refreshed before the machine test, so it changes even
// when no dialog opens or the user cancels.
int CNC_FeedrateEx::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = pickOption = 0;
  dSpindleSpeed = pMcn ? pMcn->dblSpindleSpeed : 0.0;
  if (MachineKind(pMcn) != MACHINE_MILL) return NC_DIALOG_CANCEL;
  CFeedFields fields = FeedFieldsPerMinute(dSpindleSpeed, nFeedMode, dFeed, dPlungeFeed);
  return EditFields(pDoc, fields, pickRequest, [&](const CFeedFields& f) {
    dFeed = f.dFeedPerMin;
    nFeedMode = f.nFeedMode;
    dPlungeFeed = f.dPlungePerMin;
  });
}

void CNC_FeedrateEx::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  // Keeps the speed in force at this point of the program, which GetOpParameters later needs to
  // turn the feed into a per-revolution figure.
  dSpindleSpeed = pMcn->dblSavedSpindleSpeed;
  pMcn->SetSpindleAndFeed(dSpindleSpeed, pMcn->nSavedSpindleDir, pMcn->dblMaxSpindleSpeed, pMcn->nSpindleMode, dFeed,
                          dPlungeFeed, nFeedMode, pMcn->dblSurfaceSpeed);
}

void CNC_FeedrateEx::GetOpParameters(CString& text) {
  // In a mode other than 1 a feed of 400 with a spindle speed of 2000 is listed as 0.2 per
  // revolution. Until Edit or Execute has set a speed other than 0, the figure is 0.
  const CString feed = nFeedMode == 1 ? FormatFeedPerMin(dFeed) : FormatFeedPerRev(PerRevolution(dFeed, dSpindleSpeed));
  text.Format("Feed %s", feed.GetString());
}

// ---------------------------------------------------------------------------
// CNC_FeedrateEx1

std::span<const NcField> CNC_FeedrateEx1::Fields() {
  // The feed mode shares one entry with nModeHigh and comes before the feeds, unlike in
  // CNC_FeedrateEx, so the two tables cannot stand in for each other.
  static constexpr NcField kFields[] = {
      FieldPair16<&CNC_FeedrateEx1::nFeedMode, &CNC_FeedrateEx1::nModeHigh>(),
      FieldOf<&CNC_FeedrateEx1::dFeed>(),
      FieldOf<&CNC_FeedrateEx1::dPlungeFeed>(),
  };
  return kFields;
}

// Here the unit of the stored feeds depends on the mode: per revolution in mode 0, per minute
// otherwise. The dialogs show both units, so the other one is worked out from the machine's
// current spindle speed.
int CNC_FeedrateEx1::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = pickOption = 0;
  const double speed = dSpindleSpeed = pMcn ? pMcn->dblSpindleSpeed : 0.0;
  // Both units of the stored feeds, as the dialogs show them.
  const bool perRevolution = nFeedMode == 0;
  // In mode 0 a stored 0.2 at speed 1500 becomes 300 per minute; in other modes the stored values
  // are already per minute and pass through.
  CFeedFields feeds = FeedFieldsPerMinute(speed, nFeedMode, perRevolution ? dFeed * speed : dFeed,
                                          perRevolution ? dPlungeFeed * speed : dPlungeFeed);
  // The stored per-revolution values replace the ones found by dividing back. At speed 0 a stored
  // 0.2 gives 0 per minute and would come back as 0, so an OK without any change would wipe the
  // feed.
  if (perRevolution) {
    feeds.dFeedPerRev = dFeed;
    feeds.dPlungePerRev = dPlungeFeed;
  }
  switch (MachineKind(pMcn)) {
    case MACHINE_MILL: {
      CFeedFields& fields = feeds;
      return EditFields(pDoc, fields, pickRequest, [&](const CFeedFields& f) {
        nFeedMode = f.nFeedMode;
        // The mode is taken over first because it decides which pair of dialog values to store.
        // With a mode other than 0 or 1 the stored feeds stay as they are.
        if (nFeedMode == 0) {
          dFeed = f.dFeedPerRev;
          dPlungeFeed = f.dPlungePerRev;
        } else if (nFeedMode == 1) {
          dFeed = f.dFeedPerMin;
          dPlungeFeed = f.dPlungePerMin;
        }
      });
    }
    case MACHINE_LATHE: {
      // Turning has no separate plunge feed in its dialog, so on OK the one feed goes into both
      // fields, in the unit of the chosen mode.
      CFeedTurnFields fields;
      fields.dSpindleSpeed = speed;
      fields.pMachine = pMcn;
      fields.nFeedMode = nFeedMode;
      fields.dFeedPerMin = feeds.dFeedPerMin;
      fields.dFeedPerRev = feeds.dFeedPerRev;
      return EditFields(pDoc, fields, pickRequest, [&](const CFeedTurnFields& f) {
        nFeedMode = f.nFeedMode;
        if (nFeedMode == 0)
          dFeed = dPlungeFeed = f.dFeedPerRev;
        else if (nFeedMode == 1)
          dFeed = dPlungeFeed = f.dFeedPerMin;
      });
    }
    default:
      return NC_DIALOG_CANCEL;
  }
}

void CNC_FeedrateEx1::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc, FALSE)) return;
  dSpindleSpeed = pMcn->dblSavedSpindleSpeed;
  // Works on copies: the fields must keep their per-revolution values, or each further run would
  // multiply them by the speed again.
  double feed = dFeed, plunge = dPlungeFeed;
  if (nFeedMode == 0) {
    // A feed per revolution has no per-minute value on a stopped spindle. Written as a negated
    // comparison, the test also catches a speed that is not a number.
    if (!(dSpindleSpeed > 0.0)) {
      // The message is shown by id and does not go through Text, so the strings have to be
      // registered here first.
      EnsureMessages();
      ShowErrorMessage(IDS_OP_FEED_PER_REV_STOPPED);
      // Tells the running program to stop; returning alone would end just this operation. The
      // machine keeps its earlier feed.
      g_AbortFlag = true;
      return;
    }
    // For example 0.2 per revolution at 1500 gives 300. The machine gets this per-minute value
    // along with nFeedMode 0, so it still knows which unit was programmed.
    feed *= dSpindleSpeed;
    plunge *= dSpindleSpeed;
  }
  pMcn->SetSpindleAndFeed(dSpindleSpeed, pMcn->nSavedSpindleDir, pMcn->dblMaxSpindleSpeed, pMcn->nSpindleMode, feed,
                          plunge, nFeedMode, pMcn->dblSurfaceSpeed);
}

void CNC_FeedrateEx1::GetOpParameters(CString& text) {
  // No spindle speed is needed, since the stored value is already in the unit of its mode.
  const CString feed = nFeedMode == 0 ? FormatFeedPerRev(dFeed) : FormatFeedPerMin(dFeed);
  text.Format("Feed %s", feed.GetString());
}

// ---------------------------------------------------------------------------
// CNC_Spindle

std::span<const NcField> CNC_Spindle::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Spindle::nDirection>(), FieldOf<&CNC_Spindle::nSpindleMode>(),  FieldOf<&CNC_Spindle::bOn>(),
      FieldOf<&CNC_Spindle::dSpeed>(),     FieldOf<&CNC_Spindle::dSurfaceSpeed>(),
  };
  return kFields;
}

// The layout without spindle mode and surface speed, read by Serialize from files before
// kSpindleFormatVersion. Its order is fixed by those files and must not follow changes to Fields.
std::span<const NcField> CNC_Spindle::OlderFields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Spindle::nDirection>(),
      FieldOf<&CNC_Spindle::bOn>(),
      FieldOf<&CNC_Spindle::dSpeed>(),
  };
  return kFields;
}

void CNC_Spindle::Serialize(CArchive& ar) {
  // Storing takes this branch whatever the version, so the short layout is only ever read.
  if (ar.IsStoring() || NcArchiveFileVersion(ar) >= kSpindleFormatVersion) {
    CNcOperation::Serialize(ar);
    return;
  }
  // Reads into a copy and assigns it at the end, so an exception during reading leaves this object
  // as it was. The two values absent from the short layout are set to 0, which stands for a
  // constant spindle speed.
  CNC_Spindle loaded(*this);
  SerializeFieldTable(ar, loaded, OlderFields());
  loaded.dSurfaceSpeed = 0.0;
  loaded.nSpindleMode = 0;
  *this = loaded;
}

int CNC_Spindle::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  switch (MachineKind(pMcn)) {
    case MACHINE_MILL: {
      CSpindleFields fields;
      fields.dSpeed = dSpeed;
      fields.bOn = bOn;
      // A direction other than 1 counts as clockwise and comes back as 0 on OK, so after the
      // milling dialog nDirection is 0 or 1.
      fields.bClockwise = nDirection != 1;
      return EditFields(pDoc, fields, pickRequest, [&](const CSpindleFields& f) {
        dSpeed = f.dSpeed;
        bOn = f.bOn;
        nDirection = f.bClockwise ? 0 : 1;
      });
    }
    case MACHINE_LATHE: {
      CSpinTurnFields fields;
      fields.dSpeed = dSpeed;
      fields.dSurfaceSpeed = dSurfaceSpeed;
      fields.nSpindleMode = nSpindleMode;
      fields.nDirection = nDirection;
      fields.bOn = bOn;
      // The speed limit and the machine's surface speed state are there for the dialog to use;
      // they belong to the machine and are not copied back on OK.
      if (pMcn) {
        fields.dMaxSpeed = pMcn->dblMaxSpindleSpeed;
        fields.bCssMachine = pMcn->nSpindleMode == 1;
      }
      return EditFields(pDoc, fields, pickRequest, [&](const CSpinTurnFields& f) {
        dSpeed = f.dSpeed;
        dSurfaceSpeed = f.dSurfaceSpeed;
        nSpindleMode = f.nSpindleMode;
        nDirection = f.nDirection;
        bOn = f.bOn;
      });
    }
    default:
      return NC_DIALOG_CANCEL;
  }
}

void CNC_Spindle::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  // Switching off needs no speed or direction, so the values stored here are ignored but kept for
  // when the spindle is switched on again.
  if (!bOn) {
    pMcn->SpindleCommand(0);
    return;
  }
  // A mill takes just speed and direction. On a lathe the mode and surface speed matter too, and
  // the call that accepts them also sets the feeds, so the machine's present feeds and feed mode
  // are handed back unchanged. Other machine types do nothing.
  if (pMcn->nMachineType == MACHINE_MILL)
    pMcn->SetSpindleSpeed(dSpeed, nDirection);
  else if (pMcn->nMachineType == MACHINE_LATHE)
    pMcn->SetSpindleAndFeed(dSpeed, nDirection, pMcn->dblMaxSpindleSpeed, nSpindleMode, pMcn->dblFeed,
                            pMcn->dblPlungeFeed, pMcn->nFeedMode, dSurfaceSpeed);
}

// ---------------------------------------------------------------------------
// CNC_Coolant

std::span<const NcField> CNC_Coolant::Fields() {
  static constexpr NcField kFields[] = {FieldOf<&CNC_Coolant::nState>()};
  return kFields;
}

// Coolant does not depend on the machine type, so unlike the feed and spindle dialogs this one
// opens even without a machine.
int CNC_Coolant::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  CCoolantFields fields;
  fields.nState = nState;
  return EditFields(pDoc, fields, pickRequest, [&](const CCoolantFields& f) { nState = f.nState; });
}

void CNC_Coolant::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  pMcn->SetCoolant(nState);
}

void CNC_Coolant::GetOpParameters(CString& text) {
  static const char* const kStates[] = {"OFF", "FLOOD", "THRU TOOL"};
  // The bounds match the three names above, so a further state needs both a name and a higher
  // limit. For a state outside 0 to 2 the caller's text is left as it was.
  if (nState >= 0 && nState <= 2) text = kStates[nState];
}

// ---------------------------------------------------------------------------
// CNC_SelectTool

CNC_SelectTool::CNC_SelectTool(int tool, int radiusOffset, int lengthOffset, double speed, double feed,
                               double plungeFeed, int coolant, int forceChange, int direction)
    : nTool(tool),
      nLengthOffset(lengthOffset),
      nRadiusOffset(radiusOffset),
      bCoolant(coolant),
      bForceChange(forceChange),
      dSpeed(speed),
      dFeed(feed),
      dPlungeFeed(plungeFeed),
      nDirection(direction) {}

// Takes one feed and uses it as plunge feed too. The radius offset comes before the length offset
// in the arguments, while the members are listed the other way round; both are int, so a swapped
// call still compiles.
CNC_SelectTool::CNC_SelectTool(int tool, int radiusOffset, int lengthOffset, double speed, double maxSpeed,
                               double feed, double surfaceSpeed, int spindleMode, int feedMode, int coolant,
                               int forceChange, int direction)
    : nTool(tool),
      nLengthOffset(lengthOffset),
      nRadiusOffset(radiusOffset),
      bCoolant(coolant),
      bForceChange(forceChange),
      dSpeed(speed),
      dMaxSpeed(maxSpeed),
      dFeed(feed),
      dPlungeFeed(feed),
      dSurfaceSpeed(surfaceSpeed),
      nDirection(direction),
      nSpindleMode(spindleMode),
      nFeedMode(feedMode) {}

// Builds a selection from an older record. The feed is a length per minute and is scaled to the
// document's units; the spindle speed is not. Records of kind 8 also carry surface speed, maximum
// speed, plunge percentage and spindle mode; for other kinds these keep the values of Reset or
// follow from the feed.
CNC_SelectTool::CNC_SelectTool(const CNcLegacyRecord& record, double scale, int machineType) {
  Reset();
  bCoolant = record.Word(2);
  nTool = record.Word(3);
  nRadiusOffset = record.Word(4);
  nLengthOffset = record.Word(5);
  dFeed = record.Float(3) * scale;
  dSpeed = record.Float(4);
  nDirection = record.Word(0) != 0;
  if (record.nKind != 8) {
    dPlungeFeed = dFeed;
    // The older word counts the other way round: 0 there means per minute, which is mode 1 here.
    nFeedMode = record.Word(1) == 0 ? 1 : 0;
  } else {
    // Surface speed is in feet, not inches, so it cannot use scale itself. A scale above 1 only
    // shows that inch data is being turned metric: with scale 25.4, a stored 100 becomes about
    // 30.48. Otherwise the value is kept.
    dSurfaceSpeed = scale > 1.0 ? record.Float(5) * kOlderSurfaceFactor : record.Float(5);
    dMaxSpeed = record.Float(6);
    // The record holds the plunge feed as a percentage of the feed: 50 with a feed of 200 gives
    // 100. It relies on dFeed having been read and scaled above, and must not be scaled a second
    // time.
    dPlungeFeed = record.Float(7) * dFeed / 100.0;
    // One bit drives both modes. Set, it gives feed per revolution with constant surface speed (0
    // and 1); clear, feed per minute with constant spindle speed (1 and 0).
    nFeedMode = !(record.Word(1) & 1);
    nSpindleMode = record.Word(1) & 1;
  }
  // The machine type has the last word over the record: a lathe plunges at the feed, and other
  // machines cannot hold a constant surface speed.
  if (machineType == MACHINE_LATHE)
    dPlungeFeed = dFeed;
  else
    nSpindleMode = 0;
  bForceChange = 0;
}

// Zeroes every value except the feed mode, which starts at 1, per minute.
void CNC_SelectTool::Reset() {
  nTool = nLengthOffset = nRadiusOffset = bCoolant = bForceChange = 0;
  nDirection = nSpindleMode = 0;
  dSpeed = dMaxSpeed = dFeed = dPlungeFeed = dSurfaceSpeed = 0.0;
  nFeedMode = 1;
}

void CNC_SelectTool::SetToolNumbers(int tool, int radiusOffset, int lengthOffset) {
  nTool = tool;
  nRadiusOffset = radiusOffset;
  nLengthOffset = lengthOffset;
}

// Sets up a plain selection with constant spindle speed and feed per minute, dropping any surface
// speed. The maximum is set to the speed itself, and the direction just stored is returned.
int CNC_SelectTool::SetSpeedsAndFeeds(double speed, int direction, double feed, double plungeFeed, int coolant) {
  dSpeed = dMaxSpeed = speed;
  nDirection = direction;
  dFeed = feed;
  dPlungeFeed = plungeFeed;
  bCoolant = coolant;
  nSpindleMode = 0;
  nFeedMode = 1;
  dSurfaceSpeed = 0.0;
  return nDirection;
}

// Only the leading six values are in the table. Serialize handles the seventh, whose meaning
// depends on the layout, and the flags and modes after it by hand.
std::span<const NcField> CNC_SelectTool::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_SelectTool::nTool>(),         FieldOf<&CNC_SelectTool::nLengthOffset>(),
      FieldOf<&CNC_SelectTool::nRadiusOffset>(), FieldOf<&CNC_SelectTool::dSpeed>(),
      FieldOf<&CNC_SelectTool::dMaxSpeed>(),     FieldOf<&CNC_SelectTool::dFeed>(),
  };
  return kFields;
}

void CNC_SelectTool::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The document's machine kind is asked before the operation's own. The choice is stored as a
    // flag, so loading can tell the layouts apart without knowing the machine.
    const bool lathe = DocumentMachineKind(ar, *this) == MACHINE_LATHE;
    // The coolant value shares this word with the flags; bits of it outside the mask are not
    // stored. The two VALID bits tell a reader that the modes at the end of the record can be
    // relied on.
    uint32_t flags = (static_cast<uint32_t>(bCoolant) & SELECTTOOL_COOLANT_MASK) | SELECTTOOL_FEED_MODE_VALID |
                     SELECTTOOL_SPINDLE_MODE_VALID;
    if (lathe) flags |= SELECTTOOL_LATHE_LAYOUT;
    if (bForceChange) flags |= SELECTTOOL_FORCE_CHANGE;
    // A lathe selection keeps its surface speed in the plunge feed's place;
    // its plunge feed is the feed.
    SerializeFieldTable(ar, *this, Fields());
    ar << (lathe ? dSurfaceSpeed : dPlungeFeed) << flags << nDirection << nFeedMode << nSpindleMode;
    return;
  }
  // As in CNC_Spindle::Serialize, a copy is filled first so that a failed read changes nothing
  // here.
  CNC_SelectTool loaded(*this);
  double seventh = 0.0;
  uint32_t flags = 0;
  int32_t feedMode = 0, spindleMode = 0;
  SerializeFieldTable(ar, loaded, Fields());
  // Must mirror the order written above. Both modes are read even if their VALID bits are missing,
  // which keeps the archive in step for the next object; the bits only decide whether the values
  // count or the defaults 1 and 0 apply.
  ar >> seventh >> flags >> loaded.nDirection >> feedMode >> spindleMode;
  loaded.bCoolant = static_cast<int32_t>(flags & SELECTTOOL_COOLANT_MASK);
  loaded.nFeedMode = (flags & SELECTTOOL_FEED_MODE_VALID) ? feedMode : 1;
  loaded.nSpindleMode = (flags & SELECTTOOL_SPINDLE_MODE_VALID) ? spindleMode : 0;
  loaded.bForceChange = (flags & SELECTTOOL_FORCE_CHANGE) ? 1 : 0;
  // The seventh value is the surface speed in a lathe record and the plunge feed in the others.
  // Whichever is not stored is rebuilt: the lathe plunge from the feed, the surface speed as 0.
  if (flags & SELECTTOOL_LATHE_LAYOUT) {
    loaded.dSurfaceSpeed = seventh;
    loaded.dPlungeFeed = loaded.dFeed;
  } else {
    loaded.dSurfaceSpeed = 0.0;
    loaded.dPlungeFeed = seventh;
  }
  *this = loaded;
}

int CNC_SelectTool::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = pickOption = 0;
  switch (MachineKind(pMcn)) {
    case MACHINE_MILL: {
      CSelectMillingToolFields fields;
      fields.nLengthOffset = nLengthOffset;
      fields.nRadiusOffset = nRadiusOffset;
      fields.dSpeed = dSpeed;
      fields.dFeed = dFeed;
      // dFeed is per minute in both modes. The per-revolution figures are for display and are not
      // read back; 300 at speed 1500 shows as 0.2.
      fields.dFeedPerRev = PerRevolution(dFeed, dSpeed);
      fields.dPlungeFeed = dPlungeFeed;
      fields.dPlungePerRev = PerRevolution(dPlungeFeed, dSpeed);
      fields.bForceChange = bForceChange;
      fields.nDirection = nDirection;
      // The milling dialog gets just on or off, so a higher coolant value shows as 1; the lathe
      // dialog below gets the value as it is.
      fields.bCoolant = bCoolant ? 1 : 0;
      fields.nTool = nTool;
      fields.nFeedMode = nFeedMode;
      return EditFields(pDoc, fields, pickRequest, [&](const CSelectMillingToolFields& f) {
        // Milling has no separate speed limit, so the maximum follows the speed. The lathe branch
        // takes its own maximum from the dialog.
        dSpeed = dMaxSpeed = f.dSpeed;
        nRadiusOffset = f.nRadiusOffset;
        nLengthOffset = f.nLengthOffset;
        nTool = f.nTool;
        dFeed = f.dFeed;
        dPlungeFeed = f.dPlungeFeed;
        nFeedMode = f.nFeedMode;
        nDirection = f.nDirection;
        bForceChange = f.bForceChange;
        bCoolant = f.bCoolant;
      });
    }
    case MACHINE_LATHE: {
      CSelectTurningToolFields fields;
      fields.dSpeed = dSpeed;
      fields.dFeed = dFeed;
      fields.dFeedPerRev = PerRevolution(dFeed, dSpeed);
      fields.nRadiusOffset = nRadiusOffset;
      fields.nLengthOffset = nLengthOffset;
      fields.nTool = nTool;
      fields.nFeedMode = nFeedMode;
      fields.nDirection = nDirection;
      fields.dSurfaceSpeed = dSurfaceSpeed;
      fields.dMaxSpeed = dMaxSpeed;
      fields.bCoolant = bCoolant;
      fields.nSpindleMode = nSpindleMode;
      fields.bForceChange = bForceChange;
      return EditFields(pDoc, fields, pickRequest, [&](const CSelectTurningToolFields& f) {
        dSpeed = f.dSpeed;
        dFeed = dPlungeFeed = f.dFeed;
        nRadiusOffset = f.nRadiusOffset;
        nLengthOffset = f.nLengthOffset;
        nTool = f.nTool;
        nFeedMode = f.nFeedMode;
        nDirection = f.nDirection;
        dSurfaceSpeed = f.dSurfaceSpeed;
        dMaxSpeed = f.dMaxSpeed;
        bCoolant = f.bCoolant;
        nSpindleMode = f.nSpindleMode;
        bForceChange = f.bForceChange;
      });
    }
    default:
      return NC_DIALOG_CANCEL;
  }
}

// A tool change with a speed but a stopped direction would leave the spindle standing, so the
// direction becomes 0, clockwise. This alters the operation itself, so later listings show it too.
void CNC_SelectTool::FixDirection() {
  if (dSpeed != 0.0 && nDirection == SPINDLE_STOPPED) nDirection = 0;
}

// Whatever value other than 0 bCoolant holds, the machine is given state 1. pMcn is used unchecked
// here and in the two methods below; Execute has tested it by then.
void CNC_SelectTool::CoolantOn() {
  if (pMcn->nReserved == 0 && bCoolant) pMcn->SetCoolant(1);
}

// Passes the speed as its own maximum with mode 0 and no surface speed, so turning values left in
// the fields have no effect on a mill.
void CNC_SelectTool::SpindleAndFeedMill() {
  pMcn->SetSpindleAndFeed(dSpeed, nDirection, dSpeed, 0, dFeed, dPlungeFeed, nFeedMode, 0.0);
}

void CNC_SelectTool::SpindleAndFeedLathe() {
  pMcn->SetSpindleAndFeed(dSpeed, nDirection, dMaxSpeed, nSpindleMode, dFeed, dPlungeFeed, nFeedMode,
                          dSurfaceSpeed);
}

void CNC_SelectTool::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  const BOOL loaded = pMcn->IsToolLoaded(nTool, nRadiusOffset, nLengthOffset);
  // An undefined tool has been reported by the question already; going on
  // would report it again and leave a tool change without a tool.
  if (g_AbortFlag) return;
  if (pMcn->nMachineType == MACHINE_MILL)
    ExecuteMill(pDoc, loaded);
  else if (pMcn->nMachineType == MACHINE_LATHE)
    ExecuteLathe(pDoc, loaded);
}

// A tool already in place only needs speed, feed and coolant. With bForceChange set the full
// change follows all the same.
void CNC_SelectTool::ExecuteMill(CNcDocument* pDoc, BOOL loaded) {
  if (loaded) {
    SpindleAndFeedMill();
    CoolantOn();
    if (!bForceChange) return;
  }
  // PPFun is called with 1.0 here and 0.0 at the end to bracket the change. The early return lies
  // before this call, so a bracket is never left open.
  pMcn->PPFun(1000, 1.0);
  ApplyNcWorkOffset(pDoc, pMcn);
  // Both heights are read before SelectTool, so the moves and Tlccom calls below use the positions
  // that held before the change.
  const double changeZ = pMcn->GetToolChangePosition(pMcn->nTurret).z;
  const double clearZ = pMcn->dblClearPlane;
  // With no earlier tool there is nothing to retract, so the first change of a program skips the
  // move even when the option is set.
  if ((g_ToolChangeOptions & TOOLCHANGE_RETRACT) && pMcn->nLastTool != 0) {
    pMcn->Tlccom(0, clearZ);
    pMcn->GotoZ(clearZ, FALSE);
  }
  if (g_ToolChangeOptions & TOOLCHANGE_COOLANT_OFF) pMcn->SetCoolant(0);
  // The speed test avoids a stop command for a spindle that is already standing.
  if ((g_ToolChangeOptions & TOOLCHANGE_SPINDLE_STOP) && pMcn->dblSpindleSpeed != 0.0) pMcn->SpindleCommand(0);
  pMcn->SelectTool(nTool, nRadiusOffset, nLengthOffset, bForceChange);
  // Decides where Tlccom(1) comes: straight after the change at the change height, or, with the
  // option set, last of all once the tool has moved to the clear plane. Either way it is called
  // once.
  const bool tlcAtClear = (g_ToolChangeOptions & TOOLCHANGE_TLC_AT_CLEAR) != 0;
  if (!tlcAtClear) pMcn->Tlccom(1, changeZ);
  // Has to come before the spindle call, which passes nDirection on.
  FixDirection();
  SpindleAndFeedMill();
  CoolantOn();
  if (tlcAtClear) {
    pMcn->GotoZ(clearZ, FALSE);
    pMcn->Tlccom(1, clearZ);
  }
  pMcn->PPFun(1000, 0.0);
}

// The same sequence as for a mill, without the moves in Z and the Tlccom calls, and with the
// lathe's maximum, mode and surface speed. Again, a loaded tool returns before the PPFun bracket
// opens unless a change is forced.
void CNC_SelectTool::ExecuteLathe(CNcDocument* pDoc, BOOL loaded) {
  if (loaded) {
    FixDirection();
    SpindleAndFeedLathe();
    CoolantOn();
    if (!bForceChange) return;
  }
  pMcn->PPFun(1000, 1.0);
  ApplyNcWorkOffset(pDoc, pMcn);
  if (g_ToolChangeOptions & TOOLCHANGE_COOLANT_OFF) pMcn->SetCoolant(0);
  if ((g_ToolChangeOptions & TOOLCHANGE_SPINDLE_STOP) && pMcn->dblSpindleSpeed != 0.0) pMcn->SpindleCommand(0);
  pMcn->SelectTool(nTool, nRadiusOffset, nLengthOffset, bForceChange);
  FixDirection();
  SpindleAndFeedLathe();
  CoolantOn();
  pMcn->PPFun(1000, 0.0);
}

CString CNC_SelectTool::FeedText() const {
  return nFeedMode == 1 ? FormatFeedPerMin(dFeed) : FormatFeedPerRev(PerRevolution(dFeed, dSpeed));
}

void CNC_SelectTool::GetOpParameters(CString& text) {
  // The temporaries from Text and FeedText live until the end of this statement, so the pointers
  // from GetString stay valid while the text is formatted. The speed is padded to ten characters:
  // 1500 prints as one blank and 1500.0000.
  text.Format("No %d CRC %d TLC %d, Spin %10.4f %s, %s, Feed %s", nTool, nRadiusOffset, nLengthOffset, dSpeed,
              Text(nDirection == 0 ? IDS_OP_CLW : IDS_OP_ACLW).GetString(),
              Text(nSpindleMode == 1 ? IDS_OP_CONST_SURF_SPEED : IDS_OP_CONST_SPIN_SPEED).GetString(),
              FeedText().GetString());
}

void CNC_SelectTool::WriteListing(CStdioFile& file, int indent, BOOL bLayout) {
  // A negative indent is taken as 0, since it serves as a repeat count.
  const CString blanks(' ', indent > 0 ? indent : 0);
  CString name;
  GetOpName(name);
  // Ends with its own line end, so the writes below that finish with it add none. Without bLayout
  // everything goes on one line; with it the spindle part moves to a second line, four blanks
  // further in.
  const CString spindle = CString::Formatted(
      "Spin %10.4f %s, %s, Feed %s %s\n", dSpeed, Text(nDirection == 0 ? IDS_OP_CLW : IDS_OP_ACLW).GetString(),
      Text(nSpindleMode == 1 ? IDS_OP_CONST_SURF_SPEED : IDS_OP_CONST_SPIN_SPEED).GetString(),
      FeedText().GetString(), Text(nFeedMode != 0 ? IDS_OP_FPM : IDS_OP_FPR).GetString());
  const CString numbers =
      CString::Formatted("%s%s - No %d CRC %d TLC %d", blanks.GetString(), name.GetString(), nTool, nRadiusOffset,
                         nLengthOffset);
  if (!bLayout) {
    file.WriteString(CString::Formatted("%s, %s", numbers.GetString(), spindle.GetString()).GetString());
    return;
  }
  file.WriteString(CString::Formatted("%s\n", numbers.GetString()).GetString());
  file.WriteString(CString::Formatted("%s    %s", blanks.GetString(), spindle.GetString()).GetString());
}

// ---------------------------------------------------------------------------
// CNC_DefineTool

namespace {

// The 8-character name at an offset of an older record's text block,
// without trailing blanks; what lies past the block reads as zeros.
CString OlderName(std::string_view block, size_t offset) {
  // Nine characters, all zero: up to eight are copied and the last one always ends the string. The
  // bounds test in the loop stops at the end of a short block.
  char field[9] = {};
  for (size_t i = 0; i < 8 && offset + i < block.size(); ++i) field[i] = block[offset + i];
  return CString(LegacyNameToString(field));
}

// The zero-ended text at an offset of the block, ending at the block's end.
CString OlderText(std::string_view block, size_t offset) {
  // substr throws when the offset lies past the end, so such an offset gives an empty text
  // instead.
  if (offset >= block.size()) return CString();
  const std::string_view rest = block.substr(offset);
  // Without a zero in the rest, find returns npos and the whole rest is taken. The std::string
  // copy provides the closing zero that the view itself lacks.
  return CString(std::string(rest.substr(0, rest.find('\0'))).c_str());
}

// Where the values of a tool sit in an older tool record.
struct OlderToolLayout {
  // typeWord is an index for record.Word, the At members are byte offsets into the text block, and
  // the others are indices for record.Float. The rows below are filled by position, so members
  // must not be reordered without them.
  int typeWord;
  size_t nameAt, descriptionAt, drawingAt;  // descriptionAt 0: the type's own name
  int diameter, lead, length, ball, cutDepth;                         // milling floats
  int tip, zOffset, xOffset, primary, included, width, turnCutDepth;  // turning floats
};

constexpr OlderToolLayout kMillKind16 = {3, 32, 0, 24, 5, 6, 7, 10, 12, 0, 0, 0, 0, 0, 0, 0};
constexpr OlderToolLayout kMillOther = {1, 24, 120, 16, 4, 5, 6, 9, 11, 0, 0, 0, 0, 0, 0, 0};
// Lathe rows fill both groups, because the tool's kind and not the machine decides which one is
// read. The groups overlap: float 6 of a kind 17 record is the lead of a milling tool but the tip
// radius of a turning tool.
constexpr OlderToolLayout kLatheKind17 = {3, 40, 0, 32, 5, 6, 7, 10, 12, 6, 7, 8, 9, 10, 11, 13};
constexpr OlderToolLayout kLatheOther = {1, 24, 120, 16, 4, 5, 6, 9, 11, 4, 5, 6, 7, 8, 9, 11};

// An exact comparison: 180 counts, 179.9 does not. Angles come from the record unscaled, so whole
// degrees arrive unchanged.
bool IsFacingAngle(double angle) { return angle == 0.0 || angle == 180.0 || angle == 360.0; }

}  // namespace

CNC_DefineTool::CNC_DefineTool(int type, int number, double diameter, double lead, double length, double cutDepth,
                               double ballRadius, const char* description, BOOL noApproach, int turret)
    : nToolNumber(number), nTurret(turret), nApproach(noApproach ? 0 : APPROACH_RIGHT) {
  // The drawing is rebuilt last, in all three constructors, because it is made from the dimensions
  // set before it. A null description is taken as empty text.
  m_Tool.m_nKind = type;
  m_Tool.m_dDiameter = diameter;
  m_Tool.m_dLead = lead;
  m_Tool.m_dLength = length;
  m_Tool.m_dCutDepth = cutDepth;
  m_Tool.m_dRadius = ballRadius;
  m_Tool.m_strDescription = description ? description : "";
  m_Tool.RebuildDrawing(nApproach);
}

CNC_DefineTool::CNC_DefineTool(int type, int number, double tipRadius, double zOffset, double xOffset,
                               double primaryAngle, double includedAngle, double cutDepth, const char* description,
                               const char* name, const char* spare, int turret)
    : nToolNumber(number) {
  m_Tool.m_nKind = type;
  m_Tool.m_dTipRadius = tipRadius;
  m_Tool.m_dZOffset = zOffset;
  m_Tool.m_dXOffset = xOffset;
  m_Tool.m_dPrimaryAngle = primaryAngle;
  m_Tool.m_dIncludedAngle = includedAngle;
  m_Tool.m_dCutDepth = cutDepth;
  m_Tool.m_strDescription = description ? description : "";
  m_Tool.m_strName = name ? name : "";
  m_Tool.m_strSpare = spare ? spare : "";
  m_Tool.m_nHand = TOOL_HAND_RIGHT;
  m_Tool.m_dWidth = 0.0;
  // Turret 1 stays 1 and any other number, 0 included, becomes 2. The approach side goes with it:
  // rear for turret 1, front for turret 2.
  nTurret = turret == 1 ? 1 : 2;
  nApproach = turret == 1 ? APPROACH_REAR_RIGHT : APPROACH_FRONT_RIGHT;
  m_Tool.RebuildDrawing(nApproach);
}

// Converts an older tool record in steps that build on each other: choose the layout, fill the
// tool, read number, turret and side, refine the kind, then find or make the drawing. A machine
// type other than lathe is read as a mill.
CNC_DefineTool::CNC_DefineTool(const CNcLegacyRecord& record, std::string_view textBlock, int machineType,
                               double scale, CNcDocument* pDoc) {
  const bool lathe = machineType == MACHINE_LATHE;
  const OlderToolLayout& at = lathe ? (record.nKind == 17 ? kLatheKind17 : kLatheOther)
                                    : (record.nKind == 16 ? kMillKind16 : kMillOther);
  CTool& tool = m_Tool;
  tool.m_nKind = CTool::KindFromLegacyCode(lathe ? MACHINE_LATHE : MACHINE_MILL, record.Word(at.typeWord));
  tool.m_strName = OlderName(textBlock, at.nameAt);
  // Needs the kind set above, since a layout without a description takes the name of the tool
  // type.
  tool.m_strDescription = at.descriptionAt ? OlderText(textBlock, at.descriptionAt) : CTool::GetTypeName(tool.m_nKind);
  const CString drawing = OlderName(textBlock, at.drawingAt);
  // Scales to the document's units. The two angles below are read without it, as they do not
  // depend on units.
  auto length = [&](int index) { return record.Float(index) * scale; };

  if (tool.IsTurning()) {
    tool.m_dTipRadius = length(at.tip);
    tool.m_dZOffset = length(at.zOffset);
    tool.m_dXOffset = length(at.xOffset);
    tool.m_dPrimaryAngle = record.Float(at.primary);
    tool.m_dIncludedAngle = record.Float(at.included);
    tool.m_dWidth = length(at.width);
    tool.m_dCutDepth = length(at.turnCutDepth);
  } else {
    tool.m_dDiameter = length(at.diameter);
    tool.m_dLead = length(at.lead);
    tool.m_dLength = length(at.length);
    tool.m_dRadius = length(at.ball);
    tool.m_dCutDepth = length(at.cutDepth);
  }

  if (!lathe) {
    nToolNumber = record.Word(record.nKind == 16 ? 4 : 2);
    // An end mill whose corner radius is half its diameter, such as 10 and 5, is a ball end mill.
    // The exact comparison survives the scaling, because both values were multiplied by the same
    // factor and doubling adds no rounding.
    if (tool.m_nKind == TOOL_EndMill && tool.m_dDiameter == 2.0 * tool.m_dLead) tool.m_nKind = TOOL_BallEndMill;
  } else if (record.nKind == 17) {
    nToolNumber = record.Word(6);
    // The turret must be known before the side is converted. In this kind a word other than 0
    // means turret 1.
    nTurret = record.Word(4) ? 1 : 2;
    nApproach = tool.ConvertLegacySide(nTurret, record.Word(5) == 0 ? 9 : 5);
    // The offsets follow directly after the last tool value of the layout: floats 14 and 15 after
    // 13 here, 12 and 13 after 11 in the other kind.
    dOffset[0] = length(14);
    dOffset[1] = length(15);
  } else {
    nToolNumber = record.Word(3);
    // One word holds both settings, and a set bit means turret 2. A value of 3 gives turret 2 and
    // side code 5; 0 gives turret 1 and side code 9.
    nTurret = (record.Word(2) & 2) ? 2 : 1;
    nApproach = tool.ConvertLegacySide(nTurret, (record.Word(2) & 1) == 0 ? 9 : 5);
    dOffset[0] = length(12);
    dOffset[1] = length(13);
  }

  // Grooving tools use none of these four values, so whatever the record held is cleared before
  // the drawing is made. The primary angle is kept and tested: 0, 180 or 360 marks a tool that
  // grooves the face.
  if (tool.m_nKind == TOOL_Grooving) {
    tool.m_dTipRadius = tool.m_dZOffset = tool.m_dXOffset = tool.m_dIncludedAngle = 0.0;
    if (IsFacingAngle(tool.m_dPrimaryAngle)) tool.m_nKind = TOOL_FaceGrooving;
  }

  CNcToolDocument* doc = GetNcToolDocument(pDoc);
  // A contour of that name in the document is copied as the tool's shape. Without a suitable
  // document, a name or a match, the shape is built from the dimensions.
  const CGeometry* contour = doc && !drawing.IsEmpty() ? doc->FindGeometry(drawing.GetString(), kContourType) : nullptr;
  if (contour)
    tool.m_TipDrawing = *contour;
  else
    tool.RebuildDrawing(nApproach);
}

std::span<const NcField> CNC_DefineTool::Fields() {
  static constexpr NcField kFields[] = {
      FieldElem<&CNC_DefineTool::dOffset, 0>(), FieldElem<&CNC_DefineTool::dOffset, 1>(),
      FieldElem<&CNC_DefineTool::dOffset, 2>(), FieldOf<&CNC_DefineTool::nToolNumber>(),
      FieldOf<&CNC_DefineTool::nTurret>(),      FieldOf<&CNC_DefineTool::nApproach>(),
  };
  return kFields;
}

void CNC_DefineTool::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The tool comes before the fields; loading below reads them in the same order.
    m_Tool.Serialize(ar);
    SerializeFieldTable(ar, *this, Fields());
    return;
  }
  CNC_DefineTool loaded(*this);
  loaded.m_Tool.Serialize(ar);
  SerializeFieldTable(ar, loaded, Fields());
  *this = loaded;
}

// Tool and operation each take the machine, so it should be set through here to keep them in
// agreement.
CMachineTool* CNC_DefineTool::SetMachineTool(CMachineTool* pMachine) {
  m_Tool.SetMachineTool(pMachine);
  return pMcn = pMachine;
}

int CNC_DefineTool::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  CDefineToolFields fields;
  fields.bTurning = IsTurningTool();
  // Also true when there is no machine: unlike the feed and spindle dialogs, this one opens
  // without one.
  fields.bNotLathe = MachineKind(pMcn) != MACHINE_LATHE;
  fields.tool = m_Tool;
  // Only the first two offsets go through the dialog; the third keeps its value.
  fields.dOffset[0] = dOffset[0];
  fields.dOffset[1] = dOffset[1];
  fields.nToolNumber = nToolNumber;
  fields.nTurret = nTurret;
  fields.nApproach = nApproach;
  const int result = EditFields(pDoc, fields, pickRequest, [&](const CDefineToolFields& f) {
    m_Tool = f.tool;
    dOffset[0] = f.dOffset[0];
    dOffset[1] = f.dOffset[1];
    nToolNumber = f.nToolNumber;
    nTurret = f.nTurret;
    // A milling tool has no approach side, so a side left over from a turning tool is cleared.
    nApproach = f.bTurning ? f.nApproach : 0;
  });
  // The dialog's units switch lasts while it is open: the document gets its
  // units back however the dialog ended.
  if (fields.nUnits != -1)
    if (CNcToolDocument* doc = GetNcToolDocument(pDoc)) doc->SetUnits(fields.nUnits);
  return result;
}

BOOL CNC_DefineTool::PrepareDefinition(CNcDocument* pDoc) {
  if (!pMcn) return FALSE;
  // Edit and Serialize can replace m_Tool as a whole, so it is given the machine again right
  // before it is used.
  SetMachineTool(pMcn);
  // A mill has neither turret nor approach side. The fields themselves are cleared, so the change
  // stays after the run.
  if (pMcn->nMachineType == MACHINE_MILL) nTurret = nApproach = 0;
  return TRUE;
}

void CNC_DefineTool::Execute(CNcDocument* pDoc) {
  // PrepareDefinition comes last because it can change the operation, which must not happen when
  // an earlier test fails.
  if (!pMcn || !BeginExecute(pDoc) || !PrepareDefinition(pDoc)) return;
  pMcn->DefineTool(nToolNumber, m_Tool, dOffset[0], dOffset[1], dOffset[2], nApproach, nTurret);
}

void CNC_DefineTool::ExecuteRedefine(CNcDocument* pDoc) {
  // Does its own tests in place of BeginExecute: the operation must be enabled and fit the machine
  // type. The preparation is shared with Execute; the machine then redefines the tool instead of
  // defining it.
  if (!bEnabled || !pMcn || !CheckMachineType(this) || !PrepareDefinition(pDoc)) return;
  pMcn->RedefineTool(nToolNumber, m_Tool, dOffset[0], dOffset[1], dOffset[2], nApproach, nTurret);
}

void CNC_DefineTool::GetOpParameters(CString& text) {
  // A turning tool has no diameter to list, so the description stands alone.
  if (IsTurningTool())
    text.Format("No %d : %s", nToolNumber, m_Tool.GetDescription().GetString());
  else
    text.Format("No %d : %s, %s", nToolNumber, FormatLength(m_Tool.m_dDiameter).GetString(),
                m_Tool.GetDescription().GetString());
}

void CNC_DefineTool::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text.Format("%s No %d : %s, dia %s", name.GetString(), nToolNumber, m_Tool.GetDescription().GetString(),
              FormatLength(m_Tool.m_dDiameter).GetString());
}

void CNC_DefineTool::WriteListing(CStdioFile& file, int indent, BOOL bLayout) {
  const CString blanks(' ', indent > 0 ? indent : 0);
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  // The layout form leaves out the operation's name. In both forms the tool then adds its own
  // details, four columns further in.
  if (bLayout)
    file.WriteString(CString::Formatted("%s%s\n", blanks.GetString(), parameters.GetString()).GetString());
  else
    file.WriteString(
        CString::Formatted("%s%s - %s\n", blanks.GetString(), name.GetString(), parameters.GetString()).GetString());
  m_Tool.Describe(file, indent + 4, bLayout);
}
