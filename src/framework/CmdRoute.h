#pragma once
// Command routing over an ordered chain of targets: the active view, its document, its child
// frame, the main frame and the application. The first target that answers wins.

#include <span>
#include <vector>

#include "framework/CmdTarget.h"
#include "framework/CmdUI.h"

class CFrameWnd;
class CView;

// The one route every window's commands take: view, its document, frame, the top-level
// frame around frame (when it is another), the application. Missing targets are left out.
void BuildRoute(CView* view, CFrameWnd* frame, std::vector<CCmdTarget*>& targets);

// Runs the handler of command id in the first target that has one; false when none does.
// Null targets are skipped.
bool RouteCommand(std::span<CCmdTarget* const> targets, UINT id);

// Whether any target has a command handler for id.
bool HasCommandHandler(std::span<CCmdTarget* const> targets, UINT id);

// Asks the update handlers for ui.m_nID, in route order, until one answers. When no handler
// decided the enabled state, the item is enabled exactly when some target has a command
// handler for it: a command that nothing answers is shown disabled. Afterwards m_bEnabled
// is the state to show; m_bCheckChanged and m_bTextChanged say what a handler set.
void RouteUpdate(std::span<CCmdTarget* const> targets, CCmdUI& ui);

// As a menu would: asks the update handlers first and runs command id only when they leave
// it enabled. False when it is disabled or nothing handles it.
bool RouteEnabledCommand(std::span<CCmdTarget* const> targets, UINT id);
