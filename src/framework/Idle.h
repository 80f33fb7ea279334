#pragma once
// Work done when the event loop has nothing left to do and is about to wait: the command
// update of menus, toolbar buttons and status panes, and work that goes on in the background
// a slice at a time (reading the words of a text). The Qt backend calls RunIdle from its
// event dispatcher; tests call it by hand.

#include <functional>

// What an idle handler does. The window system brings the screen up to date between the two
// kinds, so that a key's picture never waits for a slice of background work.
enum class IdleWork
{
    Interface,  // follows what the last input changed on screen (menus, bars, panes)
    Background, // a slice of work nobody waits for
};

// Registers a handler; the answer names it for RemoveIdleHandler.
int AddIdleHandler(std::function<void()> handler, IdleWork work = IdleWork::Interface);
void RemoveIdleHandler(int id);

// Runs every handler of the kind once, in the order they were added. A handler may add or
// remove handlers; one added during the run waits for the next run. A call made while the
// handlers run (a handler that runs a nested event loop) returns at once.
void RunIdle(IdleWork work);
// Both kinds: the interface handlers, then the background ones.
void RunIdle();
