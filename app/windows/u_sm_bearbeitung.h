#pragma once

#include "app/windows/LongWork.h"
#include "app/windows/NoticeWindow.h"

#include <QProgressBar>

#include <functional>
#include <optional>

namespace app {

/// The progress window.
class Tsm_bearbeitung : public NoticeWindow {
public:
    struct State {
        Text Title;
        QString Caption;
        QString Item;      ///< Shortened like a path.
        QString AfterItem; ///< Kept apart, since the "/" of "(2/5)" does not end a folder.
        std::size_t Done = 0;
        std::size_t Total = 0;
    };

    Tsm_bearbeitung(QWidget& mainWindow, Language language);

    /// Does the work with the main window disabled. An operation can begin inside another one, while
    /// that lets pending events run; the outer one then gets everything back as it was.
    void Run(const std::function<void()>& work);
    bool IsRunning() const { return running_; }

    /// Shows the window in that state and lets pending events run. Only within `Run`.
    void Show(const State& state);
    bool CancelRequested() const { return cancelRequested_; }

    /// Escape and the window manager do what the button does, and the window stays open.
    void reject() override { cancelRequested_ = true; }

private:
    void Display();

    QProgressBar* Progress = Add<QProgressBar>("Progress");
    QPushButton* Abbrechen = AddButton("Abbrechen", {"Abbrechen", "Break"}, [this] { reject(); });
    std::optional<State> state_; ///< None while the window is hidden.
    Pacer pacer_;
    bool running_ = false;
    bool cancelRequested_ = false;
};

} // namespace app
