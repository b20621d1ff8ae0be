#include "app/windows/LongWork.h"

#include <QCoreApplication>

#include <algorithm>

namespace app {
namespace {

using namespace std::chrono_literals;

constexpr int TimeOverPaintingTime = 20;
/// For the first steps, which come before any work has been done.
constexpr auto PaintingTimeAtStart = 100ms;
/// A step that takes longer has run an event that did more than paint, such as a hand-over.
constexpr auto LongestPainting = 10ms;

} // namespace

DisabledWindow::DisabledWindow(QWidget& window)
    : window_(window), wasEnabled_(window.isEnabled()), focused_(window.focusWidget())
{
    window_.setEnabled(false);
}

DisabledWindow::~DisabledWindow()
{
    window_.setEnabled(wasEnabled_);
    if (wasEnabled_ && focused_)
        focused_->setFocus();
}

void Pacer::Step(const std::function<void()>& display)
{
    const Clock::time_point now = Clock::now();
    const bool hasTime = spent_ < PaintingTimeAtStart + (now - start_) / TimeOverPaintingTime;
    if (hasTime)
        display();
    QCoreApplication::processEvents();
    if (hasTime)
        spent_ += std::min<Clock::duration>(Clock::now() - now, LongestPainting);
}

} // namespace app
