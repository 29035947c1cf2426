/*
 * Builds a fixed-size about dialog from constant Polish texts placed at pixel positions. The
 * constructor sets the font and the window size, then creates the button, the labels and the
 * emblem as children of the dialog, so Qt deletes them with it. Only the button accepts focus, and
 * clicking it closes the window.
 */
#include "about.h"

#include "CommandLine.h"
#include "Fonts.h"
#include "Pictures.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include "BitBtn.h"

#include <algorithm>

namespace {

constexpr int ClientWidth = 425;
constexpr int ClientHeight = 393;
constexpr int Left = 670;
constexpr int Top = 381;

// The literals hold UTF-8 and must go through QString::fromUtf8. Adjacent pieces are joined as
// they stand, so each one but the last needs its trailing space to keep the words apart.
const char* const CourseText =
    "Program ten powstał jako praca zaliczeniowa z przedmiotu \"Podstawy Informatyki\". "
    "Jest to średnio zaawansowany symulator gry w \"Życie\". Pozwala ustalać dowolne "
    "zasady oprócz standardowego 23/3 Conway'a, wstawiać przygotowane wcześniej kształty "
    "i wyświetlać całość w wersji kolorowej oraz czarno-białej.";

const char* const GliderText =
    "Widoczny w rogu kształt, nazywany 'glider' (szybowiec) to tylko jedna z wielu "
    "ciekawych form powstających podczas przebiegu gry w \"Życie\". Symbol ten stał się "
    "emblematem Hackerów.  Oprócz 'glidera' opisano dużą ilość innych interesujących "
    "wzorów - np. statki kosmiczne, oscylatory, czy glider guns.";

const char* const ToolsText =
    "Program napisano w języku C++ z użyciem biblioteki Qt 6 w edytorze Kate "
    "(kod wygląda w nim ładniej). Wyświetlanie grafiki oparte jest w całości o nie za "
    "szybki Canvas, przez co przy dużych szybkościach mogą być widoczne smugi.";

const char* const ThanksText =
    "Dziękuję betatesterom za pomoc w odnalezieniu różnych błędów funkcjonalnych "
    "programu. Podziękowania otrzymują: użytkownicy wersji testowych.";

const char* const EasterEggText =
    "W programie ukryty jest ciekawy Easter-Egg. Zachęcam do jego odnalezienia.";

} // namespace

// CustomizeWindowHint switches off the default decorations, so the title bar, system menu and
// close button have to be asked for one by one.
TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("O Grze"));
    // Must come before the labels are created: they inherit this font, and CreateLabel measures
    // their text at once.
    setFont(platform::WindowFont());
    setFixedSize(ClientWidth, ClientHeight);
    move(Left, Top);

    CreateButton();
    Label1 = CreateLabel("Label1", QStringLiteral("Gra w \"Życie\""), {144, 16, 67, 13}, false);
    Label2 = CreateLabel("Label2", QStringLiteral("v") + QString::fromUtf8(platform::ProgramVersion), {232, 16, 51, 13}, false);
    Label3 = CreateLabel("Label3", QStringLiteral("Autor: zespół lifegame"), {144, 32, 103, 13}, false);
    Label4 = CreateLabel("Label4", QString::fromUtf8(CourseText), {144, 48, 273, 78}, true);
    // Label5 ends at 144 + 52 = 196 and Label7 starts at 208, which leaves 12 pixels for growth. A
    // label that grows does not move the ones below it.
    Label5 = CreateLabel("Label5", QString::fromUtf8(GliderText), {8, 144, 415, 52}, true);
    CreateImage();
    Label6 = CreateLabel("Label6", QString::fromUtf8(EasterEggText), {8, 312, 367, 13}, true);
    Label7 = CreateLabel("Label7", QString::fromUtf8(ToolsText), {8, 208, 399, 52}, true);
    Label8 = CreateLabel("Label8", QString::fromUtf8(ThanksText), {8, 272, 384, 26}, true);

    BitBtn1->setFocus();
}

void TAboutForm::BitBtn1Click()
{
    close();
}

void TAboutForm::CreateButton()
{
    // The ampersand makes Alt+Z press the button.
    BitBtn1 = platform::MakeBitBtn(platform::BitBtnKind::OK, QStringLiteral("&Zamknij"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(136, 344, 137, 41);
    // As the default button it also answers Enter.
    BitBtn1->setDefault(true);
    BitBtn1->setFocusPolicy(Qt::StrongFocus);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutForm::BitBtn1Click);
}

// Labels keep their place and, when wrapping, their width. The sizes were
// measured in the original face; when the face that stands in for it is
// wider, a label grows to show its whole text rather than cutting it off,
// the way an auto-sized label does.
QLabel* TAboutForm::CreateLabel(const char* name, const QString& text, const QRect& place, bool wrapping)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    // Without this QLabel guesses the format, and text that looks like markup would be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrapping);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);

    QRect geometry = place;
    if (wrapping) {
        // Word wrap must already be on for heightForWidth to give a height. If the text of a place
        // 273 by 78 needs 91 pixels, the label becomes 273 by 91; if it needs 65, it stays at 78.
        geometry.setHeight(std::max(place.height(), label->heightForWidth(place.width())));
    } else {
        const QSize needed = label->sizeHint();
        // Width and height grow independently: a place of 67 by 13 whose text needs 80 by 12
        // becomes 80 by 13.
        geometry.setSize(place.size().expandedTo(needed));
    }
    label->setGeometry(geometry);
    return label;
}

void TAboutForm::CreateImage()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 128, 128);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setFocusPolicy(Qt::NoFocus);
    // The emblem is drawn at the label's own size of 128, and the label does not scale its pixmap,
    // so change both numbers together.
    Image1->setPixmap(QPixmap::fromImage(GliderEmblem(128)));
    Image1->setAccessibleName(QStringLiteral("Emblemat: szybowiec z gry w „Życie”"));
}
