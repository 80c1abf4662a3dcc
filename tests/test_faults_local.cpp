// The local database failing: at start-up (a message and exit status 1) and
// under every store, rename and delete (a message with the database's reason,
// and every stored row as it was). Three ways a write is refused:
//  - a read-only file: the file's immutable attribute, which even root cannot
//    write through (SQLite then opens the file read-only), and a file whose
//    header asks for a newer writer (SQLite reads it and refuses to write);
//  - a file locked by another process for longer than the busy timeout;
//  - a full disk: an SQLite file layer, registered in this test process only,
//    that refuses every write needing room the file does not have yet, with
//    the error the operating system's full disk gives (SQLITE_FULL).
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "kit/gauge.h"
#include "app/startup.h"
#include "support/vt.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

// ---- a disk without free space ----

sqlite3_vfs *realVfs = nullptr;

struct FullFile {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<FullFile *>(f)->real;
}

int fullWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    sqlite3_int64 size = 0;
    const int rc = real(f)->pMethods->xFileSize(real(f), &size);
    if (rc != SQLITE_OK)
        return rc;
    // Bytes already in the file can be rewritten; anything beyond needs room.
    if (offset + amount > size)
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}

int fullClose(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}
int fullRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int fullTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fullSync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int fullFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fullLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int fullUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fullCheckReserved(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fullFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fullSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int fullDevice(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fullShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fullShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fullShmBarrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int fullShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fullFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fullUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *p)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

const sqlite3_io_methods fullMethods = {
    3,           fullClose,      fullRead,          fullWrite,       fullTruncate,   fullSync,   fullFileSize,
    fullLock,    fullUnlock,     fullCheckReserved, fullFileControl, fullSectorSize, fullDevice, fullShmMap,
    fullShmLock, fullShmBarrier, fullShmUnmap,      fullFetch,       fullUnfetch};

int fullOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *f = reinterpret_cast<FullFile *>(file);
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    f->base.pMethods = f->real->pMethods ? &fullMethods : nullptr;
    return rc;
}

// While it lives, every database opened in this process lies on a full disk.
class FullDisk {
public:
    FullDisk()
    {
        realVfs = sqlite3_vfs_find(nullptr);
        vfs_ = *realVfs;
        vfs_.zName = "fulldisk";
        vfs_.szOsFile = int(sizeof(FullFile)) + realVfs->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = fullOpen;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }

private:
    sqlite3_vfs vfs_{};
};

// ---- read-only files ----

// The immutable attribute: no process may write the file, root included.
class Immutable {
public:
    explicit Immutable(const QString &path) : path_(path) { on_ = set(true); }
    ~Immutable()
    {
        if (on_)
            set(false);
    }
    bool on() const { return on_; }
    void lift()
    {
        if (on_ && set(false))
            on_ = false;
    }

private:
    bool set(bool immutable)
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString path_;
    bool on_ = false;
};

// Byte 18 of the header is the file format version needed to write the file;
// above 2, SQLite still reads the file but will not write it.
bool setWriteVersion(const QString &path, char version)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18))
        return false;
    return f.write(&version, 1) == 1;
}

// One way of refusing writes, put on and lifted again.
class Refusal {
public:
    Refusal(const QString &how, const QString &file) : how_(how), file_(file)
    {
        if (how == QLatin1String("immutable")) {
            immutable_.reset(new Immutable(file));
            on_ = immutable_->on();
        } else if (how == QLatin1String("write version")) {
            on_ = setWriteVersion(file, 3);
        } else if (how == QLatin1String("locked")) {
            lock_.reset(new vt::LockHolder(file));
            on_ = lock_->locked();
        } else if (how == QLatin1String("full disk")) {
            full_.reset(new FullDisk);
            on_ = true;
        } else if (how == QLatin1String("trigger")) {
            // The file's own triggers refuse every change of the table.
            on_ = true;
            for (const char *change : {"INSERT", "UPDATE", "DELETE"})
                on_ = on_ && vt::execOn(file, QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON sets "
                                                             "BEGIN SELECT RAISE(ABORT, 'sets refuses writes'); END")
                                                  .arg(QLatin1String(change)));
        } else if (how == QLatin1String("missing")) {
            on_ = QFile::rename(file, file + QStringLiteral(".away"));
        }
    }
    ~Refusal() { lift(); }
    bool on() const { return on_; }
    void lift()
    {
        immutable_.reset();
        lock_.reset();
        full_.reset();
        if (on_ && how_ == QLatin1String("write version"))
            setWriteVersion(file_, 1);
        if (on_ && how_ == QLatin1String("trigger"))
            for (const char *change : {"INSERT", "UPDATE", "DELETE"})
                vt::execOn(file_, QStringLiteral("DROP TRIGGER refuse_%1").arg(QLatin1String(change)));
        // Back in place only where no other file has been made meanwhile.
        if (on_ && how_ == QLatin1String("missing"))
            QFile::rename(file_ + QStringLiteral(".away"), file_);
        on_ = false;
    }

private:
    QString how_, file_;
    bool on_ = false;
    std::unique_ptr<Immutable> immutable_;
    std::unique_ptr<vt::LockHolder> lock_;
    std::unique_ptr<FullDisk> full_;
};

// Ends the program through File, Exit as soon as its window is shown.
class ExitWhenShown {
public:
    ExitWhenShown()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The window is shown at the end of its load.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("veskamain") && w->isVisible()) {
                    timer_.stop();
                    shown = true;
                    vt::find<QAction>(w, QStringLiteral("file1sub1"), 0)->trigger();
                }
        });
        timer_.start();
    }
    bool shown = false;

private:
    QTimer timer_;
};

const QString nl = QStringLiteral("\n\r");

} // namespace

class TestFaultsLocal : public QObject {
    Q_OBJECT
private slots:
    // The program's exit status, through the body main() runs: the load that
    // cannot read its local database says why and gives 1, and leaves the file
    // as it was; a local database that can only be read still starts.
    void startup_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        for (const vt::FileFault &f : vt::fileFaults(QStringLiteral("sets")))
            QTest::newRow(qPrintable(f.row)) << f.fault << 1 << f.reason;
        QTest::newRow("read-only, newer writer") << "write version" << 0 << "";
        QTest::newRow("read-only, immutable") << "immutable" << 0 << "";
        QTest::newRow("full disk") << "full disk" << 0 << "";
        QTest::newRow("sound") << "" << 0 << "";
    }
    void startup()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, reason);
        vt::ProgramDir dir;
        const QString local = dir.file(localFile);
        std::unique_ptr<Refusal> refusal;
        std::unique_ptr<vt::LockHolder> lock;
        if (status != 0)
            QVERIFY(vt::damageFile(local, fault, &lock));
        else if (!fault.isEmpty()) {
            refusal.reset(new Refusal(fault, local));
            if (!refusal->on())
                QSKIP("this file system or user cannot make the file immutable");
        }
        const QByteArray bytes = vt::readBytes(local);

        vt::ModalAnswerer a;
        if (status != 0)
            a.button(QMessageBox::Ok);
        ExitWhenShown exit;
        const int rc = runProgram(dir.path());

        QCOMPARE(rc, status);
        QCOMPARE(exit.shown, status == 0);
        QCOMPARE(a.unexpected(), 0);
        QVERIFY(!vt::gaugeWindow());
        if (status != 0) {
            QCOMPARE(a.seen().size(), 1);
            const vt::SeenBox &box = a.seen().first();
            QCOMPARE(box.title, QStringLiteral("VESKA95"));
            QVERIFY2(box.text.startsWith(QStringLiteral("The program cannot start: the local database ") + local),
                     qPrintable(box.text));
            QVERIFY2(box.text.contains(reason, Qt::CaseInsensitive), qPrintable(box.text));
        } else {
            QCOMPARE(a.seen().size(), 0);
        }
        // Nothing written, nothing created.
        QCOMPARE(QFile::exists(local), fault != QLatin1String("missing"));
        QCOMPARE(vt::readBytes(local), bytes);
    }

    // Every write the local database refuses is told with its reason and
    // changes no row; once the fault is gone the same command works.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reason");
        const QStringList commands = {"store new", "store replace", "show new set", "rename", "delete"};
        const struct {
            const char *fault, *reason;
        } faults[] = {{"immutable", "attempt to write a readonly database"},
                      {"write version", "attempt to write a readonly database"},
                      {"locked", "database is locked"},
                      {"full disk", "database or disk is full"},
                      {"trigger", "sets refuses writes"}};
        for (const auto &f : faults)
            for (const QString &c : commands)
                QTest::addRow("%s, %s", f.fault, qPrintable(c)) << f.fault << c << f.reason;
        // A file gone since the start: the store's own lookup finds it out.
        for (const char *c : {"store new", "store replace"})
            QTest::addRow("missing, %s", c) << "missing" << c << "unable to open";
    }
    void refusedWrites()
    {
        QFETCH(QString, fault);
        QFETCH(QString, command);
        QFETCH(QString, reason);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Keep"),
                              {{QStringLiteral("nblds"), 1234.0}, {QStringLiteral("totel"), 5.5}}));
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Keep")));
        // Other ticks than the stored ones, for the store and the new set.
        QVERIFY(vt::tick(p.w, QStringLiteral("theRegion(4)")));

        const QString local = p.dir.file(localFile);
        const QStringList rows = vt::dump(p.dir);
        const QStringList entries = vt::entries(p.w);
        const QString nblds = vt::text(p.w, "nblds");

        // The command as the analyst gives it, with the answers to its boxes.
        // With told, the OK that closes the message saying the command failed.
        auto run = [&](vt::ModalAnswerer &a, bool told) {
            if (command == QLatin1String("store new"))
                a.text(QStringLiteral("New one"));
            else if (command == QLatin1String("store replace")) {
                a.text(QStringLiteral("Keep"));
                // A locked or missing file is found out by the store
                // dialog's own lookup, before the replace question.
                if (!told || (fault != QLatin1String("locked") && fault != QLatin1String("missing")))
                    a.button(QMessageBox::Yes);
            } else if (command == QLatin1String("rename"))
                a.text(QStringLiteral("Kept"));
            else if (command == QLatin1String("delete"))
                a.button(QMessageBox::Yes);
            if (told)
                a.button(QMessageBox::Ok);
            if (command.startsWith(QLatin1String("store")))
                vt::clickStore(p.w);
            else if (command == QLatin1String("show new set"))
                QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
            else
                vt::popUp(p.w, command == QLatin1String("rename") ? 0 : 1);
        };

        {
            Refusal refusal(fault, local);
            if (!refusal.on())
                QSKIP("this file system or user cannot make the file immutable");
            vt::ModalAnswerer a;
            run(a, true);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.pending(), 0);
            const vt::SeenBox &told = a.seen().last();
            QCOMPARE(told.kind, QStringLiteral("message"));
            QCOMPARE(told.title, QStringLiteral("VESKA95"));
            QCOMPARE(told.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QVERIFY2(told.text.contains(reason), qPrintable(told.text));
            if (command == QLatin1String("store replace"))
                QCOMPARE(a.seen().size(),
                         fault == QLatin1String("locked") || fault == QLatin1String("missing") ? 2 : 3);
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(!vt::gaugeWindow());
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(vt::entries(p.w), entries);
            if (command == QLatin1String("show new set")) {
                // The new figures are on show, under the name of the latest
                // run, and no entry of the list claims them.
                QVERIFY(vt::text(p.w, "nblds") != nblds);
                for (int g = 0; g < gridCount; ++g)
                    QCOMPARE(vt::corner(p.w, g), untitledName);
                QCOMPARE(vt::selected(p.w), QString());
                QVERIFY(!vt::description(p.w).contains(QStringLiteral("Keep")));
            } else {
                QCOMPARE(vt::selected(p.w), QStringLiteral("Keep"));
                QCOMPARE(vt::corner(p.w), QStringLiteral("Keep"));
                QCOMPARE(vt::text(p.w, "nblds"), nblds);
            }
        }
        QCOMPARE(vt::integrity(local), QStringLiteral("ok"));
        QCOMPARE(vt::dump(p.dir), rows);

        // The fault gone, the same command does its work.
        vt::ModalAnswerer a;
        run(a, false);
        QCOMPARE(a.unexpected(), 0);
        for (const vt::SeenBox &box : a.seen())
            QVERIFY2(box.title != QLatin1String("VESKA95"), qPrintable(box.text));
        const QStringList names = vt::names(p.dir);
        if (command == QLatin1String("store new"))
            QVERIFY(names.contains(QStringLiteral("New one")));
        else if (command == QLatin1String("show new set"))
            QVERIFY(names.contains(untitledName));
        else if (command == QLatin1String("rename"))
            QVERIFY(names.contains(QStringLiteral("Kept")) && !names.contains(QStringLiteral("Keep")));
        else if (command == QLatin1String("delete"))
            QVERIFY(!names.contains(QStringLiteral("Keep")));
        else
            QCOMPARE(vt::value(p.dir, QStringLiteral("Keep"), QStringLiteral("theregion")).toString(),
                     QStringLiteral(" 4"));
        QVERIFY(vt::dump(p.dir) != rows);
        QCOMPARE(vt::integrity(local), QStringLiteral("ok"));
    }

    // A sets table of another layout (two columns): the program starts and
    // lists it, and a store says why it cannot write there, changing nothing.
    void setsTableOfAnotherLayout()
    {
        vt::ProgramDir dir;
        const QString local = dir.file(localFile);
        QVERIFY(vt::execOn(local, QStringLiteral("DROP TABLE sets")));
        QVERIFY(
            vt::execOn(local, QStringLiteral("CREATE TABLE sets (setname TEXT UNIQUE COLLATE NOCASE, nblds REAL)")));
        QVERIFY(vt::execOn(local, QStringLiteral("INSERT INTO sets VALUES ('All Houses', 96601), ('Old', 12)")));
        vt::ModalAnswerer a;
        std::unique_ptr<QWidget> w(vt::start(dir.path()));
        QVERIFY(w);
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(vt::entries(w.get()), QStringList({allHousesName, QStringLiteral("Old")}));
        QCOMPARE(vt::text(w.get(), "nblds"), QStringLiteral("96,601"));
        QVERIFY(vt::clickEntry(w.get(), QStringLiteral("Old")));
        QCOMPARE(vt::text(w.get(), "nblds"), QStringLiteral("12"));
        const QByteArray bytes = vt::readBytes(local);
        a.text(QStringLiteral("Mine")).button(QMessageBox::Ok);
        vt::clickStore(w.get());
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), 2);
        // The database's words, the file, and what became of the set.
        QCOMPARE(a.seen().at(1).text,
                 QStringLiteral("table sets has 2 columns instead of 50\n\r\n\rFile: ") +
                     QFileInfo(local).absoluteFilePath() +
                     QStringLiteral("\n\rThe Mine data set was not stored; the stored sets are as they were."));
        QCOMPARE(vt::readBytes(local), bytes);
        QCOMPARE(vt::selected(w.get()), QStringLiteral("Old"));
    }

    // A stored set recalled, or the list sorted, while another program holds
    // the file: told why, and no figure of the set shown before stays under
    // the new name.
    void readsOfALockedFile()
    {
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Other"), {{QStringLiteral("nblds"), 1234.0}}));
        const QStringList rows = vt::dump(p.dir);
        vt::LockHolder lock(p.dir.file(localFile));
        QVERIFY(lock.locked());
        QString told = vt::oneMessage([&] { QVERIFY(vt::clickEntry(p.w, QStringLiteral("Other"))); });
        QVERIFY2(told.contains(QStringLiteral("database is locked")), qPrintable(told));
        QCOMPARE(vt::corner(p.w), QStringLiteral("Other"));
        QCOMPARE(vt::text(p.w, "nblds"), QString());
        for (int g = 0; g < gridCount; ++g)
            for (int r = 1; r < gridRows; ++r)
                for (int c = 1; c < gridCols; ++c)
                    QCOMPARE(vt::cell(p.w, g, r, c), QString());
        told = vt::oneMessage([&] { vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 1)->trigger(); });
        QVERIFY2(told.contains(QStringLiteral("database is locked")), qPrintable(told));
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName, QStringLiteral("Other")}));
        lock.release();
        vt::ModalAnswerer a;
        QVERIFY(vt::clickEntry(p.w, allHousesName));
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Other")));
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("1,234"));
        QCOMPARE(vt::dump(p.dir), rows);
    }
};

QTEST_MAIN(TestFaultsLocal)
#include "test_faults_local.moc"
