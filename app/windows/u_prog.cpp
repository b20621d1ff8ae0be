/*
 * Runs the main window, whose three tabs lead from choosing images over the size to saving, with
 * one button that moves on and, on the last tab, starts the conversion. The constructor builds the
 * menus before the first translation, because that looks up menu items by name. The first show
 * event leaves the start parameters to the event loop, so the window can appear before they are
 * worked through. Closing is refused during a run and may save the start configuration first.
 */
#include "app/windows/u_prog.h"

#include "app/windows/Application.h"
#include "app/windows/FileDrop.h"
#include "app/windows/Placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTabBar>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr QSize SizeAtStart(510, 472);
constexpr QSize LeastSize(500, 350);
/// A screen that has less than this to spare gets the window maximized.
constexpr QSize RoomAroundWindow(50, 50);

// Matched to the tabs by index, so the order must be that of the addTab calls in Arrange, and each
// tab needs an entry.
constexpr Text PageTitles[] = {
    {"1. Bilder auswählen", "1. Select Images"},
    {"2. Größe wählen", "2. Choose Size"},
    {"3. Speichern", "3. Save"},
};
constexpr Text TextBilderSpeichern{"Bilder Speichern", "Save Images"};
constexpr Text TextWeiter{"Weiter >>", "Forward >>"};

/// The tab bar shows that it has the focus, or a keyboard user could not tell where it is.
constexpr auto FlatTabs = R"(
    QTabBar::tab { padding: 6px 15px; margin: 0 4px 10px 0; border: 1px solid transparent; border-radius: 5px; }
    QTabBar::tab:hover { background: palette(midlight); }
    QTabBar::tab:selected { background: palette(highlight); color: palette(highlighted-text); }
    QTabBar::tab:focus { border-color: palette(text); }
)";

constexpr auto MainButton = R"(
    QPushButton { background: palette(highlight); color: palette(highlighted-text); font-weight: bold;
                  border: 1px solid palette(highlight); border-radius: 5px; padding: 8px 16px; min-width: 9em; }
    QPushButton:hover, QPushButton:focus { border-color: palette(text); }
    QPushButton:pressed { background: palette(dark); }
)";

} // namespace

Tprog::Tprog(Tstart& start, std::vector<fs::path> parameters, fs::path programFolder)
    : Form(*this, start.ChosenLanguage()), start_(start), parameters_(std::move(parameters)),
      programFolder_(std::move(programFolder))
{
    setObjectName("prog");
    SetTitle(ProgramTitle);
    Arrange();
    AddMenus();
    // Must precede SetUpConfigurationMenu, which measures the text that this gives to laspenden to
    // limit the width of the file entries.
    SpracheProg(CurrentLanguage());
    SetUpConfigurationMenu();
    SetUpHelp();

    instanceCheck_.OnNewInstance = [this](pid_t /*processId*/, const auto& params, bool& /*allow*/) {
        ReportingErrors([&] { OnOtherInstanceParams(params); });
    };
    connect(pc_main, &QTabWidget::currentChanged, this, &Tprog::UpdateForwardButton);
    connect(pc_main, &QTabWidget::currentChanged, this, &Tprog::FocusFirstControl);
    connect(durchfuehren, &QPushButton::clicked, this, &Tprog::durchfuehrenClick);
    AcceptDroppedFiles(*this, [this](const auto& paths) { ts_bilder->StartIntake().AddDropped(paths); });

    // The signal was connected after the tabs were added, so the first page has to be given the
    // focus by hand.
    FocusFirstControl();
    resize(WidenedForFont(SizeAtStart.width(), *this), SizeAtStart.height());
    CenterOnScreen(*this);
}

void Tprog::sprachealles()
{
    const Language language = start_.ChosenLanguage();
    SpracheProg(language);
    // The pages are covered by SpracheProg. The help and report windows are left out because there
    // is one of each for either language.
    for (Form* window :
         std::initializer_list<Form*>{&start_, overwriteQuestion_, progress_, filter_, message_, shortcuts_,
                                      options_, renaming_.get(), &renaming_->Filter()})
        window->Sprache(language);
}

MessageAnswer Tprog::meldungzeigen(MessageKind kind, const QString& value)
{
    return message_->Show(kind, value);
}

void Tprog::MaximizeAtNextActivation()
{
    // An inactive window only remembers the wish, and changeEvent calls this again at the next
    // change of activation. Once the window is active, the flag is cleared before showMaximized,
    // so the events this causes do not start it again.
    maximizeAtActivation_ = !isActiveWindow();
    if (isActiveWindow())
        showMaximized();
}

void Tprog::showEvent(QShowEvent* /*event*/)
{
    // Searching a folder takes a while, and the window should be there to be seen meanwhile.
    if (!wasShown_)
        QTimer::singleShot(0, this, &Tprog::FormShow);
}

void Tprog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && maximizeAtActivation_)
        MaximizeAtNextActivation();
    QWidget::changeEvent(event);
}

void Tprog::closeEvent(QCloseEvent* event)
{
    // Being disabled does not keep the window manager from asking.
    event->ignore();
    if (progress_->IsRunning())
        return;
    // When the saving fails, the window stays, so that the settings are not lost.
    ReportingErrors([&] {
        if (Item("m_konfig_autosave_alles").isChecked())
            m_konfig_save_startClick();
        event->accept();
        // The start window is only referred to here, so closing this window would not close it.
        start_.close();
    });
}

void Tprog::Arrange()
{
    pc_main->setDocumentMode(true);
    pc_main->setUsesScrollButtons(false);
    pc_main->tabBar()->setDrawBase(false);
    pc_main->tabBar()->setStyleSheet(FlatTabs);
    // The tabs get their titles later, from SpracheProg.
    pc_main->addTab(ts_bilder, {});
    pc_main->addTab(ts_skalieren, {});
    pc_main->addTab(ts_speichern, {});
    for (const Form* page : std::initializer_list<const Form*>{ts_bilder, ts_skalieren, ts_speichern})
        Include(*page);

    durchfuehren->setStyleSheet(MainButton);

    auto* bottom = Add<Panel>("Panel12");
    bottom->setLayout(WithoutMargins(Row({laspenden, Stretch(), durchfuehren})));

    SetContent(*this, Column({pc_main, bottom}), LeastSize);
    // A plain QWidget has no place for a menu bar, so the layout holds it; the layout exists only
    // after SetContent.
    layout()->setMenuBar(menu);
}

void Tprog::FormShow()
{
    // Several show events may each have queued a call before the first one ran; only the first
    // gets past this.
    if (std::exchange(wasShown_, true))
        return;
    TakeStartParameters();

    // A window of 510 by 472 on a screen of 1280 by 800 leaves 720 by 278 and keeps its size. With
    // a screen height of 500, the spare height is -22 and the window is maximized.
    const QSize spare = screen()->size() - size() - RoomAroundWindow;
    if (spare.width() < 0 || spare.height() < 0)
        MaximizeAtNextActivation();
}

void Tprog::SpracheProg(Language language)
{
    Sprache(language);
    ts_bilder->Sprache(language);
    ts_skalieren->Sprache(language);
    ts_speichern->Sprache(language);
    for (int page = 0; page < pc_main->count(); ++page)
        pc_main->setTabText(page, Translated(PageTitles[page]));
    UpdateForwardButton();
    laspenden->setText(ShownAddress(WebPage::Home, language));

    const bool isGerman = language == Language::German;
    Item(isGerman ? "m_einst_sprache_deutsch" : "m_einst_sprache_english").setChecked(true);
    // Both menus exist from the start; the language only decides which one can be seen.
    Menu("m_info_de").menuAction()->setVisible(isGerman);
    Menu("m_info_en").menuAction()->setVisible(!isGerman);
}

void Tprog::UpdateForwardButton()
{
    durchfuehren->setText(
        Translated(pc_main->currentWidget() == ts_speichern ? TextBilderSpeichern : TextWeiter));
}

void Tprog::FocusFirstControl()
{
    // Whoever has gone to the tabs, to walk them with the arrow keys, stays on them.
    if (QApplication::focusWidget() == pc_main->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QWidget* page = pc_main->currentWidget();
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page. If no control qualifies, the focus stays where it was.
    for (QWidget* control = page->nextInFocusChain(); control != page;
         control = control->nextInFocusChain()) {
        // isVisibleTo asks whether the control would show if the page did, which also works in the
        // constructor, before the window is visible. A control with a focus proxy is passed over,
        // as it would hand the focus to another widget.
        if (page->isAncestorOf(control) && control->isVisibleTo(page) && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) != 0 && !control->focusProxy()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Tprog::ShowOptions()
{
    ShowInFront(*options_);
}

void Tprog::durchfuehrenClick()
{
    // The saving page is the last one, so the index below can only go from 0 to 1 or from 1 to 2.
    // Changing it also updates the button's caption and the focus, through the signal.
    if (pc_main->currentWidget() == ts_speichern)
        ConvertAndSave();
    else
        pc_main->setCurrentIndex(pc_main->currentIndex() + 1);
}

} // namespace app
