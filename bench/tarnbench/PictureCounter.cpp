#include "PictureCounter.h"

#include <QCoreApplication>
#include <QThread>

namespace tarn::bench {

std::unique_ptr<PictureCounter> makeCounterOnAppThread()
{
    auto counter = std::make_unique<PictureCounter>();
    counter->moveToThread(QCoreApplication::instance()->thread());
    return counter;
}

} // namespace tarn::bench
