/*
 * Defines global switches for running, output and drawing; at start output is off and moves are
 * drawn.
 */
#include "model/RunFlags.h"

int g_ClOutputOn = 0;
int g_DrawMoves = 1;
int g_Running = 0;
int g_UserCancel = 0;
int g_StepOperations = 0;
int g_StepMoves = 0;
int g_Paused = 0;
int g_CoolantState = 0;
int g_SkipState = 0;

int g_ToolChangeOptions = 16;
int g_DrawRapidMoves = 1;
int g_AnimationTicks = 20;
int g_AnimationSpeed = 0;
double g_AnimationFeedScale = 1.0;
