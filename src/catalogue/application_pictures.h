// SPDX-License-Identifier: MIT
#pragma once

#include "platform/file_icons.h"
#include "platform/file_system_worker.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>

#include <optional>

// The application list's pictures, drawn on the list's own surface (its
// background colour at its pixel ratio). A picture is decoded off the GUI
// thread when a row first asks for it, and kept by file, modification time,
// ratio and background; the GUI thread never waits for a file, nor does
// the exit: an icon on a mount that stopped answering holds only the two
// threads of its directory.
class ApplicationPictures : public QObject {
    Q_OBJECT
public:
    // What a row shows: the icon of `file`; for a built-in tool (`builtin`
    // its index 0 to 5) the picture in `file` when it holds one, else the
    // suite's own picture of that tool.
    struct Source {
        QString file;
        int builtin = -1;
    };

    // `icons` is read on threads that nobody waits for, and must outlive
    // them (the program's keeps no state: it asks the desktop module).
    explicit ApplicationPictures(const FileIcons& icons, QObject* parent = nullptr);
    ~ApplicationPictures() override;

    // A new surface makes every picture be drawn again.
    void setSurface(qreal ratio, const QColor& background);
    [[nodiscard]] qreal ratio() const { return m_ratio; }
    [[nodiscard]] QColor background() const { return m_background; }

    // The picture of `source` when one has been drawn on this surface, else none.
    [[nodiscard]] std::optional<QPixmap> find(const Source& source) const;
    // The bare surface, shown until a picture arrives.
    [[nodiscard]] QPixmap blank() const { return m_blank; }
    // Asks for the picture of `source`: decoded when there is none yet, or
    // when its file has changed since it was read. Each picture is checked
    // once until the next ResetImageList(); ready() follows a new picture.
    void want(const Source& source);
    // Makes every picture be checked against its file again when next wanted.
    void ResetImageList();
    // Waits until no picture is being decoded (for tests and benchmarks).
    void waitForDone() const;

    [[nodiscard]] static QString keyOf(const Source& source);

signals:
    // The picture with this key has been drawn anew.
    void ready(const QString& key);

private:
    // What a file was when it was read, to tell when it has changed.
    struct Stamp {
        qint64 modified = 0;
        qint64 size = -1;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Cached {
        QPixmap picture;
        std::optional<Stamp> stamp;
        quint64 checked = 0; // the generation it was last checked in
        bool pending = false;
    };
    struct Drawn {
        QString key;
        quint64 surface = 0;
        Stamp stamp;
        bool unchanged = false;
        QImage surfaceImage;
        FileIcons::Picture themed; // drawn on the GUI thread
    };

    [[nodiscard]] static Stamp stampOf(const QString& file);
    [[nodiscard]] static Drawn draw(const FileIcons& icons, const Source& source,
                                    const QString& key, std::optional<Stamp> known, quint64 surface,
                                    qreal ratio, const QColor& background);
    void deliver(Drawn drawn);

    const FileIcons& m_icons;
    qreal m_ratio = 1.0;
    QColor m_background = Qt::white;
    quint64 m_surface = 1;
    quint64 m_generation = 1;
    QPixmap m_blank;
    // The design's image list: every picture the list shows, by key.
    QHash<QString, Cached> m_imageList1;
    // Every picture arrives later: none is waited for.
    FileSystemWorker m_workers{0};
    quint64 m_asked = 0;
};
