#include "shapelib.h"

#include "PaintBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

TShapeToolForm::TShapeToolForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ShapeToolForm");
    setWindowTitle("Wstaw kształt");
}

void TShapeToolForm::StampShape(LSArray_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void TShapeToolForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TShapeToolForm::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }
