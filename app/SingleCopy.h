#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The marker of a running copy: a lock file named "EX_Mutex" in the user's runtime folder (the
// temporary folder where there is none), held for the life of the object. A lock left by a copy
// that crashed is taken over, since the lock file names a process that no longer runs.
class SingleCopy {
public:
    static QString MarkerName() { return QStringLiteral("EX_Mutex"); }
    static QString MarkerFolder();

    // True when this process now holds the marker; false when another running copy holds it.
    bool Acquire(const QString& folder = MarkerFolder());

private:
    std::unique_ptr<QLockFile> lock_;
};
