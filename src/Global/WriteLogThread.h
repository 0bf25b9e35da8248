#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tarn {
template <typename T> class SingletonSlot;
}

// The error log: one text file per start under <application folder>/ErrorLog/,
// named Arden_Error_Log_<yyyy_MM_dd_hh_mm_ss>.txt after the writer's creation,
// opening with a start line. Any thread queues a line with AddErrorLog and
// returns at once; the writer's own thread appends it with CR LF, in queue
// order, opening and closing the file for each line so that it is whole on
// disk at all times. Lines still queued when the writer is released are written
// before it goes. Nothing is ever read back.
class CWriteLogThread : public QThread {
    Q_OBJECT

public:
    // The writer, created and started on first call (safe from any thread).
    static CWriteLogThread* Instance();

    // Writes what is queued, stops and deletes the writer. Call it only once
    // no other thread logs; the next Instance() starts a new file.
    static void UnInstance();

    // Queues one line (the caller composes it, time stamp included).
    void AddErrorLog(QString line);

    // Appends the line and CR LF to the file in the local 8-bit encoding. A
    // file that cannot be opened loses the line; nothing is reported.
    void WriteLog(QString line);

    // The file this writer appends to.
    QString fileName() const { return m_fileName; }

protected:
    void run() override;

private:
    friend class tarn::SingletonSlot<CWriteLogThread>;

    CWriteLogThread();
    ~CWriteLogThread() override;

    bool takeLine(QString& line);

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_abandon{false}; // set when the drain at shutdown overruns its limit
    std::deque<QString> m_queue;
    QString m_fileName;
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
};
