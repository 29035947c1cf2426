#pragma once
// Picking an entry of a combo box the way a user does: open its list and
// click the entry. Unlike setCurrentIndex() this reports the pick
// (QComboBox::activated), also for the entry already selected.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

inline void PickFromList(QComboBox* combo, int index)
{
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const QRect entry = list->visualRect(list->model()->index(index, combo->modelColumn()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
}
