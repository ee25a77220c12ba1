// SPDX-License-Identifier: MIT
// bench_launch [runs]
// Time from Enter on an application entry to the started program running,
// against QProcess::startDetached of the same program, alternately in one
// run. The program (bench_launch_child, installed as TAV.EXE on PATH) says
// it runs by writing one byte to a FIFO. Prints medians and their ratio.
#include "catalogue/application_list.h"
#include "catalogue/catalogue.h"
#include "common.h"
#include "language/language.h"
#include "launch/file_list.h"
#include "launch/launcher.h"
#include "platform/file_system_worker.h"
#include "platform/gio_services.h"
#include "platform/message_boxes.h"
#include "platform/program_info.h"
#include "platform/spawn_process_starter.h"
#include "platform/volumes.h"
#include "shell/launch_record.h"
#include "shell/settings_store.h"
#include "shell/working_directory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class PrintedMessages final : public MessageBoxes {
public:
    void show(const QString& text, int, const std::optional<QString>&) override
    {
        std::printf("message: %s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), u'\n')));
    }
};

// Waits until the started program has written its byte; milliseconds since `timer` started.
double waitForChild(int fifo, const QElapsedTimer& timer)
{
    pollfd watch{fifo, POLLIN, 0};
    if (::poll(&watch, 1, 5000) <= 0) {
        std::printf("the program did not start\n");
        return -1;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    char byte = 0;
    while (::read(fifo, &byte, 1) == 1) {
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenWithoutDisplay();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;

    QTemporaryDir temp;
    const QString suite = temp.path() + QStringLiteral("/suite");
    const QString work = temp.path() + QStringLiteral("/work");
    QDir().mkpath(suite);
    QDir().mkpath(work);
    qputenv("XDG_CONFIG_HOME", (temp.path() + QStringLiteral("/config")).toUtf8());
    const QString child =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_launch_child");
    const QString tav = suite + QStringLiteral("/TAV.EXE");
    QFile::copy(child, tav);
    QFile(tav).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("PATH", (suite + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
    const QByteArray fifoPath = (temp.path() + QStringLiteral("/running")).toUtf8();
    ::mkfifo(fifoPath.constData(), 0600);
    qputenv("BENCH_FIFO", fifoPath);
    const int fifo = ::open(fifoPath.constData(), O_RDONLY | O_NONBLOCK);
    // Held open for writing too, so the FIFO never reports an end between runs.
    const int keepOpen = ::open(fifoPath.constData(), O_WRONLY);

    SettingsStore store(temp.path() + QStringLiteral("/config/durovoz/settings.sqlite"));
    SpawnProcessStarter processes;
    PrintedMessages messages;
    // As the program asks the file system: off the GUI thread.
    FileSystemWorker fileSystem;
    MountedVolumes volumes(fileSystem);
    const ProgramInfo program = ProgramInfo::current();
    FileIconsOnUse icons;
    // The application list as the window wires it: Enter activates the
    // selected entry, and the activation starts it.
    Catalogue catalogue(store, icons, program);
    catalogue.RedrawAll();
    QListView applications;
    ApplicationList list(applications, catalogue, fileSystem);
    FileList files(fileSystem);
    files.setPath(work);
    Language language;
    language.setBase(Language::English);
    WorkingDirectory workingDirectory(store, volumes, fileSystem);
    workingDirectory.choose(work);
    LaunchRecord record(store, workingDirectory);
    Launcher launcher(
        {processes, messages, program}, files,
        [&](int position) { return catalogue.entryAt(position); },
        [&] { return list.selectedPosition(); }, language, workingDirectory, record);
    QObject::connect(&list, &ApplicationList::activated, &launcher, &Launcher::LanceApplic);
    applications.show();
    list.select(1);

    std::vector<double> launched;
    std::vector<double> bare;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches
        QElapsedTimer timer;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        timer.start();
        QApplication::sendEvent(&applications, &enter);
        const double launchMs = waitForChild(fifo, timer);

        timer.restart();
        QProcess::startDetached(QStringLiteral("TAV.EXE"), {}, work);
        const double bareMs = waitForChild(fifo, timer);
        if (run < 0 || launchMs < 0 || bareMs < 0)
            continue;
        launched.push_back(launchMs);
        bare.push_back(bareMs);
    }
    ::close(keepOpen);
    ::close(fifo);
    const double launchMedian = Bench::median(launched);
    const double bareMedian = Bench::median(bare);
    std::printf("median over %d runs: Enter to running %.2f ms, QProcess::startDetached %.2f ms, "
                "ratio %.2f (target <= 1.5)\n",
                int(launched.size()), launchMedian, bareMedian, launchMedian / bareMedian);
    return 0;
}
