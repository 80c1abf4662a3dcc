#include "survey/rawfile.h"

#include <QFile>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace veska {

namespace {

// The name as the VFS's own connections open it: absolute, and with every
// symbolic link on the way followed. The VFS opens files without following a
// link (a survey the user reached through a link would not open at all).
QByteArray fullName(sqlite3_vfs *vfs, const QByteArray &name)
{
    QByteArray full(vfs->mxPathname + 1, '\0');
    // SQLITE_OK, or SQLITE_OK with a note that a link was followed.
    if ((vfs->xFullPathname(vfs, name.constData(), int(full.size()), full.data()) & 0xff) != SQLITE_OK)
        return name;
    full.truncate(int(qstrlen(full.constData())));
    return full;
}

// A file opened read-only through the default VFS; closed when it goes.
class VfsFile {
public:
    explicit VfsFile(const QString &path)
    {
        vfs_ = sqlite3_vfs_find(nullptr);
        if (!vfs_)
            return;
        name_ = fullName(vfs_, QFile::encodeName(path));
        storage_.reset(new char[size_t(vfs_->szOsFile)]());
        auto *file = reinterpret_cast<sqlite3_file *>(storage_.get());
        int outFlags = 0;
        // A main database name: the VFS shares its lock records with the
        // process's connections to the same file.
        if (vfs_->xOpen(vfs_, name_.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags) ==
            SQLITE_OK)
            file_ = file;
        else if (file->pMethods) // a failed open may still need its close
            file->pMethods->xClose(file);
    }
    ~VfsFile()
    {
        if (file_)
            file_->pMethods->xClose(file_);
    }
    VfsFile(const VfsFile &) = delete;
    VfsFile &operator=(const VfsFile &) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::optional<qint64> size() const
    {
        sqlite3_int64 n = 0;
        if (file_->pMethods->xFileSize(file_, &n) != SQLITE_OK)
            return std::nullopt;
        return qint64(n);
    }
    bool read(QByteArray *into, qint64 offset) const
    {
        return file_->pMethods->xRead(file_, into->data(), int(into->size()), offset) == SQLITE_OK;
    }

private:
    sqlite3_vfs *vfs_ = nullptr;
    QByteArray name_; // the VFS keeps the name's address while the file is open
    std::unique_ptr<char[]> storage_;
    sqlite3_file *file_ = nullptr;
};

constexpr qint64 chunkBytes = 1 << 20;

} // namespace

std::optional<QByteArray> readFileBytes(const QString &path, qint64 offset, qint64 length)
{
    const VfsFile f(path);
    if (!f.isOpen())
        return std::nullopt;
    const auto size = f.size();
    if (!size || offset < 0 || length < 0)
        return std::nullopt;
    const qint64 n = qMax(qint64(0), qMin(length, *size - offset));
    if (n > std::numeric_limits<int>::max())
        return std::nullopt;
    QByteArray bytes(int(n), Qt::Uninitialized);
    if (!bytes.isEmpty() && !f.read(&bytes, offset))
        return std::nullopt;
    return bytes;
}

bool readFileChunks(const QString &path, const std::function<void(const QByteArray &)> &chunk, QString *error)
{
    const VfsFile f(path);
    const auto size = f.isOpen() ? f.size() : std::nullopt;
    if (!size) {
        if (error)
            *error = path + QStringLiteral(" cannot be read.");
        return false;
    }
    for (qint64 at = 0; at < *size; at += chunkBytes) {
        QByteArray bytes(int(qMin(chunkBytes, *size - at)), Qt::Uninitialized);
        if (!f.read(&bytes, at)) {
            if (error)
                *error = path + QStringLiteral(" cannot be read.");
            return false;
        }
        chunk(bytes);
    }
    return true;
}

} // namespace veska
