#pragma once
// A 256 KB memory file system mounted on a temporary folder, where this process may mount: a disk
// that fills up for real, with the system's own "no space left" at the write that meets it.

#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/mount.h>

namespace lumetra::test {

class SmallDisk {
public:
    SmallDisk() { m_mounted = ::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0; }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Fills the disk to its last byte.
    void fill()
    {
        QFile filler(filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.constData(), 1) == 1) {
        }
    }
    // Gives the space back.
    void empty() { QFile::remove(filePath("filler")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace lumetra::test
#endif
