#include "morse.h"

#include "Fonts.h"
#include "Sound.h"

#include "BitBtn.h"
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>
#include <string>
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

// The characters a reader sees in the text, each as its code points. A
// letter and its accent typed or pasted as two code points, a letter that
// Unicode keeps decomposed (U+0958), a flag or an emoji sequence are one
// character each, and so leave one separator. Composed first, so that a
// decomposed Polish letter is the same single code point as a typed one.
std::vector<std::u32string> UserCharacters(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::vector<std::u32string> characters;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, composed);
    qsizetype start = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end > start; end = boundaries.toNextBoundary()) {
        const QList<uint> codePoints = composed.mid(start, end - start).toUcs4();
        characters.emplace_back(codePoints.begin(), codePoints.end());
        start = end;
    }
    return characters;
}

QString MorseFileFor(QChar symbol)
{
    if (symbol == u'.')
        return QStringLiteral("dot.wav");
    if (symbol == u'-')
        return QStringLiteral("dash.wav");
    return QStringLiteral("silentdot.wav");
}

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
    // Painted now: playback below keeps the event loop from doing it.
    Edit_Morse->repaint();

    if (Chb_Sound->isChecked()) {
        PlayMorse(Edit_Morse->text());
        // The input made while the sound played is delivered here, in the
        // order it was made, each event to its own target: clicks on the
        // disabled button are dropped rather than starting the same
        // playback again, and keys typed before any click reach no control.
        QApplication::processEvents();
    }
}

void TForm1::PlayMorse(const QString& morseText)
{
    platform::BeginSoundRun();
    for (QChar symbol : morseText)
        if (!platform::PlaySound(MorseFileFor(symbol).toStdString()))
            return; // stopped: the program is ending
    // The conversion ends with its sound, not while the last file still plays.
    platform::EndSoundRun();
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
    return QString::fromStdString(morse::TextToMorse(CodeTable, UserCharacters(text), separator));
}

} // namespace morsegen
