#pragma once
// For the start-up harnesses: watches a widget and, once its first paint has
// been handled and flushed, prints the milliseconds since the clock given
// and ends the process at once, so that a timer of the whole process sees
// start-up up to the first paint and nothing of the teardown.

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::chrono::steady_clock::time_point start) : start_(start) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The paint event is being delivered now; report when the event
            // loop next turns, after the painting and the flush.
            QTimer::singleShot(0, [start = start_] {
                const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
                std::printf("first_paint_ms %.2f\n", ms.count());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::chrono::steady_clock::time_point start_;
    bool seen_ = false;
};
