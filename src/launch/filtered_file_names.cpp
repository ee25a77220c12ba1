// SPDX-License-Identifier: MIT
#include "launch/filtered_file_names.h"

#include "platform/file_name_table.h"
#include "platform/file_names.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Names looked at between two checks that the search is still wanted.
constexpr qsizetype CheckEvery = 8192;

// ASCII letters lowered, every other byte as it is.
constexpr std::array<uchar, 256> Lowered = [] {
    std::array<uchar, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = uchar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return table;
}();

// A filter text made ready to be looked for in a million names: most names
// and filter texts are plain ASCII, compared byte by byte without a QString.
class Needle {
public:
    explicit Needle(const QString& text) : m_text(text)
    {
        m_isAscii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (m_isAscii)
            for (const QChar c : text)
                m_ascii.append(char(Lowered[c.unicode()]));
    }

    [[nodiscard]] bool foundIn(QByteArrayView name) const
    {
        if (m_isAscii && isAscii(name))
            return containsAscii(name);
        // Other names compare as they are shown, folding case as Qt does
        // (U+212A KELVIN SIGN and "k" alike).
        return FileNames::shown(FileNames::fromBytes(name)).contains(m_text, Qt::CaseInsensitive);
    }

private:
    static bool isAscii(QByteArrayView name)
    {
        uchar all = 0;
        for (const char c : name)
            all |= uchar(c);
        return all < 0x80;
    }

    [[nodiscard]] bool containsAscii(QByteArrayView name) const
    {
        const qsizetype length = m_ascii.size();
        if (length == 0)
            return true;
        const auto* bytes = reinterpret_cast<const uchar*>(name.data());
        const auto* needle = reinterpret_cast<const uchar*>(m_ascii.constData());
        const uchar first = needle[0];
        for (qsizetype at = 0, last = name.size() - length; at <= last; ++at) {
            if (Lowered[bytes[at]] != first)
                continue;
            qsizetype i = 1;
            while (i < length && Lowered[bytes[at + i]] == needle[i])
                ++i;
            if (i == length)
                return true;
        }
        return false;
    }

    QString m_text;
    QByteArray m_ascii;
    bool m_isAscii = false;
};

// The rows of `table` whose names contain `needle`, among `among` (sorted)
// when it is given; none once `latest` is no longer `generation`.
std::optional<std::vector<int>> rowsMatching(const FileNameTable& table,
                                             const std::optional<std::vector<int>>& among,
                                             const Needle& needle,
                                             const std::atomic<quint64>& latest, quint64 generation)
{
    std::vector<int> rows;
    const qsizetype size = among ? qsizetype(among->size()) : table.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (i % CheckEvery == 0 && latest.load(std::memory_order_relaxed) != generation)
            return std::nullopt;
        const int row = among ? (*among)[std::size_t(i)] : int(i);
        if (needle.foundIn(table.bytes(row)))
            rows.push_back(row);
    }
    return rows;
}

} // namespace

FilteredFileNames::FilteredFileNames(FileNameModel& source, QObject* parent,
                                     qsizetype filteredAtOnce)
    : QAbstractListModel(parent), m_source(source), m_filteredAtOnce(filteredAtOnce),
      m_latest(std::make_shared<std::atomic<quint64>>(0))
{
    // One search at a time: a newer one waits behind an older one, which
    // stops as soon as it sees it is no longer wanted.
    m_worker.setMaxThreadCount(1);

    // Without a filter text, the model's rows and every change of them.
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (passing())
                    beginInsertRows({}, first, last);
            });
    connect(&source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (passing())
            endInsertRows();
        if (!m_sourceEditing)
            sourceChanged();
    });
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (passing())
                    beginRemoveRows({}, first, last);
            });
    connect(&source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (passing())
            endRemoveRows();
        if (!m_sourceEditing)
            sourceChanged();
    });
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (passing())
            beginResetModel();
    });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        if (passing())
            endResetModel();
        sourceChanged();
    });
    connect(&source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (passing())
                    emit dataChanged(index(topLeft.row()), index(bottomRight.row()));
            });
    connect(&source, &FileNameModel::rowsAboutToBeEdited, this, [this] {
        m_sourceEditing = true;
        if (passing())
            emit rowsAboutToBeEdited();
    });
    connect(&source, &FileNameModel::rowsEdited, this, [this] {
        m_sourceEditing = false;
        if (passing())
            emit rowsEdited();
        sourceChanged();
    });
    connect(&source, &FileNameModel::readStarted, this, &FilteredFileNames::readStarted);
    connect(&source, &FileNameModel::listed, this, [this] {
        // Complete once its rows are found.
        if (m_pending)
            m_listedPending = true;
        else
            emit listed();
    });
}

FilteredFileNames::~FilteredFileNames()
{
    // The search under way stops; the worker waits for it.
    ++*m_latest;
}

void FilteredFileNames::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (!filter.isEmpty()) {
        find();
        return;
    }
    ++*m_latest;
    if (!passing())
        show({}, {}, {});
    pendingEnded();
}

void FilteredFileNames::sourceChanged()
{
    if (!m_filter.isEmpty())
        find();
}

void FilteredFileNames::find()
{
    const quint64 generation = ++*m_latest;
    const Names table = m_source.names();
    const QString filter = m_filter;
    // A text typed on from the one shown keeps some of the rows shown: only
    // those are looked at again.
    std::optional<std::vector<int>> among;
    if (!passing() && m_table == table && filter.contains(m_shownFilter, Qt::CaseInsensitive))
        among = m_rows;
    const qsizetype looked = among ? qsizetype(among->size()) : table->size();
    if (looked <= m_filteredAtOnce) {
        std::optional<std::vector<int>> rows =
            rowsMatching(*table, among, Needle(filter), *m_latest, generation);
        show(filter, table, std::move(*rows));
        pendingEnded();
        return;
    }
    m_pending = true;
    m_worker.start([this, latest = m_latest, generation, filter, table, among = std::move(among)] {
        std::optional<std::vector<int>> rows =
            rowsMatching(*table, among, Needle(filter), *latest, generation);
        if (!rows)
            return;
        // Posted to the model, which outlives the worker: its destructor
        // waits for this search, and a model gone drops what was posted.
        QMetaObject::invokeMethod(
            this,
            [this, generation, filter, table, rows = std::move(*rows)]() mutable {
                found(generation, filter, table, std::move(rows));
            },
            Qt::QueuedConnection);
    });
}

void FilteredFileNames::found(quint64 generation, const QString& filter, const Names& table,
                              std::vector<int> rows)
{
    // Every change of the model or of the filter text made a newer search.
    if (generation != m_latest->load())
        return;
    show(filter, table, std::move(rows));
    pendingEnded();
}

void FilteredFileNames::pendingEnded()
{
    m_pending = false;
    if (std::exchange(m_listedPending, false))
        emit listed();
}

void FilteredFileNames::show(const QString& filter, Names table, std::vector<int> rows)
{
    const bool another = filter != m_shownFilter;
    beginResetModel();
    m_shownFilter = filter;
    m_table = std::move(table);
    m_rows = std::move(rows);
    endResetModel();
    if (another)
        emit filtered();
}

int FilteredFileNames::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return passing() ? m_source.rowCount() : int(m_rows.size());
}

QString FilteredFileNames::name(int row) const
{
    if (passing())
        return m_source.name(row);
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return FileNames::fromBytes(m_table->bytes(m_rows[std::size_t(row)]));
}

int FilteredFileNames::rowOf(const QString& name) const
{
    if (passing())
        return m_source.rowOf(name);
    if (name.isEmpty())
        return -1;
    // The rows kept are in the table's order, which is sorted.
    const QByteArray bytes = FileNames::toBytes(name);
    const auto at = std::lower_bound(
        m_rows.begin(), m_rows.end(), bytes, [this](int row, const QByteArray& key) {
            return FileNameTable::compare(m_table->bytes(row), key) < 0;
        });
    if (at == m_rows.end() || FileNameTable::compare(m_table->bytes(*at), bytes) != 0)
        return -1;
    return int(at - m_rows.begin());
}

QVariant FilteredFileNames::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (passing())
        return m_source.data(m_source.index(index.row()), role);
    return FileNameModel::dataOf(name(index.row()), role);
}

bool FilteredFileNames::matches(const QString& name, const QString& filter)
{
    return Needle(filter).foundIn(FileNames::toBytes(name));
}
