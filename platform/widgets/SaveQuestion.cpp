#include "SaveQuestion.h"

#include "DataPath.h"
#include "ErrorHandler.h"
#include "SaveFile.h"

#include <QMessageBox>

namespace platform {

QString ReadOnlyQuestion(const std::string& path)
{
    return QString::fromStdString("Plik \u201E" + AbsolutePath(path) + "\u201D jest tylko do odczytu. Zastąpić go?");
}

bool SaveFileAsking(QWidget* parent, const std::string& path, std::string_view bytes)
{
    try {
        SaveFile(path, bytes);
        return true;
    } catch (const FileReadOnlyError&) {
    }
    // Replacing destroys what the file held: Enter and Esc keep it.
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), ReadOnlyQuestion(path),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return false;
    SaveFile(path, bytes, {.ReplaceReadOnly = true});
    return true;
}

} // namespace platform
