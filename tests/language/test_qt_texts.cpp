// SPDX-License-Identifier: MIT
// Qt's own texts in the window's language: the file dialog's buttons and the
// in-place editor's context menu.
#include "main_window_fixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>

namespace {

QString fileDialogCancel()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString();
}

// The first command of a line edit's context menu (Undo), with its shortcut.
QString editorMenuFirst()
{
    QLineEdit editor;
    const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
    return menu->actions().value(0) ? menu->actions().value(0)->text() : QString();
}

} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT
private slots:
    void restoredLanguage_data();
    void restoredLanguage();
    void followsTheLanguageMenu();
};

void TestQtTexts::restoredLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("undo");
    // The shortcut's key names are translated too.
    const QList<std::array<const char*, 4>> rows{
        {"first start", "", "Cancel", "&Undo\tCtrl+Z"},
        {"french", "0", "Annuler", "&Annuler\tCtrl+Z"},
        {"english", "1000", "Cancel", "&Undo\tCtrl+Z"},
        {"german", "3000", "Abbrechen", "&Rückgängig\tStrg+Z"},
        {"dutch", "5000", "Annuleren", "&Ongedaan maken\tCtrl+Z"},
    };
    for (const auto& [name, code, cancel, undo] : rows)
        QTest::newRow(name) << QString::fromUtf8(code) << QString::fromUtf8(cancel)
                            << QString::fromUtf8(undo);
}

void TestQtTexts::restoredLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, cancel);
    QFETCH(QString, undo);
    TestEnvironment env;
    if (!code.isEmpty())
        SettingsStore(env.settingsPath()).saveSetting("DURovoz", "Language", "Code", code);
    MainWindowFixture run(env);
    QCOMPARE(fileDialogCancel(), cancel);
    QCOMPARE(editorMenuFirst(), undo);
}

void TestQtTexts::followsTheLanguageMenu()
{
    TestEnvironment env;
    MainWindowFixture run(env);
    const auto choose = [&](int index) {
        run.window.ui().MnuLang[index]->trigger();
    };
    choose(0);
    QCOMPARE(fileDialogCancel(), QStringLiteral("Annuler"));
    QCOMPARE(editorMenuFirst(), QStringLiteral("&Annuler\tCtrl+Z"));
    choose(1);
    QCOMPARE(fileDialogCancel(), QStringLiteral("Cancel"));
    QCOMPARE(editorMenuFirst(), QStringLiteral("&Undo\tCtrl+Z"));
    choose(3);
    QCOMPARE(fileDialogCancel(), QStringLiteral("Abbrechen"));
    QCOMPARE(editorMenuFirst(), QStringLiteral("&Rückgängig\tStrg+Z"));
    // Spanish has no texts: it is refused, and Qt's texts stay German.
    choose(2);
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(fileDialogCancel(), QStringLiteral("Abbrechen"));
}

QTEST_MAIN(TestQtTexts)
#include "test_qt_texts.moc"
