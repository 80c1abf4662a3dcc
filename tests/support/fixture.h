#pragma once
// A program directory of its own for each test: fresh copies of the two
// databases (and the help) in a temporary folder, and the started main window.
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace vt {

class ProgramDir {
public:
    // Copies the built databases; pass false to leave one out.
    explicit ProgramDir(bool withSurvey = true, bool withLocal = true);
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    // The built survey and seed local database.
    static QString builtSurvey();
    static QString builtLocal();

private:
    QTemporaryDir dir_;
};

// Starts the program in that directory as main() does; its main window, or
// null when the load failed.
QWidget *start(const QString &programDir);
// The top-level window at the address startup() returned (null for null), so
// that a test holds the main window without depending on its class:
// vt::windowAt(startup(options)).
QWidget *windowAt(const void *made);

// Starts the program in its own directory; the window is deleted with the holder.
struct Program {
    explicit Program(bool withSurvey = true, bool withLocal = true);
    ~Program();
    ProgramDir dir;
    QWidget *w = nullptr;
};

} // namespace vt
