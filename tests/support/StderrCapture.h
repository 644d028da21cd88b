#pragma once

#include <QString>
#include <QTemporaryFile>

// Catches what this process writes to standard error (fd 2) while it lives.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // What was written so far.
    QString text();

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
