#pragma once
// Checks that a window's texts come out as Polish letters on the screen: no
// text was mangled on its way from the source (UTF-8 read as something else),
// and the font each widget draws with has a glyph of its own for every
// character it shows, so nothing is left to a fallback font or drawn as a
// box. Header-only, shared by the window tests of both programs.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QStringList>
#include <QWidget>

namespace polish {

inline const QString PolishLetters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");

// The texts a widget shows, together with the widget that draws them.
struct ShownText {
    const QWidget* Widget;
    QString Text;
};

inline void AddText(QList<ShownText>& texts, const QWidget* widget, const QString& text)
{
    if (!text.isEmpty())
        texts.append({widget, text});
}

inline void AddWidgetTexts(QList<ShownText>& texts, const QWidget* widget)
{
    AddText(texts, widget, widget->isWindow() ? widget->windowTitle() : QString());
    AddText(texts, widget, widget->toolTip());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        AddText(texts, widget, label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        AddText(texts, widget, button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        AddText(texts, widget, group->title());
    if (auto* field = qobject_cast<const QLineEdit*>(widget))
        AddText(texts, widget, field->text());
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        for (int i = 0; i < list->count(); ++i)
            AddText(texts, widget, list->itemText(i));
    // Menus draw their items' texts in the menu's own font.
    if (auto* menu = qobject_cast<const QMenu*>(widget))
        for (const QAction* action : menu->actions())
            AddText(texts, widget, action->text());
    for (const QAction* action : widget->actions())
        AddText(texts, widget, action->toolTip());
}

// Every text shown by the window and the widgets in it, menus included.
inline QList<ShownText> ShownTexts(const QWidget* window)
{
    QList<ShownText> texts;
    AddWidgetTexts(texts, window);
    for (const QWidget* child : window->findChildren<QWidget*>())
        AddWidgetTexts(texts, child);
    return texts;
}

// Signs of UTF-8 read as Latin-1 or Windows-1250 ("Ä…" for "ą", "Ĺ‚" for
// "ł") and of bytes that were no text at all.
inline bool LooksMangled(const QString& text)
{
    static const QString leads = QStringLiteral("ÃÄÅĹÂ");
    for (int i = 0; i + 1 < text.size(); ++i)
        if (leads.contains(text[i]) && (text[i + 1].unicode() >= 0x80 && !text[i + 1].isLetter()))
            return true;
    return text.contains(QChar::ReplacementCharacter);
}

// The characters of a text that the widget's own font has no glyph for.
inline QString MissingGlyphs(const QWidget* widget, const QString& text)
{
    const QRawFont font = QRawFont::fromFont(widget->font());
    QString missing;
    for (QChar c : text)
        if (c.isPrint() && !c.isSpace() && c != '&' && !font.supportsCharacter(c) && !missing.contains(c))
            missing += c;
    return missing;
}

// Problems found in a window, one line each; empty when all is well.
inline QStringList Problems(const QWidget* window)
{
    QStringList problems;
    QList<const QWidget*> fontsChecked;
    for (const ShownText& shown : ShownTexts(window)) {
        const QString where = shown.Widget->objectName().isEmpty() ? QString(shown.Widget->metaObject()->className())
                                                                   : shown.Widget->objectName();
        if (LooksMangled(shown.Text))
            problems << where + ": mangled text \"" + shown.Text + "\"";
        const QString missing = MissingGlyphs(shown.Widget, shown.Text + PolishLetters);
        if (!missing.isEmpty())
            problems << where + ": font " + QRawFont::fromFont(shown.Widget->font()).familyName() + " lacks \"" +
                            missing + "\" of \"" + shown.Text + "\"";
    }
    return problems;
}

// How many of the window's texts hold a Polish letter.
inline int TextsWithPolishLetters(const QWidget* window)
{
    int count = 0;
    for (const ShownText& shown : ShownTexts(window))
        for (QChar c : PolishLetters)
            if (shown.Text.contains(c)) {
                ++count;
                break;
            }
    return count;
}

} // namespace polish
