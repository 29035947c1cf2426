#include "shapelib.h"

#include "BitBtn.h"
#include "DataPath.h"
#include "DesktopConventions.h"
#include "ErrorHandler.h"
#include "Errors.h"
#include "Fonts.h"
#include "PaintBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace lifegame {

namespace {

// What a pasted pattern is called: the clipboard gives it no name.
const char* const PastedPatternName = "wklejony wzór";

} // namespace

TShapeToolForm::TShapeToolForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ShapeToolForm");
    setWindowTitle("Wstaw kształt");
    setFont(platform::WindowFont());
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(577, 407);
    move(234, 211);

    ShapeList = new QComboBox(this);
    ShapeList->setObjectName("ShapeList");
    ShapeList->setAccessibleName("Kształty");
    ShapeList->setEditable(true);
    ShapeList->setInsertPolicy(QComboBox::NoInsert);
    ShapeList->setGeometry(8, 16, 169, 21);
    // Every pick runs the handler, that of the entry already selected too:
    // a shape whose file was mended since is read again.
    connect(ShapeList, &QComboBox::activated, this, [this] { platform::Guarded([this] { ShapeListChange(); }); });
    connect(ShapeList->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { platform::Guarded([this, &typed] { ShapeListTyped(typed); }); });

    BitBtn1 = platform::MakeBitBtn(platform::BitBtnKind::Cancel, "&Anuluj", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(96, 366, 81, 27);
    BitBtn1->setAutoDefault(false);
    platform::SetCancelButton(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TShapeToolForm::BitBtn1Click);

    BitBtn2 = platform::MakeBitBtn(platform::BitBtnKind::OK, "&Wstaw", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(8, 366, 81, 25);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &TShapeToolForm::BitBtn2Click);

    PaintBox1 = new platform::TPaintBox(this);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setAccessibleName("Podgląd kształtu");
    PaintBox1->setGeometry(185, 16, 384, 384);
    PaintBox1->OnNewFrame = [this] { return NewPreviewFrame(); };
    PaintBox1->OnPaint = [this](platform::Canvas& canvas) {
        if (previewFrame_)
            previewFrame_->Paint(canvas);
    };

    setTabOrder(ShapeList, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

TShapeToolForm::~TShapeToolForm()
{
    // The list is destroyed after the preview; a text typed into it is
    // committed as it goes, which must not reach the preview any more.
    disconnect(ShapeList, nullptr, this, nullptr);
    disconnect(ShapeList->lineEdit(), nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------
// Showing and picking

void TShapeToolForm::showEvent(QShowEvent* event)
{
    // Only a change from hidden to shown reads the catalogue again; a
    // failure ends the reading and the window is shown all the same.
    if (!event->spontaneous())
        platform::Guarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

void TShapeToolForm::FormShow()
{
    state_.PreviewWidth = PaintBox1->width() / LSArray_t::CellPixels;
    state_.PreviewHeight = PaintBox1->height() / LSArray_t::CellPixels;
    state_.Preview.SetSize(state_.PreviewWidth, state_.PreviewHeight);
    previewFrame_.emplace(state_.PreviewWidth, state_.PreviewHeight);

    const QSignalBlocker quiet(ShapeList);
    ShapeList->clear();
    ShapeList->clearEditText();
    entries_.clear();
    // Emptied first, so that no shape is looked for beside a catalogue that
    // has since gone.
    cataloguePath_.clear();

    cataloguePath_ = platform::FindDataFile("shapelist.txt");
    entries_ = ReadCatalogue(cataloguePath_);
    for (const CatalogueEntry& entry : entries_)
        ShapeList->addItem(QString::fromStdString(entry.DisplayName));
    ShapeList->setCurrentIndex(-1);
    ShapeList->clearEditText();

    LoadShape("glider.shp", TextEncoding::Windows1250, CatalogueName("glider.shp"));
}

std::string TShapeToolForm::CatalogueName(const std::string& field) const
{
    for (const CatalogueEntry& entry : entries_)
        if (entry.Fields.size() > 1 && entry.Fields[1] == field)
            return entry.DisplayName;
    return field;
}

void TShapeToolForm::ShapeListChange()
{
    const int index = ShapeList->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    const CatalogueEntry& entry = entries_[static_cast<std::size_t>(index)];
    LoadShape(entry.Field(1), entry.Encoding, entry.DisplayName);
    DrawPreview();
}

void TShapeToolForm::ShapeListTyped(const QString& typed)
{
    SelectTypedEntry(typed);
    ShapeListChange();
}

void TShapeToolForm::SelectTypedEntry(const QString& typed)
{
    // The first entry whose name begins with the typed text, as the field
    // completes it; none for an empty text or one that begins no name.
    int match = -1;
    for (int i = 0; i < ShapeList->count() && match < 0 && !typed.isEmpty(); ++i)
        if (ShapeList->itemText(i).startsWith(typed, Qt::CaseInsensitive))
            match = i;

    // Selecting writes the entry's name into the field; the typed text and
    // the cursor are put back, so the completion and the typing go on.
    QLineEdit* field = ShapeList->lineEdit();
    const int cursor = field->cursorPosition();
    const QSignalBlocker quiet(ShapeList);
    ShapeList->setCurrentIndex(match);
    field->setText(typed);
    field->setCursorPosition(cursor);
}

void TShapeToolForm::LoadShape(const std::string& field, TextEncoding encoding, const std::string& name)
{
    // A file that fails leaves the preview empty, and that is the shape then.
    try {
        LoadCatalogueShape(state_, cataloguePath_, field, encoding);
    } catch (...) {
        state_.Name.clear();
        emit ShapeSelected(state_);
        throw;
    }
    state_.Name = name;
    emit ShapeSelected(state_);
}

// ---------------------------------------------------------------------------
// Buttons

void TShapeToolForm::BitBtn2Click() { emit InsertModeChanged(true); }

void TShapeToolForm::BitBtn1Click()
{
    emit InsertModeChanged(false);
    close();
}

// ---------------------------------------------------------------------------
// Preview and stamp

void TShapeToolForm::DrawPreview() { PaintBox1->RepaintNewFrame(); }

// The preview in black and white, with no sprite; nothing before the first
// show, which sizes it.
std::vector<platform::TRect> TShapeToolForm::NewPreviewFrame()
{
    if (!previewFrame_)
        return {};
    return previewFrame_->Show(state_.Preview, DisplayMode::BlackWhite, std::nullopt);
}

void TShapeToolForm::StampShape(const LSArray_t& cells, std::int32_t width, std::int32_t height, std::int32_t column,
                                std::int32_t row)
{
    StampPreview(state_, cells, width, height, column, row);
}

void TShapeToolForm::ShowPattern(const Pattern& pattern)
{
    if (pattern.Width > state_.PreviewWidth || pattern.Height > state_.PreviewHeight)
        throw platform::Error("Wzór ma " + std::to_string(pattern.Width) + " \u00D7 " + std::to_string(pattern.Height) +
                              " komórek, a podgląd kształtu mieści najwyżej " + std::to_string(state_.PreviewWidth) +
                              " \u00D7 " + std::to_string(state_.PreviewHeight) + ".");
    // Shown first: showing a hidden tool reads the catalogue and its first
    // shape into the preview.
    show();
    ShowInPreview(state_, pattern);
    state_.Name = PastedPatternName;
    emit ShapeSelected(state_);
    const QSignalBlocker quiet(ShapeList);
    ShapeList->setCurrentIndex(-1);
    ShapeList->clearEditText();
    DrawPreview();
    emit InsertModeChanged(true);
}

} // namespace lifegame
