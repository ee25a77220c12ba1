// SPDX-License-Identifier: MIT
#include "platform/qt_message_boxes.h"

#include "platform/program_info.h"

#include <QMessageBox>

void QtMessageBoxes::show(const QString& text, int flags, const std::optional<QString>& title)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Only the 16, 32 and 64 bits pick the icon. For example, 49 masks to 48, which is
    // Exclamation, while 80 matches no case and shows no icon.
    switch (flags & 0x70) {
    case Critical:
        icon = QMessageBox::Critical;
        break;
    case Exclamation:
        icon = QMessageBox::Warning;
        break;
    case Information:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QString shown = text;
    // CRLF is turned into one newline before a lone CR is, so "a\r\nb" gives a single line break,
    // not two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, title.value_or(QLatin1String(ProgramInfo::Title)), shown, QMessageBox::Ok,
                    m_parent.data());
    // Plain text, so text that looks like markup is shown as written rather than rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
