#pragma once
// Work done when the event loop has nothing left to do and is about to wait: the command
// update of menus, toolbar buttons and status panes. The Qt backend calls RunIdle from its
// event dispatcher; tests call it by hand.

#include <functional>

// Registers a handler; the answer names it for RemoveIdleHandler.
int AddIdleHandler(std::function<void()> handler);
void RemoveIdleHandler(int id);

// Runs every handler once, in the order they were added. A handler may add or remove
// handlers; one added during the run waits for the next run. A call made while the handlers
// run (a handler that runs a nested event loop) returns at once.
void RunIdle();
