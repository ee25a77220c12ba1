// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/application_entry.h"
#include "catalogue/application_pictures.h"
#include "catalogue/application_records.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

class FileIcons;
class SettingsStore;
struct ProgramInfo;

// The application list's contents: the six built-in tools, then the custom
// applications read from the store, each with its picture. List position k
// (from 1) is built-in tool k up to 6 and custom application k - 6 beyond;
// row k - 1 of the model. This is the one place that counts positions.
class Catalogue : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int BuiltinCount = 6;
    // The most of a name the list shows; the stored name stays whole.
    static constexpr int ShownNameLength = 260;

    Catalogue(SettingsStore& store, const FileIcons& icons, const ProgramInfo& program,
              QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The list's own drags carry a custom entry in a type of their own, so
    // that they are never taken for files.
    static constexpr const char* EntryMimeType = "application/x-durovoz-entry";
    [[nodiscard]] QStringList mimeTypes() const override;
    // The first custom entry of `indexes`, for a drag that moves it; null
    // when they hold none.
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // The position of the entry that `data` carries: one dragged from this
    // program's list and still listed as it was read; 0 otherwise.
    [[nodiscard]] int draggedPosition(const QMimeData& data) const;

    // Lists the built-in tools and the store's custom applications again.
    // Never waits for a picture and never runs other events. Throws Failure
    // when the records cannot be read now; the list then stays as it was.
    void RedrawAll();
    // Rebuilds when another program has changed the store since the last
    // rebuild; whether it did. Throws Failure as RedrawAll does.
    bool refreshIfChanged();

    [[nodiscard]] const QList<ApplicationEntry>& BuiltinTools() const { return m_builtinTools; }
    [[nodiscard]] const QList<ApplicationEntry>& CustomApplications() const
    {
        return m_customApplications;
    }
    // The entry at list position `position` (from 1); nullptr when none.
    [[nodiscard]] const ApplicationEntry* entryAt(int position) const;
    [[nodiscard]] static bool isCustom(int position) { return position > BuiltinCount; }
    [[nodiscard]] static int positionOf(const QModelIndex& index)
    {
        return index.isValid() ? index.row() + 1 : 0;
    }
    [[nodiscard]] QModelIndex indexAt(int position) const { return index(position - 1); }
    // The position of the custom entry read from `key` whose record is still
    // `stored`; 0 when the list has none.
    [[nodiscard]] int positionOfRecord(const QString& key, const QString& stored) const;
    // The text the list shows for a name.
    [[nodiscard]] static QString shownName(const QString& name);

    // Appends a custom entry whose record is already stored.
    void appendCustom(const ApplicationEntry& entry);
    // Appends custom entries whose records are already stored, in one
    // insertion, so that the view lays itself out once for them all.
    void appendCustom(const QList<ApplicationEntry>& entries);
    // Gives the custom entry at `position` a new target or name, now stored as `stored`.
    void setTarget(int position, const QString& target, const QString& stored);
    void setName(int position, const QString& name, const QString& stored);

    // Asks for the picture of the row at `position`, which is being shown.
    void want(int position);
    // Whether the row at `position` has its picture (for tests and benchmarks).
    [[nodiscard]] bool hasPicture(int position) const;
    // The list's surface: its background colour and pixel ratio.
    void setSurface(qreal ratio, const QColor& background);
    [[nodiscard]] ApplicationPictures& ImageList1() { return m_pictures; }
    [[nodiscard]] const ApplicationPictures& ImageList1() const { return m_pictures; }
    [[nodiscard]] ApplicationRecords& records() { return m_records; }

signals:
    // A rebuild has finished.
    void rebuilt();

private:
    [[nodiscard]] ApplicationPictures::Source sourceOf(int row) const;
    void indexPictures();
    void pictureReady(const QString& key);

    ApplicationRecords m_records;
    SettingsStore& m_store;
    const ProgramInfo& m_program;
    ApplicationPictures m_pictures;
    QList<ApplicationEntry> m_builtinTools;
    QList<ApplicationEntry> m_customApplications;
    // The rows that show each picture, so that an arriving picture repaints only them.
    QHash<QString, QList<int>> m_rowsByPicture;
    // The store's change count at the last rebuild.
    std::optional<qint64> m_seenChanges;
    bool m_built = false;
};
