#include "about.h"

#include "CommandLine.h"
#include "Fonts.h"
#include "Pictures.h"

#include "BitBtn.h"
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <limits>

namespace lifegame {

namespace {

constexpr int ClientWidth = 425;
constexpr int ClientHeight = 393;
constexpr int Left = 670;
constexpr int Top = 381;

const char* const CourseText = "Program ten powstał jako praca zaliczeniowa z przedmiotu \"Podstawy Informatyki\". "
                               "Jest to średnio zaawansowany symulator gry w \"Życie\". Pozwala ustalać dowolne "
                               "zasady oprócz standardowego 23/3 Conway'a, wstawiać przygotowane wcześniej kształty "
                               "i wyświetlać całość w wersji kolorowej oraz czarno-białej.";

const char* const GliderText = "Widoczny w rogu kształt, nazywany 'glider' (szybowiec) to tylko jedna z wielu "
                               "ciekawych form powstających podczas przebiegu gry w \"Życie\". Symbol ten stał się "
                               "emblematem Hackerów.  Oprócz 'glidera' opisano dużą ilość innych interesujących "
                               "wzorów - np. statki kosmiczne, oscylatory, czy glider guns.";

const char* const ToolsText = "Program napisano w języku C++ z użyciem biblioteki Qt 6 w edytorze Kate "
                              "(kod wygląda w nim ładniej). Wyświetlanie grafiki oparte jest w całości o nie za "
                              "szybki Canvas, przez co przy dużych szybkościach mogą być widoczne smugi.";

const char* const ThanksText = "Dziękuję betatesterom za pomoc w odnalezieniu różnych błędów funkcjonalnych "
                               "programu. Podziękowania otrzymują: użytkownicy wersji testowych.";

const char* const EasterEggText = "W programie ukryty jest ciekawy Easter-Egg. Zachęcam do jego odnalezienia.";

// Below this a text is hard to read at all.
constexpr int SmallestLabelFont = 8;

// Whether a label's text, in that font, fits the label's box: on one line
// for a label that does not wrap, in the box's lines for one that does.
bool TextFits(const QLabel& label, const QFont& font)
{
    const QRect box = label.geometry();
    const int width = label.wordWrap() ? box.width() : std::numeric_limits<int>::max() / 2;
    const int flags = Qt::AlignLeft | Qt::AlignTop | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 16), flags, label.text());
    return needed.width() <= box.width() && needed.height() <= box.height();
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("O Grze"));
    setFont(platform::WindowFont());
    setFixedSize(ClientWidth, ClientHeight);
    move(Left, Top);

    CreateButton();
    Label1 = CreateLabel("Label1", QStringLiteral("Gra w \"Życie\""), {144, 16, 67, 13}, false);
    Label2 = CreateLabel("Label2", QStringLiteral("v") + QString::fromUtf8(platform::ProgramVersion), {232, 16, 51, 13},
                         false);
    Label3 = CreateLabel("Label3", QStringLiteral("Autor: zespół lifegame"), {144, 32, 103, 13}, false);
    Label4 = CreateLabel("Label4", QString::fromUtf8(CourseText), {144, 48, 273, 78}, true);
    Label5 = CreateLabel("Label5", QString::fromUtf8(GliderText), {8, 144, 415, 52}, true);
    CreateImage();
    Label6 = CreateLabel("Label6", QString::fromUtf8(EasterEggText), {8, 312, 367, 13}, true);
    Label7 = CreateLabel("Label7", QString::fromUtf8(ToolsText), {8, 208, 399, 52}, true);
    Label8 = CreateLabel("Label8", QString::fromUtf8(ThanksText), {8, 272, 384, 26}, true);
    FitLabelFont();

    BitBtn1->setFocus();
}

void TAboutForm::BitBtn1Click() { close(); }

void TAboutForm::CreateButton()
{
    BitBtn1 = platform::MakeBitBtn(platform::BitBtnKind::OK, QStringLiteral("&Zamknij"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(136, 344, 137, 41);
    BitBtn1->setDefault(true);
    BitBtn1->setFocusPolicy(Qt::StrongFocus);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutForm::BitBtn1Click);
}

QLabel* TAboutForm::CreateLabel(const char* name, const QString& text, const QRect& place, bool wrapping)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrapping);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(place);
    return label;
}

// The boxes were laid out for the narrow "MS Sans Serif", 13 pixels a line;
// the faces that stand in for it are wider, and at the window's size the
// texts would overflow their boxes or run into the next label. So all labels
// get one font: the largest, and of those the least condensed, at which
// every text fits its box. Shrinking the size comes before condensing much,
// which keeps the letters readable.
void TAboutForm::FitLabelFont()
{
    const std::array labels = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
    const int largest = font().pixelSize();
    QFont fitting = font();
    for (int size = largest; size >= SmallestLabelFont; --size) {
        for (const int stretch : {int{QFont::Unstretched}, 95, 90}) {
            QFont candidate = font();
            candidate.setPixelSize(size);
            candidate.setStretch(stretch);
            fitting = candidate;
            if (std::all_of(labels.begin(), labels.end(), [&](QLabel* l) { return TextFits(*l, candidate); })) {
                for (QLabel* label : labels)
                    label->setFont(candidate);
                return;
            }
        }
    }
    // Nothing fits: the smallest font still shows the most.
    for (QLabel* label : labels)
        label->setFont(fitting);
}

void TAboutForm::CreateImage()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 128, 128);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setPixmap(QPixmap::fromImage(GliderEmblem(128)));
    Image1->setAccessibleName(QStringLiteral("Emblemat: szybowiec z gry w „Życie”"));
}

} // namespace lifegame
