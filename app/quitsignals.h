#pragma once
// Ctrl+C in the terminal (SIGINT), SIGTERM and SIGHUP end the program as
// File, Exit does: the event loop ends and the program exits with status 0.

namespace veska {

// Installs the handlers; call once the application object exists.
void quitOnSignals();

} // namespace veska
