#pragma once
// Long database work off the window's thread. runLongAction() runs the work on
// a thread of its own and returns once it has ended, as a plain call would;
// meanwhile the window's thread keeps every window painted and the gauge
// moving, and drops the user's clicks, keys and window closes (the pointer
// shows the hourglass), so that nothing starts a second action or changes
// what the work reads. Only a question the work asks (a modal box) takes input.
//
// The work can be stopped: the window shows its progress and a Cancel button
// (objectName cancelButton) at the foot of the window it was started from,
// and Cancel, Escape, a close of a window or Ctrl+Q ask the work to stop (its
// thread's statements are interrupted, its engine passes end at their next
// step). A close or Ctrl+Q then quits the program once the work has ended,
// and the long actions asked for meanwhile do not run.
// The work makes its own database connections: a connection is used only on
// the thread that made it.
#include <QString>
#include <functional>

class QObject;

namespace veska {

// Runs work on a thread of its own; an exception it throws is thrown again
// here, except the stop (Cancelled). True when it ran to its end; false when
// it was stopped, or not begun because the program is quitting: what it
// computed is then not to be shown or stored. Called off the window's thread,
// it simply runs work. The caption says what is being done while no gauge step does.
bool runLongAction(const std::function<void()> &work, const QString &caption = QString());

// From the work: the step runs on the window's thread, after the steps handed
// over before it (at once when called there).
void postToWindow(std::function<void()> step);

// From the work: runs on the window's thread (a question, a message box) and
// waits until it has ended (at once when called there).
void runOnWindow(const std::function<void()> &call);

// True while a long action runs (the window's input is held).
bool longActionRunning();

// True once a close or Ctrl+Q came during a long action: the program quits
// when the action has ended.
bool quitRequested();

// Asks every long action under way to stop (what Cancel does).
void cancelLongActions();

// Tests: the hook runs on the work's thread before each work (one that waits
// until it is asked to stop holds every action until the user stops it), and
// the program goes on after a quit asked during an action.
void setLongActionHook(std::function<void()> hook);
void forgetQuit();

// The gauge's step, shown by the progress in the window as well.
void showActionStep(int percent, const QString &caption);

// Runs the call once the event being handled has ended and no long action is
// under way (a long action's loop would otherwise run it in the middle of the
// action); not at all once context is gone.
void afterAction(QObject *context, std::function<void()> call);

} // namespace veska
