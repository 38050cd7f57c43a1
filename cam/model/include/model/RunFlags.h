// Program-wide run flags and run settings, for the one user-interface
// thread. The machine tool, the toolpath engines and the operations read
// and set them; the application sets the settings from its own settings
// and commands. The abort flag is core's g_AbortFlag; the record level and
// the operation-number switch are declared with the CL records.
#pragma once

// Run flags (0 or 1).
extern int g_ClOutputOn;       // CL records may be appended (the CL-producing run)
extern int g_DrawMoves;        // moves are timed, drawn and tracked
extern int g_Running;          // a run is in progress
extern int g_UserCancel;       // the user asked to cancel
extern int g_StepOperations;   // operation-by-operation stepping
extern int g_StepMoves;        // move-by-move stepping: every drawn move pauses
extern int g_Paused;           // the run waits for the user
extern int g_CoolantState;     // last coolant value (status display)
extern int g_SkipState;        // last block-skip value (status display)

// Process-wide settings the machine tool reads.
extern int g_ToolChangeOptions;      // set-up option bits; 16: the tool change keeps X and Y
extern int g_DrawRapidMoves;         // 0: rapid moves are not drawn
extern int g_AnimationTicks;         // milliseconds between animation steps
extern int g_AnimationSpeed;         // -3 (slow) .. 3 (fast)
extern double g_AnimationFeedScale;  // 1 / the view's scale after every zoom
