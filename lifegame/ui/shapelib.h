#pragma once
// The shape tool "Wstaw kształt": picks a shape from the shape catalogue
// "shapelist.txt", previews it, and reports the previewed shape, and when the
// user switches insert mode on or off; in insert mode a press on the board
// stamps the shape last reported.

#include "BoardFrame.h"
#include "Catalogue.h"
#include "LifeSimulation.h"
#include "ShapeLoader.h"
#include "ShapePreview.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
namespace platform {
class TPaintBox;
}

namespace lifegame {

class TShapeToolForm : public QDialog {
    Q_OBJECT
public:
    explicit TShapeToolForm(QWidget* parent = nullptr);
    ~TShapeToolForm() override;

    QComboBox* ShapeList;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    platform::TPaintBox* PaintBox1;

    // Writes the previewed shape into the board around the 0-based cell
    // (column, row): live cells only, interior only, no counter touched.
    // The main window's presses stamp the shape the tool reported instead
    // (ShapeSelected), which is the same.
    void StampShape(const LSArray_t& cells, std::int32_t width, std::int32_t height, std::int32_t column,
                    std::int32_t row);

    // Shows the pattern in the preview, as if it had been picked from the
    // catalogue (the window is shown first if it was hidden), and switches
    // insert mode on, so that the next press on the board stamps it. A
    // pattern larger than the preview is refused with a platform::Error and
    // changes nothing.
    void ShowPattern(const Pattern& pattern);

signals:
    // The preview's shape changed: a shape was loaded, a pattern shown, or a
    // file that failed emptied the preview.
    void ShapeSelected(const ShapePreview& shape);

    // The insert button switches insert mode on, the cancel button (and Esc)
    // off; closing the window by its close box leaves it as it is.
    void InsertModeChanged(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ShapeListChange();
    // Typing in the list's text field selects the entry the text begins,
    // then runs ShapeListChange.
    void ShapeListTyped(const QString& typed);
    void SelectTypedEntry(const QString& typed);
    void BitBtn1Click();
    void BitBtn2Click();
    void DrawPreview();
    // Hands the preview's frame the preview board; returns the parts of the
    // paint area to repaint.
    std::vector<platform::TRect> NewPreviewFrame();
    // Reads the shape file of that catalogue field from "shapes/", beside
    // the catalogue first, in the format its extension names; the shape is
    // then called by the given name.
    void LoadShape(const std::string& field, TextEncoding encoding, const std::string& name);
    // The catalogue's name of the entry that reads that shape file, or the
    // field itself where none does.
    std::string CatalogueName(const std::string& field) const;

    // Where the catalogue of the entries stands; empty when it was found
    // nowhere.
    std::string cataloguePath_;
    // The entries of ShapeList, item for item.
    std::vector<CatalogueEntry> entries_;
    ShapePreview state_;
    // What the preview shows, drawn as the main board is; made at each
    // show, in the preview's size.
    std::optional<BoardFrame> previewFrame_;
};

} // namespace lifegame
