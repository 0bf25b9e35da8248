#include "Global/MyThread.h"

CMyThread::CMyThread(QObject* parent)
    : QThread(parent)
{
}

CMyThread::~CMyThread()
{
    if (isRunning()) {
        exit(0);
        wait();
    }
    m_process = nullptr;
    m_argument = nullptr;
}

void CMyThread::SetThreadProcess(ThreadProcess process, void* argument)
{
    m_process = process;
    m_argument = argument;
}

void CMyThread::mySleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void CMyThread::run()
{
    if (m_process != nullptr)
        m_process(m_argument);
}
