// SPDX-License-Identifier: MIT
#pragma once

#include "language/text.h"

#include <QList>
#include <QString>

#include <variant>

class Language;
class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class SplitterBar;

// The captions that follow the interface language. Each is bound to its
// menu, command or label where that is built, so a caption can only name
// an element that exists, by an offset that has a name.
class Captions {
public:
    // A line edit's caption is its accessible name, shown in it while it is
    // empty. A list, a selector (which shows its current item) and a
    // splitter bar show no caption: theirs is their accessible name alone.
    using Element = std::variant<QMenu*, QAction*, QLabel*, QLineEdit*, QAbstractItemView*,
                                 QComboBox*, SplitterBar*>;
    struct Caption {
        Element element;
        Text::Offset offset;
    };

    // Binds the text of `element` to the string table's `offset`; returns
    // `element`, so that building and binding read as one.
    template <typename Widget> Widget* bind(Widget* element, Text::Offset offset)
    {
        m_captions.append({Element(element), offset});
        return element;
    }

    // Sets every caption in `language`, in the order they were bound.
    void apply(const Language& language) const;
    [[nodiscard]] const QList<Caption>& captions() const { return m_captions; }
    // The text an element shows now.
    [[nodiscard]] static QString textOf(const Element& element);

private:
    QList<Caption> m_captions;
};
