#pragma once
// Long database work off the window's thread. runLongAction() runs the work on
// a thread of its own and returns once it has ended, as a plain call would;
// meanwhile the window's thread keeps every window painted and the gauge
// moving, and drops the user's clicks, keys and window closes (the pointer
// shows the hourglass), so that nothing starts a second action or changes
// what the work reads. Only a question the work asks (a modal box) takes input.
// The work makes its own database connections: a connection is used only on
// the thread that made it.
#include <functional>

class QObject;

namespace veska {

// Runs work on a thread of its own; an exception it throws is thrown again here.
// Called off the window's thread, it simply runs work.
void runLongAction(const std::function<void()> &work);

// From the work: the step runs on the window's thread, after the steps handed
// over before it (at once when called there).
void postToWindow(std::function<void()> step);

// From the work: runs on the window's thread (a question, a message box) and
// waits until it has ended (at once when called there).
void runOnWindow(const std::function<void()> &call);

// True while a long action runs (the window's input is held).
bool longActionRunning();

// Runs the call once the event being handled has ended and no long action is
// under way (a long action's loop would otherwise run it in the middle of the
// action); not at all once context is gone.
void afterAction(QObject *context, std::function<void()> call);

} // namespace veska
