#pragma once

#include "TarnRecord.h"
#include "storage/SqlStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The index of the recordings that the library wrote to local disks, and the
// weekly record plan of each live window, in "storage.db" of the user's data
// folder. Rows hold the whole path of a file; a record's FilePath holds it
// only when it fits (107 bytes), else it stays empty.
class CStorageManager : public tarn::storage::SqlStore {
public:
    static CStorageManager* Instance();
    static void Uninstance();

    CStorageManager();
    ~CStorageManager() override;

    // Kind 0 ManualRecord, 1 TimeRecord, 2 Plan; other kinds do nothing.
    void CreateTable(int kind);

    // Indexes one finished recording under its whole path (the record's
    // FilePath when no path is given). Returns whether the row was written.
    bool WriteRecordFile(const TQ_RECORD_INFO& record);
    bool WriteRecordFile(const TQ_RECORD_INFO& record, const QString& fullPath);

    // The indexed recordings of a device channel (of the type, unless 0) that
    // overlap [begin, end] by at least one second and whose files exist.
    // The list is cleared first; returns its size. `paths`, when given,
    // receives each entry's whole path.
    int QueryRecordByChannel(long deviceId, int channel, long begin, long end, QList<TQ_RECORD_INFO>& out,
        int type, QStringList* paths = nullptr);
    int QueryRecordByWnd(int window, long begin, long end, QList<TQ_RECORD_INFO>& out);

    // The recording of the channel that starts exactly at `start` and ends later.
    bool GetTimes(long deviceId, int channel, int start, long& startOut, long& endOut);
    // The whole path of the channel's recording that starts exactly at
    // `start`, for a record whose FilePath could not hold it; empty for none.
    QString FullPathOf(long deviceId, int channel, long start);

    // Appends the ten oldest rows whose file lies under one of the disks
    // (every row when the list is empty); returns the list's size.
    int QueryRecordTop10(QList<TQ_RECORD_INFO>& out, const QStringList& disks);

    // The sum of the indexed sizes (KiB) of the rows whose file lies under `disk`.
    qint64 indexedKiBUnder(const QString& disk);

    // Deletes the rows of one path. True.
    bool RemoveRecordFile(const QString& path);

    // Frees disk space: deletes the ten oldest recordings under the disks and
    // their rows; a row whose file is already gone goes too. A file that
    // cannot be deleted keeps its row and the next oldest is taken instead.
    void RemoveFile(const QStringList& disks);

    // The plan table. updatePlan inserts the plan when the window has no row.
    bool insertPlan(const RecordPlanUnit& plan);
    bool updatePlan(const RecordPlanUnit& plan);
    bool selectPlan(int window, RecordPlanUnit* plan);
    // Every stored plan in row order; false when the table cannot be read.
    bool readAllPlan(QList<RecordPlanUnit>& plans);

    // Recordings begun and not yet indexed ("OpenRecord", rows as in the
    // index), so that the files a killed process left can be indexed by the
    // next start. The record's EndTime and FileSize are not used.
    struct OpenRecording {
        TQ_RECORD_INFO record;
        QString path;
    };
    bool noteOpenRecording(const TQ_RECORD_INFO& record, const QString& path);
    void forgetOpenRecording(const QString& path);
    QList<OpenRecording> openRecordings();

    // Rewrites the rows whose path lies below `oldFolder` to lie below
    // `newFolder`, in one transaction; used when a user's folder moves.
    bool rewritePathPrefix(const QString& oldFolder, const QString& newFolder);

protected:
    bool createTables(tarn::storage::SqlSession& session) override;

private:
    struct IndexedFile {
        qlonglong id;
        QString path;
    };
    bool insertRecord(const char* table, const TQ_RECORD_INFO& record, const QString& fullPath);
    // Up to `limit` candidate rows oldest first, with ids above `afterId`.
    QList<IndexedFile> oldestUnder(const QStringList& disks, qlonglong afterId, int limit);
};
