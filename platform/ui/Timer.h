#pragma once

#include <QObject>

#include <functional>

namespace talvern {

// A timer that ticks until it is stopped, and says so when the system grants
// none: EOutOfResources "Nicht genügend Timer verfügbar".
class TTimer : public QObject {
public:
    explicit TTimer(QObject* parent = nullptr) : QObject(parent) {}

    void setOnTimer(std::function<void()> onTimer) { onTimer_ = std::move(onTimer); }
    // Starts ticking every interval milliseconds (again, if it was already).
    void setInterval(int milliseconds);
    int timerId() const { return id_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<void()> onTimer_;
    int id_ = 0;
};

} // namespace talvern
