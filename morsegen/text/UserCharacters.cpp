/*
 * Splits a text into grapheme clusters; both encoding functions convert their input to a QString,
 * pass it through UserCharacters and leave the coding to the TextToMorse overload that takes the
 * split characters.
 */
#include "UserCharacters.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace morse {

std::vector<std::u32string> UserCharacters(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::vector<std::u32string> characters;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, composed);
    qsizetype start = 0;
    // Boundaries are UTF-16 positions in the composed text, not in the argument. After the last
    // one the finder returns -1, which ends the loop; an empty text gives no characters.
    for (qsizetype end = boundaries.toNextBoundary(); end > start; end = boundaries.toNextBoundary()) {
        const QList<uint> codePoints = composed.mid(start, end - start).toUcs4();
        characters.emplace_back(codePoints.begin(), codePoints.end());
        start = end;
    }
    return characters;
}

std::string TextToMorse(const MCTType& table, std::u32string_view text, char separator, Alphabet alphabet)
{
    const QString qtext = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    return TextToMorse(table, UserCharacters(qtext), separator, alphabet);
}

std::string Utf8TextToMorse(const MCTType& table, std::string_view text, char separator, Alphabet alphabet)
{
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return TextToMorse(table, UserCharacters(qtext), separator, alphabet);
}

} // namespace morse
