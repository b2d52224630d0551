#pragma once
// Shared by the start-up probes: once the window has finished its first paint, print the moment
// (CLOCK_MONOTONIC, nanoseconds) and leave the event loop. The runner takes the moment it started
// the process from the same clock, so the difference covers loading, linking and building the window.
// Under callgrind the runner dumps the counts on entry to FirstPaintReached, so the first dump holds
// the instructions from process start to the first paint and nothing of the way out.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

// Out of line and unmangled, so callgrind's --dump-before finds it by this one name.
extern "C" [[gnu::noinline]] inline void FirstPaintReached() { asm volatile(""); }

class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: the window's children paint in the same pass, after this event.
            QMetaObject::invokeMethod(
                this,
                [] {
                    FirstPaintReached();
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("painted %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    // The processor time of all the process's threads so far: on a shared machine it
                    // varies less than the moment of the paint, which waits for whatever else runs.
                    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
                    std::printf("cpu %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    PrintMemory();
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The resident memory at the first paint by kind, for finding what makes a difference.
    static void PrintMemory()
    {
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::strncmp(line, "RssAnon:", 8) == 0 || std::strncmp(line, "RssFile:", 8) == 0 ||
                    std::strncmp(line, "VmHWM:", 6) == 0)
                    std::printf("memory %s", line);
            }
            std::fclose(status);
        }
    }

    QWidget* window_;
    bool seen_ = false;
};
