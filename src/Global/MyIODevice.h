#pragma once

#include <QIODevice>

// The output device that talk capture writes into: every block written is
// handed to a plain callback on the writing thread (the audio input's thread).
// Nothing can be read from it.
class QMyIODevice : public QIODevice {
    Q_OBJECT

public:
    using AudioCallBack = void (*)(unsigned char* data, unsigned long length, void* user);

    explicit QMyIODevice(QObject* parent = nullptr);

    // Sets the callback and its user pointer; call it before open().
    void SetAudioCallBack(AudioCallBack callback, void* user);

protected:
    // Calls the callback when both it and the user pointer are set, and
    // always reports the whole block as written.
    qint64 writeData(const char* data, qint64 length) override;

    // Yields nothing.
    qint64 readData(char* data, qint64 maxLength) override;

private:
    AudioCallBack m_callback = nullptr;
    void* m_user = nullptr;
};
