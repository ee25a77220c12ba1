// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/application_entry.h"
#include "catalogue/application_records.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPixmap>

#include <functional>

class FileIcons;
class QListWidget;
class SettingsStore;
struct ProgramInfo;

// The application list's contents: the six built-in tools, then the custom
// applications read from the store, each with its image. List position k
// (from 1) is built-in tool k up to 6 and custom application k - 6 beyond.
// The tables, the image list and the list items always change together.
class Catalogue : public QObject {
    Q_OBJECT
public:
    struct Image {
        QPixmap picture;
        QString key;
    };
    static constexpr int BuiltinCount = 6;
    // The item data role holding an item's 1-based image index.
    static constexpr int ImageIndexRole = Qt::UserRole + 1;

    Catalogue(QListWidget& list, SettingsStore& store, const FileIcons& icons,
              const ProgramInfo& program, QColor background, QObject* parent = nullptr);

    // Rebuilds the tables, the images and the items from the store. Pending
    // window events run while it works so the window keeps painting; a
    // rebuild asked for meanwhile runs once this one has finished. Throws
    // Failure when the records cannot be read now; the built-in tools are
    // listed all the same.
    void RedrawAll();
    [[nodiscard]] bool isRebuilding() const { return m_rebuilding; }
    // Runs `command` now, or once the rebuild under way has finished, so
    // that no command acts on half-built tables.
    void whenIdle(std::function<void()> command);

    [[nodiscard]] const QList<ApplicationEntry>& BuiltinTools() const { return m_builtinTools; }
    [[nodiscard]] const QList<ApplicationEntry>& CustomApplications() const
    {
        return m_customApplications;
    }
    [[nodiscard]] const QList<Image>& ImageList1() const { return m_imageList1; }
    // The entry at list position `position` (from 1); nullptr when none.
    [[nodiscard]] const ApplicationEntry* entryAt(int position) const;
    // The position of the selected item; 0 when none is selected.
    [[nodiscard]] int selectedPosition() const;
    [[nodiscard]] static bool isCustom(int position) { return position > BuiltinCount; }

    // Appends a custom entry whose record is already stored: its image
    // and its item go last in the list.
    void appendCustom(const ApplicationEntry& entry);
    // Gives the custom entry at `position` a new target or name, now stored
    // as `stored`.
    void setTarget(int position, const QString& target, const QString& stored);
    void setName(int position, const QString& name, const QString& stored);

    [[nodiscard]] QListWidget& list() const { return m_list; }
    [[nodiscard]] ApplicationRecords& records() { return m_records; }

signals:
    // A rebuild has finished.
    void rebuilt();

private:
    bool ResetImageList();
    void rebuildOnce();
    QPixmap builtinPicture(int index, const ApplicationEntry& tool) const;
    int addImage(const QPixmap& picture, const QString& key = {});
    void addItem(const QString& text, int imageIndex, bool editable);
    void runDeferred();
    void yieldToEvents();

    QListWidget& m_list;
    ApplicationRecords m_records;
    const FileIcons& m_icons;
    const ProgramInfo& m_program;
    QColor m_background;
    QList<ApplicationEntry> m_builtinTools;
    QList<ApplicationEntry> m_customApplications;
    QList<Image> m_imageList1;
    QList<QPixmap> m_imageList2;
    // The longest the rebuild keeps the window from painting, in ms.
    static constexpr int YieldIntervalMs = 15;
    QElapsedTimer m_sinceYield;
    bool m_rebuilding = false;
    bool m_rebuildAgain = false;
    QList<std::function<void()>> m_deferred;
};
