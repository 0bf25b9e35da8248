#pragma once

#include "TarnClient.h"
#include "ViewerOptions.h"

#include <QGridLayout>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class PictureCell;

// The grid of tarn-viewer: one cell per device channel, each cell the host
// object of one live window. It logs in, adds the devices, opens a channel's
// window whenever its device comes online (also after a loss, once the
// library has logged the device in again by itself) and follows the state
// of each window from the library's messages.
class Viewer : public QWidget {
    Q_OBJECT

public:
    explicit Viewer(ViewerOptions options);
    ~Viewer() override;

    // Starts the library and logs in; the devices are added once the user's
    // data has been read. False, with the reason in `error`, when that fails.
    bool start(QString& error);
    // Prints the pictures each window received, saves the screenshot when one
    // was asked for and stops the library. Returns the exit code: 0 when
    // every window got pictures, 1 otherwise.
    int finish();

private:
    // One host message, copied out of the callback.
    struct Message {
        int type = 0;
        int code = 0;
        long device = 0;
        int p2 = 0;
        int p3 = 0;
        long long n = 0;
    };

    // The library's message callback: runs on the library's threads, so it
    // only copies the message and queues it for the GUI thread.
    static void hostCallback(tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
        unsigned long n, void* user);
    void onMessage(const Message& message);
    void addDevices();
    void onLogin(long device, int result);
    void setDeviceState(long device, const QString& state);
    // Shows the state in the cell and prints it as a line of its own.
    void setState(PictureCell* cell, const QString& state);
    PictureCell* cellOfWindow(int window) const;
    PictureCell* cellOf(long device, int channel);
    void relayout();

    const ViewerOptions m_options;
    QGridLayout* m_grid;
    bool m_started = false;
    std::map<long, QString> m_deviceNames;
    std::map<std::pair<long, int>, PictureCell*> m_cells; // (device, channel), in grid order
    int m_nextWindow = 0;
};
