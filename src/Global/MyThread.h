#pragma once

#include <QThread>

// A thread that runs one plain function with one argument, once per start.
// Worker loops are written as such functions: a loop lives inside the function
// and watches a stop flag of its owner, which makes it return before the
// thread object is destroyed.
class CMyThread : public QThread {
    Q_OBJECT

public:
    using ThreadProcess = unsigned long (*)(void* argument);

    explicit CMyThread(QObject* parent = nullptr);

    // Asks a running thread to leave its event loop and waits for it. The
    // function itself is not interrupted, so its owner must have stopped it.
    ~CMyThread() override;

    // Binds the function and its argument; takes effect at the next start.
    // Call it while the thread is not running.
    void SetThreadProcess(ThreadProcess process, void* argument);

    // Sleeps the calling thread for `ms` milliseconds (nothing for ms <= 0).
    static void mySleep(int ms);

protected:
    // Calls the bound function once, when there is one; its result is ignored.
    void run() override;

private:
    ThreadProcess m_process = nullptr;
    void* m_argument = nullptr;
};
