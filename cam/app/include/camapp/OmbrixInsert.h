// The insert-operation commands of the CAM document: one row per command id
// with its tool tip, the machine types it is enabled on and how the new
// operation is made from the document and its machine tool. The document's
// Insert... methods run a row (camapp/OmbrixDoc.h); the frames ask
// COmbrixDoc::IsInsertCommandEnabled for the enabling.
#pragma once

#include <span>

#include "core/Types.h"

class CNC_Data;
class COmbrixDoc;

enum : UINT {
  ID_INSERT_AREA_CLEAR = 32976,
  ID_INSERT_SKIP = 32977,
  ID_INSERT_CHAMFER = 32978,
  ID_INSERT_COOLANT = 32979,
  ID_INSERT_DEFINE_TOOL = 32980,
  ID_INSERT_DIGITISE = 32981,
  ID_INSERT_DRILL = 32982,
  ID_INSERT_ENGRAVE = 32983,
  ID_INSERT_EXTERNAL = 32984,
  ID_INSERT_SKIMCUT = 32985,
  ID_INSERT_FEED = 32986,
  ID_INSERT_ORIGIN = 32987,
  ID_INSERT_GOCIRC = 32988,
  ID_INSERT_GOROUND = 32989,
  ID_INSERT_GOTO = 32990,
  ID_INSERT_INDEX = 32991,
  ID_INSERT_REMARK = 32992,
  ID_INSERT_MERGE = 32993,
  ID_INSERT_MIRROR = 32994,
  ID_INSERT_PATTERN = 32995,
  ID_INSERT_POCKET = 32996,
  ID_INSERT_PPFUN = 32997,
  ID_INSERT_REPEAT = 32998,
  ID_INSERT_ROTARY_AXIS = 32999,
  ID_INSERT_SELECT_TOOL = 33000,
  ID_INSERT_SLOT = 33001,
  ID_INSERT_SPINDLE = 33002,
  ID_INSERT_STOP = 33003,
  ID_INSERT_SUBROUTINE = 33004,
  ID_INSERT_THREAD_MILL = 33005,
  ID_INSERT_ZPROFILE = 33006,
  ID_TURN_BARFEED = 33136,
  ID_TURN_SKIP = 33137,
  ID_TURN_CHUCK = 33138,
  ID_TURN_COOLANT = 33139,
  ID_TURN_DEFINE_TOOL = 33141,
  ID_TURN_DRILL = 33142,
  ID_TURN_EXTERNAL = 33143,
  ID_TURN_FACING = 33144,
  ID_TURN_FEED = 33145,
  ID_TURN_GOTO = 33147,
  ID_TURN_GROOVE = 33148,
  ID_TURN_REMARK = 33149,
  ID_TURN_PART_CATCHER = 33150,
  ID_TURN_PARTOFF = 33151,
  ID_TURN_PPFUN = 33152,
  ID_TURN_PROTURN = 33153,
  ID_TURN_REPEAT = 33154,
  ID_TURN_SCREWCUT = 33155,
  ID_TURN_SELECT_TOOL = 33156,
  ID_TURN_SPINDLE = 33157,
  ID_TURN_STOP = 33158,
  ID_TURN_SUBROUTINE = 33159,
  ID_TURN_TAILSTOCK = 33160,
  ID_TURN_FACE_GROOVE = 33161,
  ID_TURN_TURNING = 33162,

  // Commands that follow the machine rule without inserting anything.
  ID_MACHINE_COMMAND_1 = 33082,
  ID_MACHINE_COMMAND_2 = 33121,
  ID_MACHINE_COMMAND_3 = 33122,
  ID_MACHINE_COMMAND_4 = 34790,

  IDS_INSERT_NO_TOOLS = 33506,  // "No Tools have been defined."
};

// The machine types a command is enabled on.
enum class CInsertRule : int {
  Milling,    // machine type 1
  Machining,  // machine type 1 or 2
  Machine,    // any machine type but 0
  Turning,    // machine type 2
};

// What a row's maker reads besides the document: the plug-in file of the
// external commands.
struct CInsertRequest {
  UINT id = 0;
  const char* plugin = nullptr;
};

struct COmbrixInsertRow {
  UINT id;
  const char* tip;
  CInsertRule rule;
  // The new operation with the row's constructor values; null when the
  // command creates nothing.
  CNC_Data* (*make)(COmbrixDoc& doc, const CInsertRequest& request);
};

std::span<const COmbrixInsertRow> GetInsertCommandRows();
// Null for an id that is not an insert command.
const COmbrixInsertRow* FindInsertCommand(UINT id);
// Whether a rule holds for the machine type (run flags not counted).
bool InsertRuleHolds(CInsertRule rule, int machineType);

// The vector tolerance of new operations (the program's arc tolerance).
double GetVectorTolerance();
// The "Defaults"/"SetupFile" option word of the application (its default
// without one).
int GetSetupFileOptionWord();
