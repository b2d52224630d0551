#include "app/SingleCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SingleCopy::MarkerFolder()
{
    // Asking QStandardPaths without XDG_RUNTIME_DIR prints a warning and invents a folder, so the
    // temporary folder is taken directly in that case.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QDir::tempPath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() || !QFileInfo(runtime).isDir() ? QDir::tempPath() : runtime;
}

bool SingleCopy::Acquire(const QString& folder)
{
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(MarkerName()));
    // No age limit: only a lock whose process has gone counts as stale, never a long-running copy.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    lock_.reset();
    return false;
}
