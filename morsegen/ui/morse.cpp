#include "morse.h"

#include "Fonts.h"
#include "Sound.h"
#include "SymbolSounds.h"
#include "UserCharacters.h"

#include "BitBtn.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace morsegen {

namespace {

// The height of the text in the two fields, as in the rest of the window.
constexpr int FieldFontPixelSize = 11;

template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* field = Place(new QLineEdit(text, parent), name, 16, top, 321, 73);
    field->setFont(platform::CourierFont(FieldFontPixelSize));
    // A tall single-line field keeps its line at the top, as it was laid out.
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // No length limit: the code of a long text is several times longer, and
    // the code field must hold all of it to play it.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

// The layout's widths suit "MS Sans Serif"; a wider stand-in font would clip
// a caption, so its control may grow, as far as the given right edge.
void WidenToCaption(QAbstractButton* button, int rightEdge)
{
    const int needed = button->sizeHint().width();
    if (needed > button->width())
        button->resize(std::min(needed, rightEdge - button->x()), button->height());
}

bool IsCodeSymbol(QChar symbol) { return symbol == u'.' || symbol == u'-'; }

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName("Form1");
    setWindowTitle("Morse Code Generator - Kestrin");
    setFont(platform::WindowFont());
    setFixedSize(564, 235);
    move(296, 380);
    CreateControls();
    SetTabOrder();
    ConnectHandlers();
}

void TForm1::CreateControls()
{
    Edit_Text = MakeField(this, "Edit_Text", "Tekst", 24);
    Edit_Morse = MakeField(this, "Edit_Morse", "- . -.- ... -", 144);
    GroupBox1 = Place(new QGroupBox("Opcje", this), "GroupBox1", 360, 8, 201, 145);
    CreateOptions();

    Btn_Text2Morse = Place(new QPushButton("Tekst -> Morse", this), "Btn_Text2Morse", 120, 104, 113, 33);
    ExitBtn = Place(platform::MakeBitBtn(platform::BitBtnKind::Close, "&Koniec", this), "ExitBtn", 400, 176, 113, 41);
    // Neither button reacts to Enter or Esc typed elsewhere in the window.
    for (QPushButton* button : {Btn_Text2Morse, ExitBtn}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Under the code field, inside the frame; shown only when the sound of
    // a conversion failed.
    Lbl_SoundFailed = Place(new QLabel("Dźwięk nie zabrzmiał: urządzenie dźwiękowe nie działa.", this),
                            "Lbl_SoundFailed", 16, 218, 321, 14);
    Lbl_SoundFailed->hide();

    // An empty frame behind the two fields and the conversion button.
    GroupBox3 = Place(new QGroupBox(this), "GroupBox3", 8, 8, 337, 225);
    GroupBox3->lower();
}

void TForm1::CreateOptions()
{
    // A captioned frame only: the radio buttons lie over it as its siblings,
    // so the two of them exclude each other within GroupBox1.
    RadioGroup1 = Place(new QGroupBox("Oddziel znaki:", GroupBox1), "RadioGroup1", 8, 24, 185, 73);
    Radio_SepSpace =
        Place(new QRadioButton("Spacjami, np. --- .--- - .---", GroupBox1), "Radio_SepSpace", 16, 48, 153, 17);
    Radio_SepSlash =
        Place(new QRadioButton("Znakiem '/', np. ---/.---/-/.---//", GroupBox1), "Radio_SepSlash", 16, 72, 161, 17);
    Chb_Sound = Place(new QCheckBox("Odtwórz dźwięk", GroupBox1), "Chb_Sound", 8, 104, 145, 25);
    Radio_SepSpace->setChecked(true);

    const int insideRadioFrame = RadioGroup1->geometry().right() - 2;
    WidenToCaption(Radio_SepSpace, insideRadioFrame);
    WidenToCaption(Radio_SepSlash, insideRadioFrame);
    WidenToCaption(Chb_Sound, GroupBox1->width() - 8);
}

void TForm1::SetTabOrder()
{
    QWidget::setTabOrder(Edit_Text, Edit_Morse);
    QWidget::setTabOrder(Edit_Morse, Radio_SepSpace);
    QWidget::setTabOrder(Radio_SepSpace, Radio_SepSlash);
    QWidget::setTabOrder(Radio_SepSlash, Chb_Sound);
    QWidget::setTabOrder(Chb_Sound, Btn_Text2Morse);
    QWidget::setTabOrder(Btn_Text2Morse, ExitBtn);
}

void TForm1::ConnectHandlers()
{
    Edit_Text->installEventFilter(this);
    connect(Btn_Text2Morse, &QPushButton::clicked, this, &TForm1::Btn_Text2MorseClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TForm1::ExitBtnClick);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_Text && event->type() == QEvent::FocusIn)
        OnCreate();
    return QWidget::eventFilter(watched, event);
}

void TForm1::OnCreate() { FillCodeTable(); }

void TForm1::ExitBtnClick() { close(); }

void TForm1::Btn_Text2MorseClick()
{
    // Disabling the focused button would pass the focus on to the close
    // button, where the next Space would close the window; the window holds
    // the focus meanwhile and hands it back.
    const bool hadFocus = Btn_Text2Morse->hasFocus();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    Btn_Text2Morse->setEnabled(false);
    const auto enableAgain = qScopeGuard([this, hadFocus] {
        Btn_Text2Morse->setEnabled(true);
        // By now the input made during playback has reached, in order, the
        // controls it was aimed at. A click into another control took the
        // focus there; it stays, or what the user types next would reach
        // the button instead.
        if (hadFocus && focusWidget() == this)
            Btn_Text2Morse->setFocus(Qt::OtherFocusReason);
    });

    Edit_Morse->setText(TextToMorse(Edit_Text->text()));
    // Painted now, before the first sound.
    Edit_Morse->repaint();

    Lbl_SoundFailed->hide();
    if (Chb_Sound->isChecked()) {
        PlayMorse(Edit_Morse->text());
        Lbl_SoundFailed->setVisible(platform::SoundRunFailed());
        // The input made while the sound played has been delivered as it
        // came, in order, each event to its own target: clicks on the
        // disabled button are dropped rather than starting the same playback
        // again, and keys typed before any click reach no control. What is
        // still queued is delivered here, while the button is disabled.
        QApplication::processEvents();
    }
}

// The sound plays on a thread of its own while the window goes on answering
// (repaints, the window manager's pings, screen readers, typing into the
// fields); the conversion button stays disabled until the sound has ended.
// A close request or a termination signal leaves the loop early and stops
// the sound.
void TForm1::PlayMorse(const QString& morseText)
{
    const std::string symbols = morseText.toStdString();
    QEventLoop loop;
    playback_ = &loop;
    std::atomic<bool> finished = false;
    platform::BeginSoundRun();
    std::thread player([&] {
        PlaySymbols(symbols);
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    if (!finished)
        platform::StopSoundRun();
    player.join();
    playback_ = nullptr;
    Edit_Morse->deselect();
}

// On the player's thread: the widgets are only reached through the event
// loop.
void TForm1::PlaySymbols(const std::string& symbols)
{
    const std::vector<morse::SoundPiece> pieces = morse::SoundPieces(symbols);
    for (std::size_t at = 0; at < symbols.size(); ++at) {
        // A character's code starts here (or, after another separator, an
        // empty one): it is selected while its sound and separator play.
        const bool startsCode = at == 0 || !IsCodeSymbol(QChar(symbols[at - 1]));
        if (startsCode) {
            std::size_t end = at;
            while (end < symbols.size() && IsCodeSymbol(QChar(symbols[end])))
                ++end;
            QMetaObject::invokeMethod(
                this, [this, at, end] { SelectPlayedCode(static_cast<int>(at), static_cast<int>(end - at)); },
                Qt::QueuedConnection);
        }
        const auto standIn =
            morse::SoundFileIsSilence(pieces[at]) ? platform::SoundStandIn::Silence : platform::SoundStandIn::Beep;
        if (!platform::PlaySound(morse::SoundFileOf(pieces[at]), standIn))
            return; // stopped: the window is closing or the program ending
    }
    // The conversion ends with its sound, not while the last file still plays.
    platform::EndSoundRun();
}

void TForm1::SelectPlayedCode(int start, int length)
{
    // A selection that arrives after the conversion has ended stays away.
    if (playback_ == nullptr)
        return;
    if (length == 0)
        Edit_Morse->deselect();
    else
        Edit_Morse->setSelection(start, length);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (playback_ != nullptr) {
        platform::StopSoundRun();
        playback_->quit();
    }
    QWidget::closeEvent(event);
}

void TForm1::FillCodeTable() { morse::FillCodeTable(CodeTable); }

char TForm1::GetSeparator() const { return Radio_SepSpace->isChecked() ? ' ' : '/'; }

QString TForm1::TextToMorse(const QString& text)
{
    // Normally filled when the text field first took the focus; a window that
    // never got the focus must not encode with an empty table.
    if (CodeTable.front().empty())
        FillCodeTable();
    const char separator = GetSeparator();
    return QString::fromStdString(morse::TextToMorse(CodeTable, morse::UserCharacters(text), separator, alphabet_));
}

} // namespace morsegen
