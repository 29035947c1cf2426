#pragma once
// The shape tool "Wstaw kształt": picks a shape from the shape catalogue,
// previews it and stamps it onto the board while the main window is in
// insert mode.

#include "LifeSimulation.h"

#include <QDialog>

class QComboBox;
class QPushButton;
namespace platform { class TPaintBox; }

class TShapeToolForm : public QDialog {
    Q_OBJECT
public:
    explicit TShapeToolForm(QWidget* parent = nullptr);

    QComboBox* ShapeList;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    platform::TPaintBox* PaintBox1;

    // Writes the previewed shape into the board around the 0-based cell
    // (column, row): live cells only, interior only, no counter touched.
    void StampShape(LSArray_t cells, std::int32_t width, std::int32_t height, std::int32_t column,
                    std::int32_t row);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
