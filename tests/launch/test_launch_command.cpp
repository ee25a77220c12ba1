// SPDX-License-Identifier: MIT
#include "catalogue/application_entry.h"
#include "launch/launch_command.h"
#include "platform/program_info.h"
#include "shell/working_directory.h"
#include "test_environment.h"

#include <QTest>

class TestLaunchCommand : public QObject {
    Q_OBJECT
private slots:
    void workingDirectoryGetsOneSeparator_data();
    void workingDirectoryGetsOneSeparator();
    void composition_data();
    void composition();
    void editorFoundWithoutRegardToCase();
};

void TestLaunchCommand::workingDirectoryGetsOneSeparator_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("expected");
    // A single separator is appended when the path lacks one.
    QTest::newRow("directory") << "/data"
                               << "/data/";
    // The root already ends in the separator and stays "/", not "//".
    QTest::newRow("root") << "/"
                          << "/";
    // A path that already ends in a separator is left unchanged.
    QTest::newRow("already ended") << "/data/"
                                   << "/data/";
}

void TestLaunchCommand::workingDirectoryGetsOneSeparator()
{
    QFETCH(QString, directory);
    QFETCH(QString, expected);
    QCOMPARE(withTrailingSeparator(directory), expected);
}

void TestLaunchCommand::composition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("commandLine"); // "<editor>" stands for the editor's path
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("separate"); // program and arguments given apart

    // Position 1, the main program: its Target becomes the command line word for word, with no
    // arguments and no separate program.
    QTest::newRow("main program: Target unchanged") << 1 << "TAV.EXE"
                                                    << "/data"
                                                    << "sample.deg"
                                                    << "TAV.EXE" << QStringList() << false;
    // Position 7, a custom entry: the whole Target, blanks and quotes included, is kept as one
    // command line and not split.
    QTest::newRow("custom target with blanks and words, unchanged")
        << 7 << "/opt/my tools/run.sh --fast \"a b\""
        << "/data"
        << ""
        << "/opt/my tools/run.sh --fast \"a b\"" << QStringList() << false;
    // An empty custom Target gives an empty command line.
    QTest::newRow("empty custom target") << 8 << ""
                                         << "/data"
                                         << ""
                                         << "" << QStringList() << false;
    // Position 2 is the editor. Target is not used; the file is joined to the directory with one
    // separator and handed over as a separate argument.
    QTest::newRow("editor with sample.deg")
        << 2 << "ignored"
        << "/data"
        << "SAMPLE.DEG"
        << "<editor> /data/SAMPLE.DEG" << QStringList{"/data/SAMPLE.DEG"} << true;
    // The file goes to the editor when "deg" appears anywhere in its name, in any case, not only
    // in the suffix.
    QTest::newRow("editor with degree.prn: DEG anywhere, any case")
        << 2 << "ignored"
        << "/data"
        << "degree.prn"
        << "<editor> /data/degree.prn" << QStringList{"/data/degree.prn"} << true;
    // At the root the join gives "/a.deg", not "//a.deg".
    QTest::newRow("editor at a root: one separator")
        << 2 << "ignored"
        << "/"
        << "a.deg"
        << "<editor> /a.deg" << QStringList{"/a.deg"} << true;
    // Blanks, quotes and shell characters stay inside a single argument. The command line shows
    // them unquoted.
    QTest::newRow("editor with blanks and shell characters: one argument")
        << 2 << "ignored"
        << "/my data"
        << "x $(rm) `y`; 'q\".deg"
        << "<editor> /my data/x $(rm) `y`; 'q\".deg"
        << QStringList{"/my data/x $(rm) `y`; 'q\".deg"} << true;
    // "plot.eps" contains no "deg", so the editor is started without a file.
    QTest::newRow("editor with plot.eps: alone") << 2 << "ignored"
                                                 << "/data"
                                                 << "plot.eps"
                                                 << "<editor>" << QStringList() << true;
    QTest::newRow("editor with no file: alone") << 2 << "ignored"
                                                << "/data"
                                                << ""
                                                << "<editor>" << QStringList() << true;
}

void TestLaunchCommand::composition()
{
    QFETCH(int, position);
    QFETCH(QString, target);
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    QFETCH(bool, separate);

    // The editor is not beside the program: its expected place is still used.
    const ProgramInfo program{QStringLiteral("/opt/tav"), 2, 1, 3};
    // The editor's expected path: its name under the program directory, in this case.
    const QString editor = QStringLiteral("/opt/tav/DAREZIV.EXE");
    ApplicationEntry entry;
    entry.Target = target;
    const LaunchCommand command = composeCommand(position, entry, program, directory, file);
    // Replaces the placeholder in a copy of the expected line with the editor's path.
    QCOMPARE(command.commandLine, QString(commandLine).replace("<editor>", editor));
    QCOMPARE(command.arguments, arguments);
    // A separate program is present exactly for the editor rows.
    QCOMPARE(command.program.has_value(), separate);
    if (separate)
        QCOMPARE(*command.program, editor);
}

void TestLaunchCommand::editorFoundWithoutRegardToCase()
{
    TestEnvironment env;
    // A script whose name differs in case from the expected editor name.
    const QString editor = env.writeFile("program/DAReziv.exe", "#!/bin/sh\n", true);
    const ProgramInfo program{env.root() + "/program", 2, 1, 3};
    const LaunchCommand command = composeCommand(2, {}, program, "/data", "s.deg");
    // The program is the file as it actually lies on disk, with its own case.
    QCOMPARE(command.program, std::optional(editor));
    QCOMPARE(command.commandLine, editor + " /data/s.deg");
}

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestLaunchCommand)
#include "test_launch_command.moc"
