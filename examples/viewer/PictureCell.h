#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

// One window of the grid: the object whose address the library is given as
// the window's handle. The library calls slot_BufferChange on this object's
// thread (the GUI thread) with each decoded picture, and with the marks
// (1, 1, 1, 1) when the object is bound and (0, 0, 0, 0) when the preview
// stops. The picture belongs to the library and is valid only during the
// call, so the cell converts it into an image of its own at once.
class PictureCell : public QWidget {
    Q_OBJECT

public:
    PictureCell(int window, QString title, QWidget* parent = nullptr);

    int window() const { return m_window; }
    std::uint64_t pictures() const { return m_pictures; }
    QString title() const { return m_title; }
    QString state() const { return m_state; }
    void setState(const QString& state);

    // From now on the next picture counts as the first of an open.
    void expectFirstPicture() { m_awaitingFirst = true; }

Q_SIGNALS:
    // The first picture after expectFirstPicture() arrived.
    void firstPicture();

public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int width, int height, int length);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const int m_window;
    const QString m_title;
    QString m_state;
    QImage m_picture;
    std::uint64_t m_pictures = 0;
    bool m_awaitingFirst = false;
};
