// What a window needs while it works through many files on the one thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace app {

/// While it lives, the window takes no input. Afterwards the window is as it was, focus included.
class DisabledWindow {
public:
    explicit DisabledWindow(QWidget& window);
    ~DisabledWindow();
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    QWidget& window_;
    bool wasEnabled_;
    QPointer<QWidget> focused_;
};

/// Keeps one operation's painting to a small share of its time. With photos every step is painted;
/// tiny files would take longer to paint than to convert, and pass faster than anyone can read.
class Pacer {
public:
    /// Calls `display` if there is time for it. Pending events run in any case.
    void Step(const std::function<void()>& display);

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point start_ = Clock::now();
    Clock::duration spent_{};
};

} // namespace app
