// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QPointer>

// A line in which a directory's path is typed or pasted, completing the
// names of directories. Hidden until opened; while open it stands over the
// widgets it covers. Enter hands the text on; Escape, or the focus going
// elsewhere in the window, closes it.
class PathField : public QLineEdit {
    Q_OBJECT
public:
    explicit PathField(QWidget* parent = nullptr);

    // The widgets (of the same parent) it stands over while open.
    void setCovered(const QList<QWidget*>& widgets) { m_covered = widgets; }
    // Shows the field with `text` selected and gives it the focus.
    void open(const QString& text);
    // Hides the field; the focus goes back where it was before it opened.
    void dismiss();

signals:
    // Enter was pressed with `text` in the field.
    void entered(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QList<QWidget*> m_covered;
    QPointer<QWidget> m_returnFocusTo;
    bool m_dismissing = false;
};
