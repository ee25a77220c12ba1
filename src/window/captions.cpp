// SPDX-License-Identifier: MIT
#include "window/captions.h"

#include "language/language.h"
#include "window/splitter_bar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
// A menu's caption is its title.
void setText(QMenu* menu, const QString& text)
{
    menu->setTitle(text);
}
void setText(QAction* action, const QString& text)
{
    action->setText(text);
}
void setText(QLabel* label, const QString& text)
{
    label->setText(text);
}
// A line edit's caption is its accessible name and its placeholder, shown only while the field is
// empty.
void setText(QLineEdit* line, const QString& text)
{
    line->setAccessibleName(text);
    line->setPlaceholderText(text);
}
// Elements with no overload of their own, such as lists and selectors, take this one and show no
// caption.
void setText(QWidget* uncaptioned, const QString& text)
{
    uncaptioned->setAccessibleName(text);
}
} // namespace

void Captions::apply(const Language& language) const
{
    for (const Caption& caption : m_captions) {
        const QString text = language.text(caption.offset);
        // The generic lambda picks the setText overload for whichever pointer the variant holds.
        std::visit([&text](auto* element) { setText(element, text); }, caption.element);
    }
}

QString Captions::textOf(const Element& element)
{
    return std::visit(
        [](auto* e) {
            // Reads back what apply wrote: title, text, or else the accessible name.
            if constexpr (std::is_same_v<decltype(e), QMenu*>)
                return e->title();
            else if constexpr (std::is_same_v<decltype(e), QAction*> ||
                               std::is_same_v<decltype(e), QLabel*>)
                return e->text();
            else
                return e->accessibleName();
        },
        element);
}
