// SPDX-License-Identifier: MIT
// Qt's own texts in the window's language: the file dialog's buttons and the
// in-place editor's context menu; and the numbers, sizes and dates Qt
// writes, in the language's locale.
#include "main_window_fixture.h"
#include "platform/qt_common_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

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
    void fileDialogWritesForTheLanguage();
};

void TestQtTexts::restoredLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("language"); // of the default locale
    // The shortcut's key names are translated too.
    const QList<std::array<const char*, 5>> rows{
        {"first start", "", "Cancel", "&Undo\tCtrl+Z", "en"},
        {"french", "0", "Annuler", "&Annuler\tCtrl+Z", "fr"},
        {"english", "1000", "Cancel", "&Undo\tCtrl+Z", "en"},
        {"german", "3000", "Abbrechen", "&Rückgängig\tStrg+Z", "de"},
        {"dutch", "5000", "Annuleren", "&Ongedaan maken\tCtrl+Z", "nl"},
    };
    for (const auto& [name, code, cancel, undo, language] : rows)
        QTest::newRow(name) << QString::fromUtf8(code) << QString::fromUtf8(cancel)
                            << QString::fromUtf8(undo) << QString::fromUtf8(language);
}

void TestQtTexts::restoredLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, cancel);
    QFETCH(QString, undo);
    QFETCH(QString, language);
    TestEnvironment env;
    if (!code.isEmpty())
        SettingsStore(env.settingsPath()).saveSetting("DURovoz", "Language", "Code", code);
    MainWindowFixture run(env);
    QCOMPARE(fileDialogCancel(), cancel);
    QCOMPARE(editorMenuFirst(), undo);
    QCOMPARE(QLocale::languageToCode(QLocale().language()), language);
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
    QCOMPARE(QLocale().language(), QLocale::German);
    // Spanish has no texts: it is refused, and Qt's texts stay German.
    choose(2);
    QCOMPARE(run.messages.messages.size(), 1);
    QCOMPARE(fileDialogCancel(), QStringLiteral("Abbrechen"));
    QCOMPARE(QLocale().language(), QLocale::German);
}

// After a switch to German, the file dialog writes a file's size, type and
// date as German does, and its columns are wide enough for what they show.
void TestQtTexts::fileDialogWritesForTheLanguage()
{
    TestEnvironment env;
    MainWindowFixture run(env);
    run.window.ui().MnuLang[3]->trigger();
    QCOMPARE(QLocale().language(), QLocale::German);
    const QString file = env.writeFile("data/plot.eps", QByteArray(68096, 'x')); // 66.5 KiB
    QtCommonDialog dialogs;
    dialogs.setParentWindow(&run.window);
    const std::unique_ptr<QFileDialog> dialog =
        dialogs.makeDialog(QStringLiteral("All files (*.*)|*.*"), file);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* details = dialog->findChild<QTreeView*>();
    QVERIFY(details);
    const QAbstractItemView* view = details;
    const auto cell = [details](int column) {
        const QAbstractItemModel* model = details->model();
        for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
            const QModelIndex name = model->index(row, 0, details->rootIndex());
            if (name.data().toString() == QLatin1String("plot.eps"))
                return name.siblingAtColumn(column).data().toString();
        }
        return QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(cell(1), QStringLiteral("66,50 KiB"), 20000);
    QCOMPARE(cell(3), QLocale().toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
    // The type's name comes from the MIME database, in the default locale's language.
    QTRY_COMPARE(cell(2), QStringLiteral("EPS-Bild"));
    for (int column = 1; column < details->header()->count(); ++column) {
        QTRY_VERIFY2_WITH_TIMEOUT(
            details->header()->sectionSize(column) >= view->sizeHintForColumn(column),
            qPrintable(QStringLiteral("column %1 cuts \"%2\"").arg(column).arg(cell(column))),
            20000);
    }
}

QTEST_MAIN(TestQtTexts)
#include "test_qt_texts.moc"
