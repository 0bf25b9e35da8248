#pragma once

#include "TarnExport.h"

#include <QApplication>
#include <QString>

class QLocalServer;

// The host's application object. It names the application "Corvan_Stelvane"
// and keeps a single instance running: a second instance hands its word to
// the first over a local socket of that name, which only the same user can
// open.
//
// At construction, when a first instance answers:
//  - started with the program name alone, this instance sends nothing and
//    leaves with exit code 123 as soon as its event loop runs;
//  - otherwise, for each argument "-Auto" it sends the last argument, and runs
//    on without listening.
// When none answers, this instance listens under the name, removing a leftover
// socket file on which nobody answered.
class TARN_EXPORT CMyApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr int kSecondInstanceExitCode = 123;

    CMyApplication(int& argc, char** argv);
    ~CMyApplication() override;

    // The application's name, also the name of its local socket.
    static QString instanceName();

    // Whether this instance listens for later ones (it is the first).
    bool isFirstInstance() const { return m_localServer != nullptr; }

Q_SIGNALS:
    // In the first instance: the word a later instance sent, unless "-Auto".
    void resetApp(QString word);

public Q_SLOTS:
    // Takes the next pending connection, waits up to 1000 ms for its data,
    // reads one whitespace-delimited word, emits resetApp with it unless it is
    // "-Auto", and closes the connection. Blocks the event loop while it waits.
    void newLocalSocketConnection();

private:
    bool handOverToRunningInstance();
    void listen();

    QLocalServer* m_localServer = nullptr;
};
